/*
 * Pairs one logbook line with a track file on the card and decodes that track. The constructor
 * binds LOG and COMPET, then Trace_Locate proposes files, first by built names and then from the
 * card object's lists. Each proposal goes through tryCandidate, Trace_Check and Trace_Load until
 * one is accepted. The candidates share one Trace object, and ResDecodage is set by decoding
 * alone, so only a true result or a filled fTrace means that the flight was found.
 */
#include "instruments/reversale/ReverTrace.h"

#include "app/App.h"
#include "common/LeadingNumber.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Geo.h"
#include "instruments/reversale/ReverAcces.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr double SamePlaceDegrees = 0.001;
constexpr int DurationToleranceSeconds = 60;
constexpr double FarthestTakeOffMetres = 1000;

// Field n (from 1) of a logbook line, blanks around removed.
QString fieldOf(const QString &line, int n)
{
    return line.section(u';', n - 1, n - 1).trimmed();
}

// Removes the first "+" wherever it stands, so "+45.5" is parsed as "45.5".
double coordinateOf(const QString &text)
{
    QString t = text;
    const qsizetype plus = t.indexOf(u'+');
    if (plus >= 0)
        t.remove(plus, 1);
    return leadingNumber(t);
}

const Rever_Acces *card()
{
    const App *a = App::instance();
    return a ? a->Thread_Rever.get() : nullptr;
}

} // namespace

Rever_Trace::Rever_Trace(int Idx_Tb, int Idx_Day, const QString &sYear, const QString &LigCarnet, int No_Volume)
    : Idx_Day(Idx_Day), Idx_Tb(Idx_Tb), LigCarnet(LigCarnet), No_Volume(No_Volume), sYear(sYear),
      Trace(std::make_shared<TraceIGC>())
{
    // The card is the one the card object found, while it is still mounted at that index.
    const Rever_Acces *c = card();
    // The index must match as well: after a new detection at another index, the folders stay
    // unbound and Trace_Locate fails at once.
    const QString root = c && c->No_Volume == No_Volume ? c->cardRoot() : QString();
    if (!root.isEmpty()) {
        fRepLog = childCI(root, QStringLiteral("LOG"));
        fRepCompet = childCI(root, QStringLiteral("COMPET"));
    }
}

QString Rever_Trace::Cherche_Engin(const QString &device)
{
    const Rever_Acces *c = card();
    if (!c)
        return {};
    const int k = leadingInt(device);
    // Digit "2" picks the second name of the comma-separated list. A digit beyond the names
    // present gives an empty text, not the glider name.
    if (k >= 1 && k <= 4 && c->Param.NbAppareils > 1)
        return c->Param.Appareils.section(u',', k - 1, k - 1);
    return c->Param.NomDeVoile;
}

bool Rever_Trace::Trace_Load(const QString &file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    const QString name = QFileInfo(file).fileName();
    // For a name without a dot lastIndexOf gives -1, so the whole name is taken as the extension.
    const QString extension = name.mid(name.lastIndexOf(u'.') + 1);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(f.readAll());
    if (extension.compare(QLatin1String("GPX"), Qt::CaseInsensitive) == 0) {
        const App *a = App::instance();
        Trace->ficGPX = text;
        Trace->sPilote = a ? a->Def_Pilote : QString();
        Trace->sVoile = a ? a->Def_Voile : QString();
        Trace->Decode_GPX(true);
        if (!Trace->Decodage)
            return false;
        try {
            // The GPX track is given its IGC text here, so a caller finds that text whichever
            // format was loaded.
            Trace->Encode_IGC();
        } catch (const MissingObject &) {
            return false; // a track without times cannot be the flight of a dated line
        }
        ResDecodage = true;
        return true;
    }
    if (extension.compare(QLatin1String("IGC"), Qt::CaseInsensitive) == 0) {
        Trace->ficIGC = text;
        Trace->Decode_IGC(true);
        if (!Trace->Decodage)
            return false;
        ResDecodage = true;
        return true;
    }
    return false;
}

bool Rever_Trace::Trace_Check(const QString &file)
{
    // Only the minutes are kept, so a whole-hour offset between logbook and track does not matter.
    const QString lineMinutes = fieldOf(LigCarnet, 2).right(2);
    const QString duration = fieldOf(LigCarnet, 3);
    // Reads the first two and last two characters: "01h25" gives 1 * 3600 + 25 * 60 = 5100
    // seconds.
    const int lineSeconds = leadingInt(duration.left(2)) * 3600 + leadingInt(duration.right(2)) * 60;
    const double latitude = coordinateOf(fieldOf(LigCarnet, 10));
    const double longitude = coordinateOf(fieldOf(LigCarnet, 12));
    if (!Trace_Load(file))
        return false;

    const QString trackMinutes = Trace->Date_Vol_SQL.section(u':', 1, 1);
    bool accepted;
    // The tolerance applies to each coordinate; 0.001 degree of latitude is about 111 m.
    if (std::fabs(Trace->LatDeco - latitude) <= SamePlaceDegrees
        && std::fabs(Trace->LongDeco - longitude) <= SamePlaceDegrees) {
        // Either test is enough. The duration limit is strict: 59 seconds apart passes, 60 does
        // not.
        accepted = trackMinutes == lineMinutes || std::abs(lineSeconds - Trace->Duree_Vol) < DurationToleranceSeconds;
    } else {
        // Outside the tolerance the distance alone decides, and minutes and duration are not
        // compared. Exactly 1000 m is accepted; each candidate farther away brings up a message
        // before the search goes on.
        const double d = Geo_Distance(Trace->LatDeco, Trace->LongDeco, latitude, longitude);
        accepted = d <= FarthestTakeOffMetres;
        if (!accepted)
            Message_OK(QStringLiteral("Distance carnet - premier point trace : ") + QString::number(std::llround(d))
                       + QStringLiteral(" m"));
    }
    // The device digit is taken by position, the 95th character of the line, not by field number.
    if (accepted)
        Trace->sEngin = Cherche_Engin(LigCarnet.mid(94, 1));
    return accepted;
}

bool Rever_Trace::tryCandidate(const QString &file)
{
    if (!QFileInfo(file).isFile() || !Trace_Check(file))
        return false;
    fTrace = file;
    return true;
}

void Rever_Trace::searchListed(const QStringList &names, const QString &folder, const QString &dateStem, bool &found)
{
    for (const QString &name : names) {
        if (found || folder.isEmpty())
            return;
        if (!name.contains(dateStem, Qt::CaseInsensitive))
            continue;
        const QString stem = name.section(u'.', 0, 0).trimmed();
        // Numbers up to Idx_Day were already tried by Trace_Locate. With Idx_Day 2, "24051203.IGC"
        // yields 3 and is tried, while "24051202.IGC" is skipped.
        if (leadingInt(QStringView(stem).mid(6)) > Idx_Day)
            found = tryCandidate(QDir(folder).filePath(name));
    }
}

bool Rever_Trace::Trace_Locate()
{
    if (fRepLog.isEmpty() && fRepCompet.isEmpty())
        return false;
    const QString date = fieldOf(LigCarnet, 1);
    // Year "2024" and a date field "12/05" (day, then month) give "240512".
    const QString dateStem = sYear.right(2) + date.right(2) + date.left(2);
    // Starts at the flight's own number and goes down: for 3 the endings are 03, 02, 01. A number
    // below 1 skips this loop.
    for (int n = Idx_Day; n >= 1; --n) {
        const QString stem = dateStem + QString::number(n).rightJustified(2, u'0');
        // An unbound folder makes childCI return an empty path, which tryCandidate refuses.
        const QString candidates[] = {childCI(fRepLog, stem + QStringLiteral(".GPX")),
                                      childCI(fRepLog, stem + QStringLiteral(".IGC")),
                                      childCI(fRepCompet, stem + QStringLiteral(".IGC")),
                                      childCI(fRepCompet, stem + QStringLiteral(".GPX"))};
        for (const QString &candidate : candidates)
            if (tryCandidate(candidate))
                return true;
    }
    bool found = false;
    if (const Rever_Acces *c = card()) {
        searchListed(c->Tb_Log, fRepLog, dateStem, found);
        if (!found)
            searchListed(c->Tb_Compet, fRepCompet, dateStem, found);
    }
    return found;
}
