/*
 * Turns the text printed by exiftool into photo records. blocks cuts the text at its marker lines
 * into one block per file, holding the path and the label and value pairs; the decoders then look
 * labels up and convert their values. Exif_Decode_GPS keeps files with both coordinates,
 * Exif_Decode_Dates keeps pictures with a readable date and adds thumbnails, and Parse_GPS
 * condenses the output for a single photo into one text. Dates keep their printed digits and are
 * labelled UTC, so no time-zone conversion shifts them.
 */
#include "photos/PhotoLists.h"

#include "common/LeadingNumber.h"
#include "photos/PhotoFiles.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// The tool begins a file's section with this prefix when it lists several files; the path follows
// on the same line.
const QString Marker = QStringLiteral("========");

struct Tag
{
    QString label;
    QString value;
};

struct Block
{
    QString path;
    std::vector<Tag> tags;

    // When a label occurs more than once the last one wins. The pointer leads into this block's
    // own tags, so it is valid only while the block lives unchanged.
    const Tag *find(const QString &label) const
    {
        const Tag *last = nullptr;
        for (const Tag &t : tags) {
            if (t.label.compare(label, Qt::CaseInsensitive) == 0)
                last = &t;
        }
        return last;
    }
};

Tag tagOf(const QString &line)
{
    // Splits at the first colon, as values hold colons too: "Create Date : 2023:05:14 10:20:30"
    // keeps its whole date. A line without a colon gives an empty label, which blocks drops.
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

std::vector<Block> blocks(const QString &output)
{
    std::vector<Block> all;
    const QStringList lines = output.split(QLatin1Char('\n'));
    Block *current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(Marker)) {
            all.push_back({line.mid(Marker.size()).trimmed(), {}});
            // push_back may move the earlier blocks in memory, so the pointer is taken again after
            // each one. Lines before the first marker find it null and are skipped.
            current = &all.back();
        } else if (current) {
            const Tag t = tagOf(line);
            if (!t.label.isEmpty())
                current->tags.push_back(t);
        }
    }
    return all;
}

// "45.875000 N": the value, negated for the letter that means south (or west) when positive.
double coordinate(const QString &value, const QStringList &negativeLetters)
{
    const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double v = words.isEmpty() ? 0 : leadingNumber(words[0]);
    // The letter is applied to positive numbers alone, so "6.5 W" gives -6.5 while a value that
    // already has its minus sign is not turned back.
    if (words.size() > 1 && v > 0) {
        for (const QString &l : negativeLetters) {
            if (words[1].compare(l, Qt::CaseInsensitive) == 0)
                v = -v;
        }
    }
    return v;
}

const QStringList South{QStringLiteral("S")};
const QStringList West{QStringLiteral("W"), QStringLiteral("O")};

QString plain(double v)
{
    QString s = QString::number(v, 'f', 6);
    // Strips zeros after the decimal point, then the point itself: 45.875000 becomes "45.875" and
    // 100.000000 becomes "100". Testing for the point first saves the zeros of whole numbers.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QDateTime exifDate(const QString &value)
{
    const QStringList words = value.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QStringList d = words[0].split(QLatin1Char(':'));
    if (d.size() < 3)
        return {};
    QTime time(0, 0, 0);
    if (words.size() > 1) {
        const QStringList t = words[1].split(QLatin1Char(':'));
        if (t.size() < 3)
            return {};
        // A zone after the time is ignored: "10:20:30+02:00" splits into 10, 20, "30+02" and 00,
        // and the leading number of the third part is 30. A date without a time counts as
        // midnight.
        time = QTime(leadingInt(t[0]), leadingInt(t[1]), leadingInt(t[2]));
    }
    const QDate date(leadingInt(d[0]), leadingInt(d[1]), leadingInt(d[2]));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

namespace {
// The one date of a photo, in the list and in geotagging alike: when it was taken
// (DateTimeOriginal, which a pilot corrects a camera clock in), else when it was created, else
// the file's own date.
QDateTime photoDate(const Block &b)
{
    for (const char *label : {"Date/Time Original", "Create Date", "File Modification Date/Time"}) {
        if (const Tag *t = b.find(QLatin1String(label))) {
            const QDateTime d = exifDate(t->value);
            // A label that is present but unreadable, such as "0000:00:00 00:00:00", does not end
            // the search; the next label is tried.
            if (d.isValid())
                return d;
        }
    }
    return {};
}

// Whole metres, negative below sea level ("12 m Below Sea Level").
int altitudeOf(const Tag *alt)
{
    if (!alt)
        return 0;
    const int metres = leadingInt(alt->value);
    // Taking the absolute value first keeps the result negative even if the number was printed
    // with its own minus sign.
    return alt->value.contains(QLatin1String("Below"), Qt::CaseInsensitive) ? -qAbs(metres) : metres;
}

// A file the tool lists that is no picture (a text file, a video) is no photo of the list.
bool isPicture(const Block &b)
{
    const Tag *mime = b.find(QStringLiteral("MIME Type"));
    return !mime || mime->value.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}
} // namespace

std::vector<std::shared_ptr<GeoPhoto>> Exif_Decode_GPS(const QString &output)
{
    std::vector<std::shared_ptr<GeoPhoto>> list;
    for (const Block &b : blocks(output)) {
        const Tag *lat = b.find(QStringLiteral("GPS Latitude"));
        const Tag *lon = b.find(QStringLiteral("GPS Longitude"));
        // Both coordinates are required, but a date is not: a located photo without a readable
        // date stays in the list with an invalid dDate.
        if (!lat || !lon)
            continue;
        auto p = std::make_shared<GeoPhoto>();
        p->sPath = b.path;
        p->Latitude = coordinate(lat->value, South);
        p->Longitude = coordinate(lon->value, West);
        p->Altitude = altitudeOf(b.find(QStringLiteral("GPS Altitude")));
        p->dDate = photoDate(b);
        list.push_back(p);
    }
    return list;
}

std::vector<std::shared_ptr<GeoPhoto>> Exif_Decode_Dates(const QString &output)
{
    std::vector<std::shared_ptr<GeoPhoto>> list;
    for (const Block &b : blocks(output)) {
        if (!isPicture(b))
            continue;
        const QDateTime date = photoDate(b);
        if (!date.isValid())
            continue;
        auto p = std::make_shared<GeoPhoto>();
        p->sPath = b.path;
        p->dDate = date;
        list.push_back(p);
    }
    // Comes after the filtering, so no time is spent decoding files that were left out.
    makeThumbnails(list);
    return list;
}

QDateTime Exif_Parse_Date(const QString &compact)
{
    if (compact.size() <= 19)
        return {};
    // Positions count from 1, and the ninth character is skipped as a separator: a text starting
    // with "20230514-102030" gives 14 May 2023, 10:20:30.
    auto part = [&](int from, int n) { return leadingInt(QStringView(compact).mid(from - 1, n)); };
    const QDate date(part(1, 4), part(5, 2), part(7, 2));
    const QTime time(part(10, 2), part(12, 2), part(14, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QString Parse_GPS(const QString &output)
{
    // A marker line with an empty path is put in front so that blocks can parse output that has
    // none. It also guarantees one block, so front() is valid even for empty output.
    std::vector<Block> one = blocks(Marker + QStringLiteral(" \n") + output);
    const Block &b = one.front();
    const Tag *lat = b.find(QStringLiteral("GPS Latitude"));
    const Tag *lon = b.find(QStringLiteral("GPS Longitude"));
    if (!lat || !lon)
        return {};
    // The result has the form "45.875*6.5*1200*2023-05-14 10:20:30": latitude, longitude, altitude
    // and the file's modification date. Without a readable date the text ends at the third star;
    // without an altitude that field is 0.
    QString text = plain(coordinate(lat->value, South)) + QLatin1Char('*') + plain(coordinate(lon->value, West))
        + QLatin1Char('*');
    text += QString::number(altitudeOf(b.find(QStringLiteral("GPS Altitude")))) + QLatin1Char('*');
    if (const Tag *modified = b.find(QStringLiteral("File Modification Date/Time"))) {
        const QDateTime d = exifDate(modified->value);
        if (d.isValid())
            text += d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return text;
}
