/*
 * Finds the card among the mounted volumes and moves its logbook, parameter file and archive
 * between disk and the object's fields. A detection has to run first: it sets No_Volume and
 * RootPath, which cardRoot checks again before the parameter, binding and archive steps. Lit_SD
 * then binds the folder paths that reading or rewriting a year and zipping depend on. The raw
 * parameter bytes stay in mbP, filled by Decodage_VGP and written back by Ecrit_VGP. Outcomes are
 * left in fields such as VGP_Read, VGP_Write and Zip_OK, not returned to the caller.
 */
#include "instruments/reversale/ReverAcces.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Zip.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/reversale/ReversaleParams.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 SmallestCardKB = 1'900'000; // both bounds excluded
constexpr qint64 LargestCardKB = 8'000'000;
constexpr int FirstYear = 2010;

QDate today()
{
    // Without an App or a clock in it, the system date is used, so the list of years can still be
    // built.
    const App *a = App::instance();
    return a && a->clock ? a->clock->now().date() : QDate::currentDate();
}

bool sizeOfCard(qint64 kb)
{
    return kb > SmallestCardKB && kb < LargestCardKB;
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Reads the whole file; false when it cannot be opened or read.
bool readAll(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

QString childCI(const QString &folder, const QString &name)
{
    // An empty folder means "not bound"; QDir would take it as the current directory and find
    // unrelated entries there.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // The name as written is tried first, which spares the directory scan when the case already
    // matches.
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden and system entries have to be asked for, since a plain listing leaves them out.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    // With no match the path still comes back, so callers must test that it exists.
    return exact;
}

void Rever_Acces::Build_Liste_Vols(const QString &) {}

// Looks at the first two characters of a name: with "24", "24051201.IGC" counts. An empty `yy` is
// contained in every name and so counts them all.
void Rever_Acces::Comptage_Traces(const QString &yy)
{
    NbLogYear = 0;
    NbCompetYear = 0;
    for (const QString &name : std::as_const(Tb_Log))
        if (name.left(2).contains(yy, Qt::CaseInsensitive))
            ++NbLogYear;
    for (const QString &name : std::as_const(Tb_Compet))
        if (name.left(2).contains(yy, Qt::CaseInsensitive))
            ++NbCompetYear;
}

QString Rever_Acces::Comp_Lig_Ann_Txt(const QString &line) const
{
    // The leading :: selects the free function; without it the method would call itself.
    return ::Comp_Lig_Ann_Txt(line);
}

bool Rever_Acces::Decodage_VGP(const QByteArray &bytes)
{
    mbP = bytes;
    return ReversaleParams::decode(mbP, Param);
}

// VOLS is not required here, so a volume accepted by this method can still be refused by
// Detecte_SD.
QString Rever_Acces::Detecte_Airsp()
{
    No_Volume = -1;
    RootPath.clear();
    const VolumeProvider &volumes = volumeProvider();
    const QStringList roots = volumes.roots();
    // Goes from the highest index down: with three volumes, index 2 is tried first and the first
    // one that passes ends the search.
    for (qsizetype i = roots.size() - 1; i >= 0; --i) {
        const QString &root = roots.at(i);
        if (!sizeOfCard(volumes.totalKb(root)) || !exists(childCI(root, QStringLiteral("PARAM.VGP"))))
            continue;
        No_Volume = int(i);
        RootPath = root;
        const QString airspaces = childCI(root, QStringLiteral("AIRSP"));
        // The volume stays selected even when it has no AIRSP folder; lower indexes are not tried.
        return QFileInfo(airspaces).isDir() ? airspaces : QString();
    }
    return {};
}

void Rever_Acces::Detecte_SD()
{
    // Cleared before the search, so a failed detection cannot leave the root of an earlier card
    // behind.
    No_Volume = -1;
    RootPath.clear();
    const VolumeProvider &volumes = volumeProvider();
    const QStringList roots = volumes.roots();
    for (qsizetype i = roots.size() - 1; i >= 0; --i) {
        const QString &root = roots.at(i);
        if (!sizeOfCard(volumes.totalKb(root)) || !exists(childCI(root, QStringLiteral("PARAM.VGP"))))
            continue;
        // A volume that lacks only VOLS does not end the search; the next lower index is tried.
        if (exists(childCI(root, QStringLiteral("VOLS")))) {
            No_Volume = int(i);
            RootPath = root;
            return;
        }
    }
}

QString Rever_Acces::cardRoot() const
{
    if (RootPath.isEmpty() || No_Volume < 0 || !QFileInfo(RootPath).isDir())
        return {};
    // An existing directory is not enough: the provider must still list the root as a volume.
    return volumeProvider().roots().contains(RootPath) ? RootPath : QString();
}

// Dropping a row does not lower the totals here: Revers_Year and Revers_Mois are passed as they
// stand, so they have to be right before the call.
void Rever_Acces::Ecrit_Ann_Txt(int row, const QString &year)
{
    if (fRepVols.isEmpty()) {
        Message_OK(app().T(TextNoVolsFolder));
        return;
    }
    QList<AnnFlightLine> lines;
    // Revers_Ligne holds the file's lines reversed, so reading it from the end restores file
    // order. For a file A, B, C the list is C, B, A; row 0 drops C and keeps A, B, while row -1
    // keeps all three.
    for (qsizetype i = Revers_Ligne.size() - 1; i >= 0; --i)
        if (i != row)
            lines << keptFlightLine(Revers_Ligne.at(i));
    // Revers_Mois has 13 entries; the spare one at index 12 is not passed on.
    std::array<Month_Total, 12> months{};
    std::copy_n(Revers_Mois.begin(), 12, months.begin());
    const QString path = childCI(fRepVols, annFileName(year));
    try {
        writeAnnTxt(path, buildAnnTxt(year, Revers_Year, months, lines), false);
    } catch (const FileWriteError &error) {
        Message_OK(unwrittenFileMessage(error));
    }
}

void Rever_Acces::Ecrit_VGP()
{
    // Set first, so each early return and a failed write read as "not written"; the user is not
    // told here.
    VGP_Write = false;
    const QString path = childCI(cardRoot(), QStringLiteral("PARAM.VGP"));
    if (cardRoot().isEmpty() || !QFileInfo(path).isFile())
        return;
    try {
        writeWholeFile(path, mbP);
        VGP_Write = true;
    } catch (const FileWriteError &) {
    }
}

void Rever_Acces::Lit_Ann_Txt(const QString &year)
{
    // The lines are cleared before any check, so a missing file leaves them empty while the totals
    // and CurrYear keep their values.
    Revers_Ligne.clear();
    Tb_Temp.clear();
    if (fRepVols.isEmpty()) {
        CurrYear = -1;
        return;
    }
    const QString path = childCI(fRepVols, annFileName(year));
    if (!QFileInfo(path).isFile())
        return;
    QByteArray bytes;
    if (!readAll(path, bytes)) {
        CurrYear = -1;
        return;
    }
    const AnnYear read = parseAnnTxt(bytes);
    Revers_Year = read.year;
    for (std::size_t m = 0; m < 12; ++m)
        Revers_Mois[m] = read.months[m];
    Tb_Temp = read.flightLines;
    // Reverses the file's order so that its last flight comes first; Ecrit_Ann_Txt relies on this
    // order.
    for (qsizetype i = Tb_Temp.size() - 1; i >= 0; --i)
        Revers_Ligne << Tb_Temp.at(i);
    // Track names start with a two-digit year, so "2024" is passed as "24".
    Comptage_Traces(year.right(2));
}

void Rever_Acces::Lit_SD()
{
    const QDate now = today();
    Tb_Log.clear();
    Tb_Compet.clear();
    Tb_Year.clear();
    const QString root = cardRoot();
    const bool mounted = !root.isEmpty();
    if (mounted) {
        // childCI gives a path even for a folder the card lacks, so a bound path does not prove
        // that the folder exists.
        fRepVols = childCI(root, QStringLiteral("VOLS"));
        fRepLog = childCI(root, QStringLiteral("LOG"));
        fRepCompet = childCI(root, QStringLiteral("COMPET"));
        fRepWpts = childCI(root, QStringLiteral("WPTS"));
        fRepGoogle = childCI(root, QStringLiteral("GOOGLE"));
        // Counting down puts the newest year first in Tb_Year, which is why its first entry is the
        // one loaded below.
        for (int y = now.year(); y >= FirstYear; --y)
            if (QFileInfo(childCI(fRepVols, annFileName(QString::number(y)))).isFile())
                Tb_Year << QString::number(y);
    }
    if (!fRepLog.isEmpty())
        Tb_Log = Liste_Dossier(fRepLog, true, false);
    if (!fRepCompet.isEmpty())
        Tb_Compet = Liste_Dossier(fRepCompet, true, false);
    // With no yearly file CurrYear is left alone, which is -1 on a new object.
    if (mounted && !Tb_Year.isEmpty()) {
        Lit_Ann_Txt(Tb_Year.first());
        CurrYear = 0;
    }
}

void Rever_Acces::Lit_VGP()
{
    VGP_Read = false;
    const QString root = cardRoot();
    if (root.isEmpty())
        return;
    // PARAM.BAK is only looked for, not read; Lit_VGP_Bak loads it.
    VGP_Bak = QFileInfo(childCI(root, QStringLiteral("PARAM.BAK"))).isFile();
    QByteArray bytes;
    const QString path = childCI(root, QStringLiteral("PARAM.VGP"));
    if (QFileInfo(path).isFile() && readAll(path, bytes))
        VGP_Read = Decodage_VGP(bytes);
}

void Rever_Acces::Lit_VGP_Bak()
{
    VGP_Read = false;
    const QString root = cardRoot();
    QByteArray bytes;
    const QString path = childCI(root, QStringLiteral("PARAM.BAK"));
    if (root.isEmpty() || !QFileInfo(path).isFile() || !readAll(path, bytes))
        return;
    // Emptied only once the bytes have been read, so a missing or unreadable backup keeps the
    // current parameters.
    Vide_Param();
    VGP_Read = Decodage_VGP(bytes);
}

void Rever_Acces::Vide_Param()
{
    Param = Revers_P();
    mbP.resize(1);
}

void Rever_Acces::Zip_Creation(const QString &archive)
{
    if (archive.isEmpty())
        return;
    Zip_OK = false;
    const QString root = cardRoot();
    if (root.isEmpty())
        return;
    // An archive of an earlier run goes first, so it cannot be taken for the new one when creation
    // fails.
    QFile::remove(archive);
    zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return;
    bool ok = true;
    for (const char *name : {"PARAM.BAK", "PARAM.VGP"}) {
        const QString file = childCI(root, QLatin1String(name));
        // Once an addition fails, `ok` skips the remaining ones, yet control still reaches the
        // close below.
        if (ok && QFileInfo(file).isFile())
            ok = Zip_Ajoute_Fichier(zip, file, QString());
    }
    for (const QString &folder : {fRepVols, fRepLog, fRepCompet, fRepWpts, fRepGoogle})
        if (ok && !folder.isEmpty() && QFileInfo(folder).isDir())
            ok = Zip_Ajoute_Dossier(zip, folder, QString());
    // zipClose stands before `&& ok` so that it runs after a failure too; the other way round,
    // short-circuiting would leave the archive open.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        QFile::remove(archive); // a partial archive is never attached
    Zip_OK = ok;
}
