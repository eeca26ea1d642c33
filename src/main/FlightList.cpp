/*
 * Reads flights from the Vol table and turns them into the texts, tags and sort order of the list,
 * with the duration repair beside it. Entries come from readFlightList; the row maker joins each
 * with a duration text, which listDuration or Corrige_Negatif can supply, and compareFlightRows
 * then orders rows by their tags. Dates stay text from the database to the tag, so their
 * fixed-width form is what makes them sort correctly. The column numbers 0 to 6 are shared by the
 * row texts, headings, widths and sorting rules, which must change together.
 */
#include "main/FlightList.h"

#include "app/App.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"
#include "track/TraceIGC.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

namespace {
// Every column from the list's index (the photo apart), so that no stored track is read.
const QString ListColumns =
    QStringLiteral("SELECT V_ID,V_Date,V_sDuree,V_Site,V_AltDeco,V_Commentaire,UTC,V_Duree,V_Engin from Vol ");

// The flights with a photo, through the photo index; nullopt when the query fails.
std::optional<QSet<qint64>> flightsWithPhoto(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT V_ID FROM Vol WHERE ") + QLatin1String(LogbookSql::PhotoCondition)))
        return std::nullopt;
    QSet<qint64> ids;
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

int numberAt(const QString &text, int from, int length)
{
    // A part that is missing or not a number reads as 0: "2013-04-11" has nothing at position 11,
    // so its hour is 0.
    return QStringView(text).mid(from, length).toInt();
}

// "yyyy-MM-dd HH:mm" at the start, in digits: the date tag is then the text itself.
bool isPlainDateTime(const QString &text)
{
    // Longer texts pass too, as only the first 16 characters are checked; ranges are not, so a
    // month 13 counts as plain.
    if (text.size() < 16)
        return false;
    for (int i = 0; i < 16; ++i) {
        const QChar c = text[i];
        // isDigit() also accepts the decimal digits of other scripts, hence the ASCII bound: the
        // tags are compared character by character.
        const bool ok = i == 4 || i == 7 ? c == u'-' : i == 10 ? c == u' ' : i == 13 ? c == u':' : c.isDigit() && c.unicode() < 128;
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

std::pair<QString, QString> yearBounds(int year)
{
    // Year 2013 gives "2013-01-01 00:00:00" and "2014-01-01 00:00:00". The zero padding to four
    // digits keeps text comparison in step with time.
    return {QStringLiteral("%1-01-01 00:00:00").arg(year, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1-01-01 00:00:00").arg(year + 1, 4, 10, QLatin1Char('0'))};
}

std::optional<QList<FlightListEntry>> readFlightList(QSqlDatabase &db, const QString &year)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (year.isEmpty()) {
        if (!q.exec(ListColumns + QStringLiteral("ORDER BY V_Date DESC")))
            return std::nullopt;
    } else {
        const auto [from, to] = yearBounds(year.toInt());
        q.prepare(ListColumns + QStringLiteral("WHERE V_Date >= ? AND V_Date < ? ORDER BY V_Date DESC"));
        q.addBindValue(from);
        q.addBindValue(to);
        if (!q.exec())
            return std::nullopt;
    }
    // A failed photo query fails the whole list, rather than showing flights as if they had no
    // photo.
    const std::optional<QSet<qint64>> photos = flightsWithPhoto(db);
    if (!photos)
        return std::nullopt;
    QList<FlightListEntry> out;
    while (q.next()) {
        FlightListEntry e;
        e.id = q.value(0).toLongLong();
        e.date = q.value(1).toString();
        e.durationText = q.value(2).toString();
        e.site = q.value(3).toString();
        e.takeoffAltitude = q.value(4).toInt();
        e.comment = q.value(5).toString();
        e.utc = q.value(6).toInt();
        e.duration = q.value(7).toInt();
        e.glider = q.value(8).toString();
        e.photo = photos->contains(e.id);
        out.append(std::move(e));
    }
    return out;
}

FlightListRow flightListRow(const FlightListEntry &e, const QString &duration)
{
    // A fresh maker starts with empty caches, so building many rows is cheaper through one
    // FlightListRowMaker kept for the whole list.
    return FlightListRowMaker()(e, duration);
}

FlightListRow FlightListRowMaker::operator()(const FlightListEntry &e, const QString &duration)
{
    // V_Date is read by position, without any time-zone conversion.
    const int y = numberAt(e.date, 0, 4), mo = numberAt(e.date, 5, 2), d = numberAt(e.date, 8, 2);
    const int h = numberAt(e.date, 11, 2), mi = numberAt(e.date, 14, 2);
    FlightListRow row;
    row.id = e.id;
    if (isPlainDateTime(e.date)) {
        // The seconds are replaced, not kept: "2013-04-11 15:30:42" becomes "2013-04-11 15:30:00",
        // so flights of the same minute tie in column 0.
        row.dateTag = e.date.left(16) + QStringLiteral(":00");
    } else {
        // Rebuilt from the parsed parts so that the tag keeps its fixed width: an empty date gives
        // "0000-00-00 00:00:00".
        row.dateTag = QStringLiteral("%1-%2-%3 %4:%5:00")
                          .arg(y, 4, 10, QLatin1Char('0'))
                          .arg(mo, 2, 10, QLatin1Char('0'))
                          .arg(d, 2, 10, QLatin1Char('0'))
                          .arg(h, 2, 10, QLatin1Char('0'))
                          .arg(mi, 2, 10, QLatin1Char('0'));
    }
    row.durationTag = e.duration;
    const QString comment = e.comment.trimmed();
    row.tooltip = comment;
    row.photoTag = e.photo ? QStringLiteral("Photo") : QString();
    // Two-digit parts keep these keys apart; parts out of range give invalid dates and times,
    // whose texts (empty) are the same.
    const int day = (y * 100 + mo) * 100 + d;
    // 11 April 2013 has the key 20130411. The iterator is still read after the time lookup below,
    // which may insert; that is sound because the times live in a separate hash.
    auto date = dates.constFind(day);
    if (date == dates.constEnd())
        date = dates.insert(day, locale.toString(QDate(y, mo, d), QLocale::ShortFormat));
    const int minute = h * 100 + mi;
    auto time = times.constFind(minute);
    if (time == times.constEnd())
        time = times.insert(minute, locale.toString(QTime(h, mi), QLocale::ShortFormat));
    row.texts = {*date,
                 *time,
                 duration,
                 e.site,
                 QString::number(e.takeoffAltitude),
                 comment.isEmpty() ? QStringLiteral("   ") : QStringLiteral("  *"),
                 e.glider};
    return row;
}

QString listDuration(const FlightListEntry &e)
{
    if (e.duration <= 0)
        return e.durationText;
    // 10325 seconds give "2h52mn"; the minutes are not padded, so 3900 seconds give "1h5mn".
    return QString::number(e.duration / 3600) + QLatin1Char('h') + QString::number(e.duration % 3600 / 60)
           + QStringLiteral("mn");
}

QStringList flightListHeadings()
{
    const App &a = app();
    return {a.T(3), a.T(7), a.T(4), a.T(5), a.T(6), QStringLiteral("Com"), a.T(9)};
}

std::optional<int> compareFlightRows(int column, const FlightListRow &a, const FlightListRow &b)
{
    if (column == 0)
        return a.dateTag < b.dateTag ? -1 : (a.dateTag > b.dateTag ? 1 : 0);
    // Compared as numbers, since as text "10h0mn" would come before "2h0mn".
    if (column == 2)
        return a.durationTag < b.durationTag ? -1 : (a.durationTag > b.durationTag ? 1 : 0);
    return std::nullopt;
}

bool headingSorts(int column)
{
    return column != 1 && column != 4 && column != 5;
}

QString Corrige_Negatif(QSqlDatabase &db, const QString &flightId, std::shared_ptr<TrackEnv> env)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_Duree, V_IGC FROM Vol WHERE V_ID = ?"));
    q.addBindValue(flightId);
    if (!q.exec() || !q.next())
        return {};
    const int stored = q.value(0).toInt();
    const QString igc = q.value(1).toString();
    q.finish();
    // The decision rests on the stored seconds, not on the duration text: zero or more, or a
    // flight without a track, leaves the row untouched.
    if (stored >= 0 || igc.isEmpty())
        return {};
    TraceIGC track;
    track.env = std::move(env);
    track.ficIGC = igc;
    track.Decode_IGC(true);
    // A track that could not be decoded ends here, before anything is written.
    if (!track.Decodage)
        return {};
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE Vol SET V_Duree = ?, V_sDuree = ? WHERE V_ID = ?"));
    u.addBindValue(track.Duree_Vol);
    u.addBindValue(track.sDuree_Vol);
    u.addBindValue(flightId);
    if (!u.exec())
        Message_OK(u.lastError().databaseText());
    // Returned whether or not the update succeeded, so a text here means the track was decoded,
    // not that the row was written.
    return track.sDuree_Vol;
}

QString deleteQuestion(const QString &dateCell, const QString &durationCell)
{
    const App &a = app();
    return a.T(63) + QLatin1Char(' ') + dateCell + QLatin1Char(' ') + a.T(4) + QStringLiteral(" : ") + durationCell
           + QStringLiteral(" ?");
}

QStringList gliderNames(const QList<FlightListEntry> &entries)
{
    QStringList names;
    QSet<QString> seen;
    for (const FlightListEntry &e : entries) {
        // Case folding is used only for the comparison; the first spelling met is the one kept, in
        // list order. "Wing A" followed by "WING A" gives just "Wing A", and flights without a
        // glider add one empty name.
        if (!seen.contains(e.glider.toCaseFolded())) {
            seen.insert(e.glider.toCaseFolded());
            names.append(e.glider);
        }
    }
    return names;
}
