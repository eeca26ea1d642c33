/*
 * Checks our waypoint readers and writers against GPSBabel, an independent program, and against
 * values worked out by hand. Bytes go through decodeWaypointFile and Decodage to give rows, which
 * are compared with the expected ones within a small tolerance. Where GPSBabel has the format, it
 * is run on the same file as a child process, its CSV output is parsed into points, and these are
 * compared with our rows. Without GPSBabel installed, the checks of our own reading still run and
 * the comparisons are left out. Temporary directories hold the files exchanged, so one test leaves
 * nothing for the next.
 */
#include "common/Cp1252.h"
#include "common/LeadingNumber.h"
#include "support/TestData.h"
#include "waypoints/CompeGpsFile.h"
#include "waypoints/CupFile.h"
#include "waypoints/GpxWaypointFile.h"
#include "waypoints/KmlWaypointFile.h"
#include "waypoints/OziExplorerFile.h"
#include "waypoints/Pcx5File.h"
#include "waypoints/WaypointFiles.h"
#include "waypoints/WaypointTexts.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

// QTest::addColumn and QFETCH carry table values by meta type, which is why both types are
// declared. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(WaypointFormat)
Q_DECLARE_METATYPE(WaypointRows)

// Waypoint files as other programs lay them out, and the files we write, each read by us and by
// GPSBabel (where it has the format: this build has OziExplorer, KML, GPX and CUP, not CompeGPS
// or PCX5, whose files are checked against values worked out by hand from their layouts).

namespace {
// The braces fill WaypointRow by position: short name, altitude, description, latitude, longitude.
// The altitude comes second and latitude before longitude, so keep this order when adding rows.
// Text is taken as UTF-8 because some rows hold accents and Cyrillic.
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

// Searches the PATH on each call. A false result ends the table-driven comparisons early without
// failing them, and makes gpsbabelFilesReadByUs skip altogether.
bool haveGpsbabel()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty();
}

// A waypoint as GPSBabel's "unicsv" output gives it.
struct PeerPoint
{
    QString name;
    double lat = 0, lon = 0;
    // Unset when the CSV has no altitude column or the cell is empty. The tests then count it as 0
    // m, so they do not tell a missing altitude from sea level.
    std::optional<double> alt;
};

// The cells of a CSV line; double quotes protect commas and stand doubled for one.
QStringList csvCells(const QString &line)
{
    // Starting with one empty cell means last() has a cell to append to from the first character
    // on. An empty line therefore gives one empty cell, and a comma at the end of a line gives an
    // empty last cell.
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == QLatin1Char('"')) {
            // A doubled quote counts as a character only inside quotes, and the extra step of k
            // keeps its second half from closing the cell. For a,"b,""c""" the cells are a and
            // b,"c": the comma after b is protected, each doubled quote gives one, and the last
            // quote closes.
            if (quoted && k + 1 < line.size() && line[k + 1] == QLatin1Char('"')) {
                cells.last() += c;
                ++k;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            cells.append(QString());
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

// The waypoints GPSBabel reads from a file in its format `peer` (its routes and tracks left out);
// nothing when it fails.
std::optional<QList<PeerPoint>> peerReading(const QString &peer, const QString &file)
{
    // The directory and the CSV in it are deleted when this function returns, so the points are
    // read out into the list before then.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("peer.csv"));
    QProcess p;
    // The options are taken in order: the filter stands after the input it works on and before the
    // output. Passing a list rather than one command line means that paths with blanks need no
    // quoting.
    p.start(QStringLiteral("gpsbabel"), {QStringLiteral("-i"), peer, QStringLiteral("-f"), file, QStringLiteral("-x"),
                                         QStringLiteral("nuketypes,tracks,routes"), QStringLiteral("-o"),
                                         QStringLiteral("unicsv"), QStringLiteral("-F"), csv});
    // A program that cannot start also makes waitForFinished return false, as does one still
    // running after 30 seconds. The exit status is looked at before the code, which has a meaning
    // only after a normal exit. Callers treat nullopt as a failed test, unlike an empty list,
    // which is a valid reading without waypoints.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("gpsbabel -i %s: %s", qPrintable(peer), p.readAllStandardError().constData());
        return std::nullopt;
    }
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly))
        return QList<PeerPoint>{}; // no waypoint: GPSBabel writes no file
    // Skipping empty parts drops the piece after the last line end, which would otherwise become a
    // nameless point.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QList<PeerPoint>{};
    const QStringList header = csvCells(lines[0]);
    // Columns are found by title because unicsv writes only those that have data. A missing title
    // gives -1, and cells.value(-1) gives an empty string instead of reading out of range, so a
    // file without names still yields points.
    const qsizetype lat = header.indexOf(QStringLiteral("Latitude"));
    const qsizetype lon = header.indexOf(QStringLiteral("Longitude"));
    const qsizetype name = header.indexOf(QStringLiteral("Name"));
    const qsizetype alt = header.indexOf(QStringLiteral("Altitude"));
    QList<PeerPoint> points;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QStringList cells = csvCells(lines[k]);
        PeerPoint point;
        point.name = cells.value(name);
        point.lat = leadingNumber(cells.value(lat));
        point.lon = leadingNumber(cells.value(lon));
        // The column and the cell are both checked so that an absent altitude stays unset here and
        // the comparison decides what it counts as.
        if (alt >= 0 && !cells.value(alt).isEmpty())
            point.alt = leadingNumber(cells.value(alt));
        points.append(point);
    }
    return points;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives no bytes, so callers see it as an empty file and notice
    // it only through their checks on the rows.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool samePlace(double a, double b, double tolerance)
{
    // Compares one coordinate, with the limit itself included. If either number is not a number
    // the comparison is false, so an unusable coordinate does not pass as a match.
    return std::fabs(a - b) <= tolerance;
}

// Our row against the row expected: short name and description (blanks around them aside),
// altitude to the metre, position within `tolerance` degrees.
QString difference(const WaypointRow &is, const WaypointRow &expected, double tolerance)
{
    // Returns an empty string for a match, otherwise a message on the first thing that differs, in
    // the order names, altitude, position. Only our row is trimmed: an expected text with blanks
    // at its ends could not match.
    if (is.code.trimmed() != expected.code || is.desc.trimmed() != expected.desc)
        return QStringLiteral("names %1 / %2, expected %3 / %4").arg(is.code, is.desc, expected.code, expected.desc);
    // Altitudes are compared as numbers, not as text, so a reader may write 1200 or 1200.0. A
    // difference of exactly 1 m still passes, which leaves room for feet turned into metres: 3937
    // ft is 1199.998 m.
    if (std::fabs(leadingNumber(is.alt) - leadingNumber(expected.alt)) > 1)
        return QStringLiteral("altitude %1, expected %2").arg(is.alt, expected.alt);
    if (!samePlace(leadingNumber(is.lat), leadingNumber(expected.lat), tolerance)
        || !samePlace(leadingNumber(is.lon), leadingNumber(expected.lon), tolerance))
        return QStringLiteral("position %1 %2, expected %3 %4").arg(is.lat, is.lon, expected.lat, expected.lon);
    return {};
}

// A PCX5 record in its columns: identifier 4-9, latitude 11-21, longitude 23-34, altitude 55-59,
// description 61-100.
QByteArray pcxRecord(const char *ident, const char *lat, const char *lon, const char *alt, const char *desc)
{
    // The position texts are not padded, so callers must pass exactly 11 characters for the
    // latitude and 12 for the longitude. The date and time with their blanks fill columns 35 to
    // 54. leftJustified does not cut, so an identifier over 6 characters or a description over 40
    // would push the later columns out of place.
    return "W  " + QByteArray(ident).leftJustified(6, ' ') + ' ' + QByteArray(lat) + ' ' + QByteArray(lon)
        + " 01-JAN-98 00:00:00 " + QByteArray(alt).rightJustified(5, ' ') + ' '
        + QByteArray(desc).leftJustified(40, ' ') + " 0.00000e+000  00018\r\n";
}

QByteArray pcxHeader(const char *units)
{
    // The units, DM or DMS, end the U line and are the only part that varies. They must agree with
    // how the records after the header write their positions.
    return QByteArray("\r\nH  SOFTWARE NAME & VERSION\r\nI  PCX5 2.02\r\n\r\n"
                      "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
                      "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00\r\n"
                      "\r\nH  COORDINATE SYSTEM\r\nU  LAT LON ")
        + units
        + "\r\n\r\nH  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION"
          "                              PROXIMITY     SYMBOL ;waypts\r\n";
}

// The files we write in the round trips: short and long names, names with commas and quotes,
// altitudes below sea level and none, a name in another script.
const WaypointRows Ours{
    row("D01120", "1200", "Take-off north", "45.8634", "6.1725"),
    row("NEG055", "-55", "Dead Sea, \"low\" shore", "31.512345", "35.481234"),
    row("A", "0", "Équateur", "0.5", "-0.5"),
    row("LONGNAME16CHARSX", "4810", "Mont Blanc, summit of the Alps and of Europe", "45.832622", "6.865175"),
    row("SUD450", "450", "Москва", "-33.512345", "-170.251234"),
};

// What a row written in a format comes back as, within the format's widths and characters.
WaypointRow writtenInto(WaypointFormat format, const WaypointRow &was)
{
    // Starts from a full copy, so a format without a case here is expected to return its row
    // unchanged. Altitude and position are not altered for any format; their rounding is left to
    // the tolerances.
    WaypointRow w = was;
    switch (format) {
    case WaypointFormat::Ozi: {
        // The text is made field safe, cut to the width, then passed through Windows-1252, so that
        // letters the code page lacks become whatever the encoder puts in their place.
        // LONGNAME16CHARSX is expected as LONGNAM. The trim is needed because the cut may end on a
        // blank, and difference() trims only the row that was read.
        const auto ozi = [](const QString &text, int width) {
            return decodeCp1252(encodeCp1252(fieldSafe(text, u",").left(width))).trimmed();
        };
        w.code = ozi(was.code, 7);
        w.desc = ozi(was.desc, 17);
        break;
    }
    case WaypointFormat::Pcx:
        // Cuts to the record's column widths: LONGNAME16CHARSX becomes LONGNA, and the Mont Blanc
        // text ends in "of Eu". Nothing is trimmed here, so a new row whose cut ends on a blank
        // would fail in difference().
        w.code = was.code.left(6);
        w.desc = was.desc.left(40);
        break;
    // Blanks separate the fields of a CompeGPS record, so a name is expected back with
    // underscores: COL NORD would return as COL_NORD.
    case WaypointFormat::CompeGps: w.code = QString(was.code).replace(QLatin1Char(' '), QLatin1Char('_')); break;
    default: break;
    }
    return w;
}

double tolerance(WaypointFormat format)
{
    // CUP rounds to a thousandth of a minute, so the error may reach half of that, 0.0005 / 60 or
    // about 8.3e-6 degree; the 1e-9 absorbs floating-point noise. For 45.832622 the minutes are
    // 49.95732, written as 49.957, which is 5.3e-6 degree off and would fail the 1e-6 used for the
    // other formats.
    return format == WaypointFormat::Cup ? 0.0005 / 60 + 1e-9 : 1e-6;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table first, and the
// slot of the same name is then called once per table row. The values streamed into a row must
// follow the order and types of the columns, and QFETCH must use the same types and names.
class TestWaypointGpsbabel : public QObject
{
    Q_OBJECT

private slots:
    // Files laid out as other programs write them, read by us to the values their layout gives
    // and, where GPSBabel has the format, to the same points as GPSBabel.
    void otherProgramsFiles_data()
    {
        // An empty peer means that the row is checked against the expected values only, without
        // running GPSBabel.
        QTest::addColumn<QString>("peer");
        QTest::addColumn<WaypointFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        // Expected rows hold metres and signed decimal degrees whatever the file uses. The CUP
        // altitude 5000ft becomes 1524, and 3330.741S becomes 33 + 30.741 / 60 = 33.51235,
        // negative for south.
        QTest::addColumn<WaypointRows>("expected");
        // The number of entries expected in badLines. A record can count for its altitude alone:
        // the CUP line with 6E15ft has a good position but is refused. The task lines at the end
        // of that file are not counted.
        QTest::addColumn<int>("unreadable");

        // Altitudes here are in feet, and -777 stands for none: 3937 gives 1200 m and -1411 gives
        // -430 m. The fourth record stops early and has no date, yet must be read. The fifth, at
        // latitude 95.5, is the one unreadable line.
        QTest::newRow("OziExplorer 1.1, no altitude, below sea level")
            << "ozi" << WaypointFormat::Ozi
            << QByteArray("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
                          "   1,PLANFAY,  45.863400,   6.172500,40000.00000, 0, 1, 3,         0,     65535,Planfait take-off, 0, 0,    0,   3937, 6, 0,17,0,10.0,2,,,\r\n"
                          "   2,DSEA   ,  31.500000,  35.500000,40000.00000, 0, 1, 3,         0,     65535,Dead Sea shore, 0, 0,    0,  -1411, 6, 0,17,0,10.0,2,,,\r\n"
                          "   3,NO ALTITUDE, -33.512345, -70.251234,40000.00000, 0, 1, 3,         0,     65535,, 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,\r\n"
                          "   4,A,0.5,-0.5,,0,1,3,0,65535,short,0,0,0,0,6,0,17\r\n"
                          "   5,OFF,95.5,-0.5,,0,1,3,0,65535,off the globe,0,0,0,0,6,0,17\r\n")
            << WaypointRows{row("PLANFAY", "1200", "Planfait take-off", "45.8634", "6.1725"),
                            row("DSEA", "-430", "Dead Sea shore", "31.5", "35.5"),
                            row("NO ALTITUDE", "", "", "-33.512345", "-70.251234"), row("A", "", "short", "0.5", "-0.5")}
            << 1;

        // KML coordinates put longitude first, the reverse of our rows. The second place also has
        // a LookAt at 45, 6, which must not replace its Point at 45.5, 6.5. The Route placemark
        // holds a line and no point, so it is the one counted as unreadable.
        QTest::newRow("KML saved places: nested folders, no altitude, lines")
            << "kml" << WaypointFormat::Kml
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
                          "<Document>\n  <name>My Places.kml</name>\n"
                          "  <Placemark><name>Top level</name><description>at the top</description>"
                          "<Point><coordinates>6.1725,45.8634,1200</coordinates></Point></Placemark>\n"
                          "  <Folder><name>Trips</name><open>1</open>\n"
                          "    <Folder><name>Alps</name>\n"
                          "      <Placemark id=\"p1\"><name>Col, \"north\"</name><description><![CDATA[<b>windy</b>]]></description>"
                          "<LookAt><longitude>6</longitude><latitude>45</latitude></LookAt>"
                          "<Point><gx:drawOrder>1</gx:drawOrder><coordinates>6.5,45.5</coordinates></Point></Placemark>\n"
                          "      <Placemark><name>Dead Sea</name><description>shore</description><Point>"
                          "<altitudeMode>absolute</altitudeMode><coordinates>\n  35.5,31.5,-430\n  </coordinates></Point></Placemark>\n"
                          "    </Folder>\n"
                          "    <Placemark><name>Route</name><LineString><coordinates>6,45,0 7,46,0</coordinates></LineString></Placemark>\n"
                          "  </Folder>\n</Document>\n</kml>\n")
            << WaypointRows{row("TOP LEVEL", "1200", "at the top", "45.8634", "6.1725"),
                            row("COL, \"NORTH\"", "", "<b>windy</b>", "45.5", "6.5"),
                            row("DEAD SEA", "-430", "shore", "31.5", "35.5")}
            << 1;

        // A name without a description moves to the description and a short code takes its place:
        // Planfait at 1200.4 m is expected as PLA120. With a description, the name itself in upper
        // case is the code. The point with no name at all is kept with empty texts, the one at
        // latitude 95 is refused, and the track point must not appear as a waypoint.
        QTest::newRow("GPX: no name, no altitude, below sea level, position out of range")
            << "gpx" << WaypointFormat::Gpx
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                          "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Logger\" version=\"1.1\">\n"
                          "  <metadata><name>Trip</name></metadata>\n"
                          "  <wpt lat=\"45.863400\" lon=\"6.172500\"><ele>1200.4</ele><time>2024-03-05T14:07:09Z</time>"
                          "<name>Planfait</name><sym>Flag</sym></wpt>\n"
                          "  <wpt lat=\"31.5\" lon=\"35.5\"><ele>-430.0</ele><name>Dead Sea, \"shore\" &amp; beach</name>"
                          "<desc>lowest</desc></wpt>\n"
                          "  <wpt lat=\"-33.512345\" lon=\"-70.251234\"></wpt>\n"
                          "  <wpt lat=\"95\" lon=\"6\"><name>Off the globe</name></wpt>\n"
                          "  <trk><name>t</name><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>\n"
                          "</gpx>\n")
            << WaypointRows{row("PLA120", "1200.4", "Planfait", "45.8634", "6.1725"),
                            row("DEAD SEA, \"SHORE\" & BEACH", "-430.0", "lowest", "31.5", "35.5"),
                            row("", "", "", "-33.512345", "-70.251234")}
            << 1;

        // The older namespace must be accepted too, and cmt serves as the description when there
        // is no desc.
        QTest::newRow("GPX 1.0") << "gpx" << WaypointFormat::Gpx
                                 << QByteArray("<?xml version=\"1.0\"?>\n<gpx version=\"1.0\" creator=\"old\" "
                                               "xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
                                               "<wpt lat=\"-45.1\" lon=\"-6.2\"><ele>12</ele><name>Sud</name>"
                                               "<cmt>c</cmt></wpt>\n</gpx>\n")
                                 << WaypointRows{row("SUD", "12", "c", "-45.1", "-6.2")} << 0;

        // GPSBabel's CUP reader cuts lines at quoted commas too: this file is checked against
        // its layout alone, and GPSBabel against us on the real CUP file and the round trips.
        QTest::newRow("SeeYou CUP: quoted commas, feet, no elevation")
            << "" << WaypointFormat::Cup
            << QByteArray("name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                          "\"Col, \"\"north\"\"\",\"COLN\",FR,4530.000N,00630.000E,1500.0m,3,,,,\"windy, often\"\r\n"
                          "\"Dead Sea\",\"DSEA\",IL,3130.000N,03530.000E,-430m,1,,,,\r\n"
                          "\"Feet\",\"FEET\",US,4000.000N,10500.000W,5000ft,1,,,,\r\n"
                          "\"No elevation\",\"NOEL\",CL,3330.741S,07015.074W,,1,,,,\r\n"
                          "\"Too high\",\"HIGH\",FR,4530.000N,00630.000E,6E15ft,1,,,,\r\n"
                          "-----Related Tasks-----\r\n\"task\",\"COLN\",\"DSEA\"\r\n")
            << WaypointRows{row("COLN", "1500", "Col, \"north\"", "45.5", "6.5"), row("DSEA", "-430", "Dead Sea", "31.5", "35.5"),
                            row("FEET", "1524", "Feet", "40", "-105"), row("NOEL", "", "No elevation", "-33.51235", "-70.2512333")}
            << 1;

        // The bytes BA and B0 must both be read as degree signs. Some literals are split before
        // the E of the longitude because a hexadecimal escape takes in every hex digit that
        // follows, and E is one; N and W are not, so they need no split. The header and the
        // lower-case w line must not count as unreadable, while latitude 95.0 must.
        QTest::newRow("CompeGPS in Windows-1252: long and short names, no description")
            << "" << WaypointFormat::CompeGps
            << QByteArray("G  WGS 84\r\nU  1\r\n"
                          "W  ACHENSEE A 47.5167582165\xBAN 11.7103204632\xBA"
                          "E 27-MAR-62 00:00:00 929.000000 Achensee lake\r\n"
                          "w Waypoint,,,,,,,,,,,,,,\r\n"
                          "W  T A 46.5\xB0N 7.25\xB0W 16-DEC-26 19:30:05 -12.000000\r\n"
                          "W  DSEA   A  31.5\xBAN  35.5\xBA"
                          "E 01-JAN-24 10:00:00 -430.000000 Dead Sea, \"shore\"\r\n"
                          "W  BAD A 95.0\xBAN 7.25\xBA"
                          "E 16-DEC-26 19:30:05 0.000000 off\r\n")
            << WaypointRows{row("ACHENSEE", "929", "Achensee lake", "47.5167582165", "11.7103204632"),
                            row("T", "-12", "", "46.5", "-7.25"), row("DSEA", "-430", "Dead Sea, \"shore\"", "31.5", "35.5")}
            << 1;

        // The same three places in degrees and minutes, then in degrees, minutes and seconds.
        const QByteArray pcxDm = pcxHeader("DM") + pcxRecord("001", "N5048.85000", "E00455.12000", "-9999", "Mons")
            + pcxRecord("DSEA", "N3130.00000", "E03530.00000", "-0430", "Dead Sea, \"shore\"")
            + pcxRecord("SUD", "S3330.74100", "W07015.07400", "00650", "A description of forty characters, whole")
            + pcxRecord("BAD", "N9130.00000", "E00455.12000", "00000", "off");
        // Both PCX5 files must give these rows. N5048.85000 is 50 + 48.85 / 60 = 50.8141667, and
        // N504851.000 is the same place, as 51 seconds are 0.85 minute. The altitude -9999 stands
        // for none and is expected empty.
        const WaypointRows pcxRows{row("001", "", "Mons", "50.8141667", "4.9186667"),
                                   row("DSEA", "-430", "Dead Sea, \"shore\"", "31.5", "35.5"),
                                   row("SUD", "650", "A description of forty characters, whole", "-33.51235", "-70.2512333")};
        // The one unreadable record is BAD, whose latitude of 91 degrees 30 minutes is past the
        // pole. The file in seconds below has no such record and expects 0.
        QTest::newRow("PCX5 in degrees and minutes") << "" << WaypointFormat::Pcx << pcxDm << pcxRows << 1;
        const QByteArray pcxDms = pcxHeader("DMS") + pcxRecord("001", "N504851.000", "E0045507.200", "-9999", "Mons")
            + pcxRecord("DSEA", "N313000.000", "E0353000.000", "-0430", "Dead Sea, \"shore\"")
            + pcxRecord("SUD", "S333044.460", "W0701504.440", "00650", "A description of forty characters, whole");
        QTest::newRow("PCX5 in degrees, minutes and seconds") << "" << WaypointFormat::Pcx << pcxDms << pcxRows << 0;
    }
    void otherProgramsFiles()
    {
        QFETCH(QString, peer);
        QFETCH(WaypointFormat, format);
        QFETCH(QByteArray, bytes);
        QFETCH(WaypointRows, expected);
        QFETCH(int, unreadable);

        // No file name is passed, so the format has to be recognised from the content alone.
        const WaypointReading r = Decodage(decodeWaypointFile(bytes));
        QCOMPARE(r.format, format);
        QVERIFY2(r.xmlError.isEmpty(), qPrintable(r.xmlError));
        QCOMPARE(r.badLines.size(), unreadable);
        // Must come before the loop: a failed QCOMPARE leaves the test, so r.rows[k] is not read
        // past its end.
        QCOMPARE(r.rows.size(), expected.size());
        for (qsizetype k = 0; k < expected.size(); ++k) {
            const QString d = difference(r.rows[k], expected[k], 1e-6);
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(k).arg(d)));
        }

        if (peer.isEmpty() || !haveGpsbabel())
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.") + waypointFileType(format).extension);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        // GPSBabel opens the file from another process, so the buffered bytes must be on disk
        // before it starts.
        f.close();
        const std::optional<QList<PeerPoint>> theirs = peerReading(peer, path);
        QVERIFY(theirs);
        // Each of our rows is one of GPSBabel's points, at the same place and height, with a name
        // that is the point's (in upper case for KML and GPX, or as the description).
        for (const WaypointRow &ours : r.rows) {
            // Points are looked up by position rather than by index, and the two counts are not
            // compared, because GPSBabel may keep points that we refuse. The first point at a
            // place is taken, so two rows of one file should not share a position.
            const auto found = std::find_if(theirs->cbegin(), theirs->cend(), [&](const PeerPoint &p) {
                return samePlace(p.lat, leadingNumber(ours.lat), 1e-6) && samePlace(p.lon, leadingNumber(ours.lon), 1e-6);
            });
            QVERIFY2(found != theirs->cend(), qPrintable(ours.lat + QLatin1Char(' ') + ours.lon));
            QVERIFY2(std::fabs(found->alt.value_or(0) - leadingNumber(ours.alt)) <= 1, qPrintable(ours.alt));
            // The description is accepted as well because our reader may have made up the code:
            // GPSBabel calls the point Planfait, while our row has PLA120 with Planfait as its
            // description.
            if (!ours.code.isEmpty() || !ours.desc.isEmpty()) // GPSBabel names a nameless point itself
                QVERIFY2(found->name.toUpper() == ours.code.toUpper() || found->name == ours.desc, qPrintable(found->name));
        }
    }

    // Every format written by us and read back by us and by GPSBabel: the same positions
    // (1e-6 degree; CUP holds thousandths of a minute), altitudes (1 m) and names, within the
    // format's widths and characters.
    void roundTrips_data()
    {
        QTest::addColumn<WaypointFormat>("format");
        QTest::addColumn<QString>("peer");
        QTest::newRow("OziExplorer") << WaypointFormat::Ozi << "ozi";
        QTest::newRow("CompeGPS") << WaypointFormat::CompeGps << "";
        QTest::newRow("PCX5") << WaypointFormat::Pcx << "";
        QTest::newRow("KML") << WaypointFormat::Kml << "kml";
        QTest::newRow("GPX") << WaypointFormat::Gpx << "gpx";
        QTest::newRow("CUP") << WaypointFormat::Cup << "cup";
    }
    void roundTrips()
    {
        QFETCH(WaypointFormat, format);
        QFETCH(QString, peer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ours.") + waypointFileType(format).extension);
        WaypointWriteContext context;
        // A fixed time keeps the written file from depending on the day the test is run.
        context.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        context.folderName = QStringLiteral("Waypoints");
        context.generatedWith = QStringLiteral("Generated with ");
        context.iconHost = QStringLiteral("https://maps.google.com");
        context.creator = QStringLiteral("Vantil 1.0.0");
        writeWaypointFile(path, format, Ours, context);

        const WaypointReading r = Decodage(decodeWaypointFile(fileBytes(path)));
        QCOMPARE(r.format, format);
        QVERIFY(r.badLines.isEmpty());
        QCOMPARE(r.rows.size(), Ours.size());
        // readWaypointFile takes the bytes directly and must agree exactly, text for text, with
        // the reading in two steps above.
        QCOMPARE(readWaypointFile(fileBytes(path)).rows, r.rows); // the manager's reading
        for (qsizetype k = 0; k < Ours.size(); ++k) {
            // Rows are compared index by index, so this also checks that writing and reading keep
            // their order.
            const QString d = difference(r.rows[k], writtenInto(format, Ours[k]), tolerance(format));
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(k).arg(d)));
        }

        if (peer.isEmpty() || !haveGpsbabel())
            return;
        const std::optional<QList<PeerPoint>> theirs = peerReading(peer, path);
        QVERIFY(theirs);
        // Unlike the files of other programs, ours hold only valid points, so the counts must
        // agree, and the points can be matched by index below.
        QCOMPARE(theirs->size(), Ours.size());
        for (qsizetype k = 0; k < Ours.size(); ++k) {
            const WaypointRow w = writtenInto(format, Ours[k]);
            // GPSBabel's CUP reader cuts at every comma, quoted or not, and keeps the quotes.
            if (format == WaypointFormat::Cup && (w.desc.contains(QLatin1Char(',')) || w.code.contains(QLatin1Char(','))))
                continue;
            // For CUP, NEG055 and LONGNAME16CHARSX are passed over because of the commas in their
            // descriptions. They still take up their index, so the later points stay in step with
            // our rows.
            const PeerPoint &p = (*theirs)[k];
            QString name = p.name;
            if (format == WaypointFormat::Cup)
                name.remove(QLatin1Char('"'));
            QCOMPARE(name.trimmed(), w.code);
            QVERIFY2(samePlace(p.lat, leadingNumber(w.lat), tolerance(format)), qPrintable(p.name));
            QVERIFY2(samePlace(p.lon, leadingNumber(w.lon), tolerance(format)), qPrintable(p.name));
            QVERIFY2(std::fabs(p.alt.value_or(0) - leadingNumber(w.alt)) <= 1, qPrintable(p.name));
        }
    }

    // The real waypoint files, and GPSBabel's GPX of a real flight's fixes as waypoints: every
    // reader takes each of them without harm, and the reader of its format gives the points
    // GPSBabel reads from it, from the decoded text as from the file's bytes.
    void realFiles()
    {
        const QDir folder(testDataPath(QStringLiteral("waypoints")));
        QStringList names = folder.entryList(QDir::Files);
        // Checked before the GPX file is appended, as that entry would hide an empty or misplaced
        // folder.
        QVERIFY(!names.isEmpty());
        names.append(QStringLiteral("../gpx/example-wpt-1.0.gpx"));
        // Maps a file's suffix to GPSBabel's name for the format. A suffix not listed gets no
        // comparison. Each .wpt file is given to GPSBabel as OziExplorer, so one in another format
        // cannot be added to the folder without changing this.
        const QHash<QString, QString> peers{{QStringLiteral("cup"), QStringLiteral("cup")},
                                            {QStringLiteral("wpt"), QStringLiteral("ozi")},
                                            {QStringLiteral("kml"), QStringLiteral("kml")},
                                            {QStringLiteral("gpx"), QStringLiteral("gpx")}};
        for (const QString &name : names) {
            const QString path = folder.filePath(name);
            const QString text = decodeWaypointFile(fileBytes(path));
            // Each reader gets texts of formats other than its own, and the results are dropped:
            // only a crash or a hang can fail this step.
            for (const auto &reader : {Lit_Ozi, Lit_PCX, Lit_Kml, Lit_GPX, Lit_Cup, Lit_CompeGps})
                reader(text);
            const WaypointReading r = Decodage(text);
            // Every file in the folder must yield rows and no bad line, so samples with deliberate
            // errors belong in the tables above instead.
            QVERIFY2(!r.rows.isEmpty() && r.badLines.isEmpty(), qPrintable(name));
            QCOMPARE(readWaypointFile(fileBytes(path)).rows, r.rows);
            const QString peer = peers.value(QFileInfo(name).suffix().toLower());
            if (peer.isEmpty() || !haveGpsbabel())
                continue;
            const std::optional<QList<PeerPoint>> theirs = peerReading(peer, path);
            QVERIFY(theirs);
            // GPSBabel's CUP reader also turns comment and task lines into points at 0,0 and
            // keeps the quotes of the codes: our points are matched by their codes.
            for (const WaypointRow &ours : r.rows) {
                const auto found = std::find_if(theirs->cbegin(), theirs->cend(), [&](const PeerPoint &p) {
                    return QString(p.name).remove(QLatin1Char('"')).trimmed().toUpper() == ours.code.toUpper();
                });
                QVERIFY2(found != theirs->cend(), qPrintable(name + QLatin1Char(' ') + ours.code));
                // The tight 1e-6 holds for CUP here too, since both programs read the same digits
                // and nothing is written and rounded in between.
                QVERIFY2(samePlace(found->lat, leadingNumber(ours.lat), 1e-6), qPrintable(ours.code));
                QVERIFY2(samePlace(found->lon, leadingNumber(ours.lon), 1e-6), qPrintable(ours.code));
                QVERIFY2(std::fabs(found->alt.value_or(0) - leadingNumber(ours.alt)) <= 1, qPrintable(ours.code));
            }
        }
    }

    // GPSBabel's files of the real CUP file, in each format it writes that we read, give us the
    // same points.
    void gpsbabelFilesReadByUs_data()
    {
        QTest::addColumn<QString>("theirName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("OziExplorer") << "ozi" << "wpt";
        QTest::newRow("CUP") << "cup" << "cup";
        QTest::newRow("KML") << "kml" << "kml";
        QTest::newRow("GPX") << "gpx" << "gpx";
    }
    void gpsbabelFilesReadByUs()
    {
        QFETCH(QString, theirName);
        QFETCH(QString, extension);
        // Nothing in this test can be checked without GPSBabel's files, so it is reported as
        // skipped instead of passing with nothing done.
        if (!haveGpsbabel())
            QSKIP("gpsbabel is not installed (scripts/deps.sh installs it)");
        const QString source = testDataPath(QStringLiteral("waypoints/simple.cup"));
        const WaypointReading direct = Decodage(decodeWaypointFile(fileBytes(source)));
        // The later loop runs over these rows, so an empty reading would pass without checking
        // anything. A change in the number of points in simple.cup has to be made here as well.
        QCOMPARE(direct.rows.size(), 8);

        QTemporaryDir dir;
        const QString theirs = dir.filePath(QStringLiteral("theirs.") + extension);
        QProcess p;
        p.start(QStringLiteral("gpsbabel"), {QStringLiteral("-i"), QStringLiteral("cup"), QStringLiteral("-f"), source,
                                             QStringLiteral("-o"), theirName, QStringLiteral("-F"), theirs});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        const WaypointReading r = Decodage(decodeWaypointFile(fileBytes(theirs)));
        QVERIFY(r.xmlError.isEmpty());
        QVERIFY(r.badLines.isEmpty());
        // Only the points of the CUP file are looked for. Extra rows are allowed, since the points
        // GPSBabel makes from comment and task lines may be carried into its output. Quotes it
        // keeps in the codes are removed before comparing.
        for (const WaypointRow &point : direct.rows) {
            const auto found = std::find_if(r.rows.cbegin(), r.rows.cend(), [&](const WaypointRow &w) {
                return QString(w.code).remove(QLatin1Char('"')).trimmed().toUpper() == point.code.toUpper();
            });
            QVERIFY2(found != r.rows.cend(), qPrintable(point.code));
            // Wider than elsewhere because GPSBabel has written the position anew: rounding to a
            // thousandth of a minute in CUP can shift it by 8.3e-6 degree, just under this limit.
            QVERIFY2(std::fabs(leadingNumber(found->lat) - leadingNumber(point.lat)) < 1e-5, qPrintable(found->lat));
            QVERIFY2(std::fabs(leadingNumber(found->lon) - leadingNumber(point.lon)) < 1e-5, qPrintable(found->lon));
            QVERIFY2(std::fabs(leadingNumber(found->alt) - leadingNumber(point.alt)) <= 1, qPrintable(found->alt));
        }
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// after the class because Q_OBJECT is used in a source file, and the generated code needs the full
// class definition.
QTEST_GUILESS_MAIN(TestWaypointGpsbabel)
#include "test_waypoint_gpsbabel.moc"
