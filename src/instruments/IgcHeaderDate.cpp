#include "instruments/IgcHeaderDate.h"

#include "common/LeadingNumber.h"
#include "app/App.h"
#include "track/CivilTime.h"
#include "track/Outils_UTC.h"
#include "track/TraceIGC.h"

#include <QFile>

namespace {

int number(const QString &line, int from, int count)
{
    return leadingInt(line.mid(from - 1, count));
}

// "HFDTEddmmyy", or the labelled form "HFDTEDATE:ddmmyy,nn": the first run of exactly six digits.
std::optional<QDate> headerDate(const QString &line)
{
    qsizetype i = 5;
    while (i < line.size() && !line[i].isDigit())
        ++i;
    qsizetype j = i;
    while (j < line.size() && line[j].isDigit())
        ++j;
    if (j - i != 6)
        return std::nullopt;
    const QDate date(fullYear(line.mid(i + 4, 2).toInt(), QDate::currentDate().year()), line.mid(i + 2, 2).toInt(),
                     line.mid(i, 2).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

double degrees(int deg, int minutes, int thousandths, QChar hemisphere, QChar negative)
{
    const double seconds = thousandths / 1000.0 * 60.0;
    const double value = deg + (minutes * 60.0 + seconds) / 3600.0;
    return hemisphere.toUpper() == negative ? -value : value;
}

// The program's track context with the zones of the given database.
class ZoneFileEnv final : public TrackEnv
{
public:
    explicit ZoneFileEnv(QString file) : file(std::move(file)) {}

    int integrationSeconds() const override
    {
        const App *a = App::instance();
        return a ? a->Integration : 20;
    }
    Outils_UTC::ZoneSearch findZone(double latitude, double longitude, const CivilTime &utc) const override
    {
        if (Outils_UTC::Ouvre_Timezone_Db(file) != Outils_UTC::Connected)
            return {};
        return Outils_UTC::Cherche_Fuseau(file, latitude, longitude, utc);
    }
    QDateTime now() const override { return App::instance() ? appTrackEnv()->now() : QDateTime::currentDateTime(); }
    QString shortDate(const QDate &date) const override { return date.toString(Qt::ISODate); }
    QString shortTime(const QTime &time) const override { return time.toString(Qt::ISODate); }
    QString version() const override { return {}; }
    QString text(int) const override { return {}; }

private:
    QString file;
};

// A fix record the decoding reads: longer than 34 characters.
bool decodedFix(const QString &line)
{
    return line.size() > 34 && line[0].toUpper() == u'B';
}

} // namespace

IgcFirstFix Date_Entete_IGC(const QString &path, const QString &zoneFile)
{
    IgcFirstFix fix;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fix; // read as a file without a first fix
    QDate date(2000, 1, 1);
    QString prefix; // the header and the first fixes, as the track decoding reads them
    int fixes = 0;
    bool found = false;
    CivilTime utc; // of the first B record longer than 22 characters
    while (!file.atEnd()) {
        QString line = QString::fromLatin1(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (fixes < 16) {
            prefix += line + u'\n';
            if (decodedFix(line))
                ++fixes;
        }
        if (found) {
            if (fixes >= 16)
                break;
            continue;
        }
        if (line.size() <= 10)
            continue;
        if (line.startsWith(u"HFDTE", Qt::CaseInsensitive)) {
            if (const std::optional<QDate> d = headerDate(line))
                date = *d;
            continue;
        }
        if (line[0].toUpper() != u'B' || line.size() <= 22)
            continue;
        utc = CivilTime::fromFields(date.year(), date.month(), date.day(), number(line, 2, 2), number(line, 4, 2),
                                    number(line, 6, 2));
        fix.Latitude = degrees(number(line, 8, 2), number(line, 10, 2), number(line, 12, 3), line.at(14), u'S');
        fix.Longitude = degrees(number(line, 16, 3), number(line, 19, 2), number(line, 21, 3),
                                line.size() > 23 ? line.at(23) : QChar(), u'W');
        found = true;
    }
    if (!found)
        return fix;
    const QString db = zoneFile.isEmpty() ? Outils_UTC::databaseFile() : zoneFile;
    // The take-off as the decoding judges it: a first fix that the point check throws out
    // (a position far off before the receiver settles) does not date the flight.
    TraceIGC trace;
    trace.env = std::make_shared<ZoneFileEnv>(db);
    trace.ficIGC = prefix;
    trace.Decode_IGC(false);
    if (trace.Decodage_En_Tete && trace.DT_Deco) {
        const CivilTime &t = *trace.DT_Deco;
        fix.dHeure = QDateTime(t.date(), QTime(t.hour(), t.minute(), t.second()));
        fix.Latitude = trace.LatDeco;
        fix.Longitude = trace.LongDeco;
        fix.GMTOffset = trace.GMTOffset;
        return fix;
    }
    // Fixes the decoding does not read (23 to 34 characters): the first one, as it stands.
    CivilTime local = utc;
    if (Outils_UTC::Ouvre_Timezone_Db(db) == Outils_UTC::Connected) {
        const Outils_UTC::ZoneSearch zone = Outils_UTC::Cherche_Fuseau(db, fix.Latitude, fix.Longitude, utc);
        if (zone.code == Outils_UTC::Found) {
            local = utc.addSecs(qint64(zone.GMTOffset) * 60);
            fix.GMTOffset = zone.GMTOffset;
        }
    }
    fix.dHeure = QDateTime(local.date(), QTime(local.hour(), local.minute(), local.second()));
    return fix;
}
