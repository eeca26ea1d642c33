/*
 * Finds a Skytraxx among the mounted volumes, binds its folders, and reads or replaces its
 * settings files. Detection sets No_Volume and VolumeRoot; Lit_SD or Lit_SD3 then turns that index
 * into folder paths and year entries. Lit_Param, Ecrit_Setup and Ecrit_IGCHeader work on those
 * paths and fail while fRepSetup is empty, so a binding must come before them. Param is the record
 * shared by reading and writing.
 */
#include "instruments/skytraxx/Sky_Acces.h"

#include "common/FileWriting.h"
#include "instruments/VolumeInstruments.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

constexpr qint64 UpperKb = 8000000;
constexpr qint64 LowerKb = 1000000;
constexpr qint64 AirspaceLowerKb = 1900000;
constexpr int FirstYear = 2010;

bool exists(const QString &root, const QString &name)
{
    return QFileInfo::exists(QDir(root).filePath(name));
}

bool allExist(const QString &root, const QStringList &names)
{
    for (const QString &name : names)
        if (!exists(root, name))
            return false;
    return true;
}

bool readWhole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error state is what tells a full
    // read from a partial one.
    return file.error() == QFileDevice::NoError;
}

int thisYear()
{
    return QDate::currentDate().year();
}

// Ecrit_IGCHeader joins the name to the settings folder, so a separator or "..", which would lead
// out of that folder, is refused, as are an empty name and a zero character.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

} // namespace

bool Sky_Acces::sizeFits(qint64 totalKb, qint64 lowerKb)
{
    return totalKb > lowerKb && totalKb < UpperKb;
}

void Sky_Acces::detect(const QStringList &markers)
{
    // Reset first, so that a walk without a match leaves -1 rather than an earlier index or the
    // initial 0, which bind could accept.
    No_Volume = -1;
    VolumeRoot.clear();
    const VolumeProvider &volumes = volumeProvider();
    const QStringList roots = volumes.roots();
    for (int index = int(roots.size()) - 1; index >= 0; --index) {
        if (!sizeFits(volumes.totalKb(roots[index]), LowerKb))
            continue;
        if (allExist(roots[index], markers)) {
            No_Volume = index;
            VolumeRoot = roots[index];
            return;
        }
    }
}

void Sky_Acces::Detecte_SD()
{
    detect({QStringLiteral("FIRMWARE"), QStringLiteral("SYSTEM"), QStringLiteral("SETUP"), QStringLiteral("FLIGHTS")});
}

void Sky_Acces::Detecte_SD3()
{
    detect({QStringLiteral("pilot_profiles"), QStringLiteral("airspaces"), QStringLiteral("update"),
            QStringLiteral("flights")});
}

QString Sky_Acces::Detecte_Airsp()
{
    No_Volume = -1;
    VolumeRoot.clear();
    const VolumeProvider &volumes = volumeProvider();
    const QStringList roots = volumes.roots();
    for (int index = int(roots.size()) - 1; index >= 0; --index) {
        if (!sizeFits(volumes.totalKb(roots[index]), AirspaceLowerKb))
            continue;
        if (!allExist(roots[index], {QStringLiteral("FIRMWARE"), QStringLiteral("SYSTEM"), QStringLiteral("SETUP")}))
            continue;
        // Returns before No_Volume is set, so the caller sees -1 and an empty root although the
        // other three folders were found.
        if (!exists(roots[index], QStringLiteral("AIRSPACES")))
            return {};
        No_Volume = index;
        VolumeRoot = roots[index];
        return QDir(roots[index]).filePath(QStringLiteral("AIRSPACES"));
    }
    return {};
}

// `names` must hold seven entries in the order of the assignments below. An empty one leaves its
// member empty, which Lit_Param and the writers take as unbound. The index is checked against a
// fresh list, because that may have shrunk since detection.
void Sky_Acces::bind(const QStringList &names, int currentYear)
{
    Tb_Log.clear();
    CurrYear = -1;
    const QStringList roots = volumeProvider().roots();
    if (No_Volume < 0 || No_Volume >= roots.size())
        return; // the volume is gone from the list
    VolumeRoot = roots[No_Volume];
    const QDir root(VolumeRoot);
    const auto bound = [&](const QString &name) { return name.isEmpty() ? QString() : root.filePath(name); };
    fRepVols = bound(names[0]);
    fRepSetup = bound(names[1]);
    fRepCompet = bound(names[2]);
    fRepWpts = bound(names[3]);
    fRepSystem = bound(names[4]);
    fRepAirSpace = bound(names[5]);
    fRepElevation = bound(names[6]);
    bool found = false;
    // Counting down adds the newest year first. Any entry of that name counts, file or folder; a
    // currentYear before 2010 probes nothing, and CurrYear ends at -1.
    for (int year = currentYear; year >= FirstYear; --year) {
        const QString entry = QDir(fRepVols).filePath(QString::number(year));
        if (QFileInfo::exists(entry)) {
            Tb_Year << entry;
            found = true;
        }
    }
    CurrYear = found ? 0 : -1;
}

void Sky_Acces::Lit_SD(int currentYear)
{
    bind({QStringLiteral("FLIGHTS"), QStringLiteral("SETUP"), QStringLiteral("COMPETITION"),
          QStringLiteral("WAYPOINTS"), QStringLiteral("SYSTEM"), QStringLiteral("AIRSPACES"),
          QStringLiteral("ELEVATION")},
         currentYear);
}

void Sky_Acces::Lit_SD3(int currentYear)
{
    // The empty names leave the competition, system and elevation members unbound; pilot_profiles
    // takes the settings slot.
    bind({QStringLiteral("flights"), QStringLiteral("pilot_profiles"), QString(), QStringLiteral("waypoints"),
          QString(), QStringLiteral("airspaces"), QString()},
         currentYear);
}

void Sky_Acces::Lit_SD()
{
    Lit_SD(thisYear());
}

void Sky_Acces::Lit_SD3()
{
    Lit_SD3(thisYear());
}

void Sky_Acces::Explo_Folder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    // Children are pushed in name order and taken from the back: with folders A and B, B and what
    // lies below it come before A. The start folder may itself be a link; only linked folders met
    // below it are skipped.
    std::vector<QFileInfo> stack{QFileInfo(folder)};
    while (!stack.empty()) {
        const QFileInfo entry = stack.back();
        stack.pop_back();
        if (entry.isDir()) {
            // A linked folder is not entered, so that a loop of links cannot trap the walk.
            if (entry.isSymLink() && entry.absoluteFilePath() != QFileInfo(folder).absoluteFilePath())
                continue;
            const QFileInfoList entries = QDir(entry.absoluteFilePath())
                                              .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                                 | QDir::System,
                                                             QDir::Name);
            for (const QFileInfo &child : entries)
                stack.push_back(child);
        } else if (entry.fileName().contains(u"IGC", Qt::CaseInsensitive)) {
            Tb_Log << entry.absoluteFilePath();
        }
    }
}

// Each stage runs only if the one before succeeded. The decoders store as they go, so with ParamOK
// false, Param may still be partly updated.
void Sky_Acces::Lit_Param()
{
    bool ok = false;
    QByteArray text;
    if (!fRepSetup.isEmpty() && QFileInfo(fRepSetup).isDir()) {
        const QString setup = QDir(fRepSetup).filePath(QStringLiteral("setupdata.txt"));
        if (QFileInfo::exists(setup))
            ok = readWhole(setup, text) && Decodage_Param(text, Param);
    }
    if (ok) {
        const QString header = QDir(fRepSetup).filePath(QStringLiteral("igcheader.txt"));
        if (QFileInfo::exists(header))
            ok = readWhole(header, text) && Decodage_IGCHeader(text, Param);
    }
    if (ok) {
        // An unbound system folder fails the reading, while a bound one without system.txt does
        // not.
        if (fRepSystem.isEmpty()) {
            ok = false;
        } else {
            const QString system = QDir(fRepSystem).filePath(QStringLiteral("system.txt"));
            if (QFileInfo::exists(system))
                ok = readWhole(system, text) && Decodage_Serial(text, Firmware, SerialNo);
        }
    }
    ParamOK = ok;
}

// macOS keeps extended attributes in such twins on volumes that cannot store them. For
// SETUP/setupdata.txt the twin is SETUP/._setupdata.txt. The result of the removal is ignored, so
// a twin that stays does not turn a finished write into a failure.
void removeAppleDoubleTwin(const QString &path)
{
    const QFileInfo info(path);
    const QString twin = info.dir().filePath(QStringLiteral("._") + info.fileName());
    if (QFileInfo::exists(twin))
        QFile::remove(twin);
}

bool Sky_Acces::Ecrit_Setup()
{
    const QByteArray text = Make_Setup(Param);
    if (fRepSetup.isEmpty() || !QFileInfo(fRepSetup).isDir())
        return false;
    const QString path = QDir(fRepSetup).filePath(QStringLiteral("setupdata.txt"));
    if (!QFileInfo(path).isFile())
        return false; // replaced, never created
    try {
        writeWholeFile(path, text);
    } catch (const FileWriteError &) {
        return false;
    }
    removeAppleDoubleTwin(path);
    return true;
}

bool Sky_Acces::Ecrit_IGCHeader(const QString &name)
{
    if (!plainName(name) || fRepSetup.isEmpty() || !QFileInfo(fRepSetup).isDir())
        return false;
    const QString path = QDir(fRepSetup).filePath(name);
    const bool written = writeHeaderFile(path, Param);
    removeAppleDoubleTwin(path);
    return written;
}

// Turns a FileWriteError into false; any other exception passes through to the caller.
bool writeHeaderFile(const QString &path, const Sky_Param &param)
{
    try {
        writeWholeFile(path, Make_Header(param));
    } catch (const FileWriteError &) {
        return false;
    }
    return true;
}
