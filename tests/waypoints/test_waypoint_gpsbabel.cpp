#include "common/LeadingNumber.h"
#include "support/TestData.h"
#include "waypoints/WaypointFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(WaypointFormat)

// Second opinions from GPSBabel on the formats it shares with us: the files we write read by
// GPSBabel to the same positions, names and altitudes, and the files it writes from a real CUP
// file read by us to the same points as that file.

namespace {
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

const WaypointRows Ours{
    row("D01120", "1200", "Take-off north", "45.8634", "6.1725"),
    row("SUD045", "450", "L'Arbois & Co, south", "-33.512345", "-70.251234"),
    row("EQU000", "0", "Équateur <bas>", "0.5", "-0.5"),
    row("HIGH48", "4810", "Dôme", "45.832", "170.25"),
};

// The cells of a CSV line; double quotes protect commas and stand doubled for one.
QStringList csvCells(const QString &line)
{
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == QLatin1Char('"')) {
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

QString withoutQuotes(QString name)
{
    return name.remove(QLatin1Char('"')).trimmed().toUpper();
}

// Runs GPSBabel; fails the test with its messages when it does not end well.
bool gpsbabel(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("gpsbabel"), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("gpsbabel %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestWaypointGpsbabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty())
            QSKIP("gpsbabel is not installed (scripts/deps.sh installs it)");
    }

    void ourFilesReadByGpsbabel_data()
    {
        QTest::addColumn<WaypointFormat>("format");
        QTest::addColumn<QString>("theirName");
        QTest::newRow("OziExplorer") << WaypointFormat::Ozi << "ozi";
        QTest::newRow("CUP") << WaypointFormat::Cup << "cup";
        QTest::newRow("KML") << WaypointFormat::Kml << "kml";
        QTest::newRow("GPX") << WaypointFormat::Gpx << "gpx";
    }
    void ourFilesReadByGpsbabel()
    {
        QFETCH(WaypointFormat, format);
        QFETCH(QString, theirName);
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("ours.") + waypointFileType(format).extension);
        const QString csv = dir.filePath(QStringLiteral("theirs.csv"));
        WaypointWriteContext context;
        context.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        context.folderName = QStringLiteral("Waypoints");
        context.generatedWith = QStringLiteral("Generated with ");
        context.iconHost = QStringLiteral("https://maps.google.com");
        context.creator = QStringLiteral("Vantil 1.0.0");
        writeWaypointFile(ours, format, Ours, context);
        QVERIFY(gpsbabel({QStringLiteral("-i"), theirName, QStringLiteral("-f"), ours, QStringLiteral("-o"),
                          QStringLiteral("unicsv"), QStringLiteral("-F"), csv}));

        const QStringList lines = QString::fromUtf8(fileBytes(csv)).split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), Ours.size() + 1);
        const QStringList header = csvCells(lines[0]);
        const qsizetype lat = header.indexOf(QStringLiteral("Latitude"));
        const qsizetype lon = header.indexOf(QStringLiteral("Longitude"));
        const qsizetype name = header.indexOf(QStringLiteral("Name"));
        const qsizetype alt = header.indexOf(QStringLiteral("Altitude"));
        QVERIFY(lat >= 0 && lon >= 0 && name >= 0 && alt >= 0);
        for (qsizetype k = 0; k < Ours.size(); ++k) {
            const QStringList cells = csvCells(lines[k + 1]);
            const WaypointRow &was = Ours[k];
            QCOMPARE(withoutQuotes(cells.value(name)), was.code);
            QVERIFY2(std::fabs(leadingNumber(cells.value(lat)) - leadingNumber(was.lat)) < 1e-5, qPrintable(lines[k + 1]));
            QVERIFY2(std::fabs(leadingNumber(cells.value(lon)) - leadingNumber(was.lon)) < 1e-5, qPrintable(lines[k + 1]));
            // An altitude of 0 may be left out by a reader.
            if (leadingInt(was.alt) != 0)
                QVERIFY2(std::fabs(leadingNumber(cells.value(alt)) - leadingNumber(was.alt)) <= 1, qPrintable(lines[k + 1]));
        }
    }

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
        const QString source = testDataPath(QStringLiteral("waypoints/simple.cup"));
        const WaypointReading direct = Decodage(decodeWaypointFile(fileBytes(source)));
        QCOMPARE(direct.rows.size(), 8);

        QTemporaryDir dir;
        const QString theirs = dir.filePath(QStringLiteral("theirs.") + extension);
        QVERIFY(gpsbabel({QStringLiteral("-i"), QStringLiteral("cup"), QStringLiteral("-f"), source, QStringLiteral("-o"),
                          theirName, QStringLiteral("-F"), theirs}));
        const WaypointReading r = Decodage(decodeWaypointFile(fileBytes(theirs)));
        QVERIFY(r.xmlError.isEmpty());
        QVERIFY(r.badLines.isEmpty());
        // GPSBabel's CUP reader keeps the quotes of the codes and also turns the file's comment and
        // task lines into points at 0,0; the file's own points are matched by their codes.
        for (const WaypointRow &point : direct.rows) {
            const auto found = std::find_if(r.rows.cbegin(), r.rows.cend(), [&](const WaypointRow &w) {
                return withoutQuotes(w.code) == point.code.toUpper();
            });
            QVERIFY2(found != r.rows.cend(), qPrintable(point.code));
            QVERIFY2(std::fabs(leadingNumber(found->lat) - leadingNumber(point.lat)) < 1e-5, qPrintable(found->lat));
            QVERIFY2(std::fabs(leadingNumber(found->lon) - leadingNumber(point.lon)) < 1e-5, qPrintable(found->lon));
            QVERIFY2(std::fabs(leadingNumber(found->alt) - leadingNumber(point.alt)) <= 1, qPrintable(found->alt));
        }
    }
};

QTEST_GUILESS_MAIN(TestWaypointGpsbabel)
#include "test_waypoint_gpsbabel.moc"
