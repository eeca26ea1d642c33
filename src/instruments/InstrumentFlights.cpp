/*
 * Turns a serial instrument's raw list answer into rows and prepares what the download queue needs
 * from them. parseFlightList() strips the marks, splits each line by the family's grammar and
 * leaves a bad date or duration unreadable in its row. isStored() then looks up readable rows in
 * the logbook, while Ref_Vol() and Duree_Min() give the reference and minutes for a download.
 * Valid_Trace() judges the text that comes back.
 */
#include "instruments/InstrumentFlights.h"

#include "logbook/FlightExists.h"

#include <QLocale>
#include <QStringList>

namespace {
struct ListGrammar
{
    const char *prefix; // the line's first field; none for the 6015
    char separator;
    // Indexes into the split line: in "$PBRTL,12,03,..." field 0 is the prefix, 1 the count and 2
    // the number.
    int number, date, time, duration;
};

ListGrammar grammarOf(SerialFamily family)
{
    switch (family) {
    case SerialFamily::Flytec6020: return {"$PBRTL", ',', 2, 3, 4, 5};
    case SerialFamily::Flymaster: return {"$PFMLST", ',', 2, 3, 4, 5};
    case SerialFamily::Flytec6015:
    case SerialFamily::None: break;
    }
    return {nullptr, ';', 0, 1, 2, 3};
}

// The text between the start mark and the end mark.
QString answerBody(const QByteArray &answer)
{
    QByteArray body = answer;
    const qsizetype start = body.indexOf(StartMark);
    if (start >= 0)
        body.remove(0, start + 1);
    // Searched after the cut, so an end mark ahead of the start mark does not empty the body.
    const qsizetype end = body.indexOf(EndMark);
    if (end >= 0)
        body.truncate(end);
    return QString::fromLatin1(body);
}

// Gives -1 for text cut short or not a number, which QTime and QDate reject as out of range.
int twoDigits(const QString &text, int at)
{
    bool ok = false;
    const int v = text.mid(at, 2).toInt(&ok);
    return ok && text.mid(at, 2).size() == 2 ? v : -1;
}

QTime timeOf(const QString &text)
{
    if (text.size() != 8 || text[2] != u':' || text[5] != u':')
        return {};
    return QTime(twoDigits(text, 0), twoDigits(text, 3), twoDigits(text, 6));
}

QDate dateOf(const QString &text)
{
    if (text.size() != 8 || text[2] != u'.' || text[5] != u'.')
        return {};
    // The year needs its own test: -1 would give 1999, a valid year.
    const int year = twoDigits(text, 6);
    return year < 0 ? QDate() : QDate(2000 + year, twoDigits(text, 3), twoDigits(text, 0));
}
} // namespace

bool InstrumentFlight::readable() const
{
    return start.isValid() && durationSeconds() >= 0;
}

int InstrumentFlight::durationSeconds() const
{
    if (duration.size() != 8 || duration[2] != u':' || duration[5] != u':')
        return -1;
    const int h = twoDigits(duration, 0), m = twoDigits(duration, 3), s = twoDigits(duration, 6);
    if (h < 0 || m < 0 || s < 0)
        return -1;
    return h * 3600 + m * 60 + s;
}

QList<InstrumentFlight> parseFlightList(SerialFamily family, const QByteArray &answer)
{
    const ListGrammar g = grammarOf(family);
    QList<InstrumentFlight> flights;
    const QStringList lines = answerBody(answer).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (g.prefix && !line.startsWith(QLatin1String(g.prefix) + QLatin1Char(g.separator)))
            continue; // not a line of the list (an echo, a greeting)
        QString content = line;
        const qsizetype star = content.lastIndexOf(QLatin1Char('*'));
        // The checksum must go first, or the last field "01:30:15*5A" would have 11 characters and
        // its duration be unreadable.
        if (g.prefix && star >= 0)
            content.truncate(star);
        const QStringList f = content.split(QLatin1Char(g.separator));
        if (f.size() <= g.number)
            continue; // names no flight (the command echoed)
        // A missing field reads as empty text, so a short line still makes a row.
        const auto field = [&f](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
        InstrumentFlight flight;
        flight.line = line;
        flight.number = field(g.number);
        flight.tag = family == SerialFamily::Flymaster ? flight.number : QString();
        flight.duration = field(g.duration);
        const QDate day = dateOf(field(g.date));
        const QTime time = timeOf(field(g.time));
        // Both halves must be valid; otherwise start stays invalid and readable() is false.
        if (day.isValid() && time.isValid())
            flight.start = QDateTime(day, time);
        flights.append(flight);
    }
    return flights;
}

QString startText(const InstrumentFlight &flight)
{
    if (!flight.start.isValid())
        return flight.line;
    return QLocale().toString(flight.start.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + flight.start.time().toString(QStringLiteral("HH:mm:ss"));
}

bool isStored(QSqlDatabase &db, SerialFamily family, const InstrumentFlight &flight)
{
    // Keeps a duration of -1 out of the logbook lookup.
    if (!flight.readable())
        return false;
    if (family == SerialFamily::Flytec6015)
        return Vol_Existe_GPS_Decale(db, flight.start, flight.durationSeconds());
    return Vol_Existe_GPS(db, flight.start, flight.durationSeconds());
}

QString Ref_Vol(SerialFamily family, int row, const QString &tag)
{
    switch (family) {
    case SerialFamily::Flytec6020: return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    case SerialFamily::Flytec6015: return QStringLiteral("%1").arg(row, 2, 16, QLatin1Char('0')).toUpper();
    case SerialFamily::Flymaster: return tag;
    case SerialFamily::None: break;
    }
    return {};
}

int Duree_Min(const QString &duration)
{
    // No format check as in durationSeconds(): "01:45:59" gives 105, and text that is no number
    // counts as 0.
    return duration.left(2).toInt() * 60 + duration.mid(3, 2).toInt();
}

bool Valid_Trace(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char('\n'));
    if (pieces.size() == 1)
        pieces = text.split(QLatin1Char('\r'));
    // A text ending in a line feed leaves an empty last piece, which is counted; with a G line
    // before it, the match comes at n - 1.
    const qsizetype n = pieces.size() - 1;
    if (n <= 3)
        return false;
    for (qsizetype i = n; i >= n - 2; --i)
        if (pieces[i].startsWith(QLatin1Char('G'), Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<QColor> markColour(const QString &mark, bool selected)
{
    const bool isNew = mark.compare(MarkNew, Qt::CaseInsensitive) == 0;
    const bool isOld = mark.compare(MarkOld, Qt::CaseInsensitive) == 0;
    // Tested before the selection, so a selected row without a mark keeps the list's own colour.
    if (!isNew && !isOld)
        return std::nullopt;
    if (selected)
        return QColor(255, 255, 255);
    return isNew ? QColor(51, 51, 255) : QColor(0, 102, 0);
}
