/*
 * Checks the support report builders against texts written out in full, with fixed facts and
 * throwaway settings files in place of real ones. Each settings file goes through supportReport(),
 * and reportedSettings() cuts the settings lines back out of the result, so the tests can count
 * them and look at single labels. The parameter block and the short request are checked by their
 * ends, since they share the header built from the same facts.
 */
#include "mail/SupportReport.h"

#include <QTemporaryDir>
#include <QtTest>

// The three support texts: their exact shape and what the full report reads of the settings file.
class TestSupportReport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A fixed date, version and folder set lets the expected texts be written as literals. A
    // change to any value here must be repeated in the expectations below.
    static SupportFacts facts()
    {
        SupportFacts f;
        f.majorVersion = 3;
        f.minorVersion = 12;
        f.bugVersion = 4;
        f.now = QDateTime(QDate(2026, 7, 14), QTime(15, 30));
        f.systemVersion = QStringLiteral("Debian GNU/Linux 12");
        f.workFolder = QStringLiteral("/home/pilot/Documents/Vantil");
        f.logbookFolder = QStringLiteral("/home/pilot/Documents/Vantil");
        f.logbookName = QStringLiteral("Vantil.db");
        f.invitation = QStringLiteral("Write up your message here :");
        return f;
    }

    // Writes the lines to a new numbered file, so data rows never read each other's settings. The
    // result is an empty path when the file cannot be opened.
    QString settingsFile(const QStringList &lines, bool finalLineEnd = true)
    {
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("Vantil%1.prf").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // Two lines a and b give "a\nb\n", while an empty list gives a file of zero bytes instead
        // of one empty line.
        f.write((lines.join(u'\n') + (finalLineEnd && !lines.isEmpty() ? QStringLiteral("\n") : QString())).toUtf8());
        return path;
    }

    // The settings lines of a report: between "Vantil.prf" and the next separator.
    static QStringList reportedSettings(const QString &report)
    {
        const QStringList lines = report.split(u'\n');
        // The match is on the whole line. When the heading is absent, indexOf gives -1 and the
        // start becomes 0, which is the opening row of dashes, so the result is an empty list.
        const qsizetype start = lines.indexOf(QStringLiteral("Vantil.prf")) + 1;
        QStringList out;
        for (qsizetype i = start; i < lines.size() && !lines.at(i).startsWith(QStringLiteral("----")); ++i)
            out << lines.at(i);
        return out;
    }

private slots:
    void fullReportShape()
    {
        // Date and time go through the system locale's short format, as the report's do, so the
        // test holds on machines with different regional settings.
        const QString version = QStringLiteral("Vantil 3.12.4         ")
                                + QLocale::system().toString(QDate(2026, 7, 14), QLocale::ShortFormat) + QStringLiteral("  ")
                                + QLocale::system().toString(QTime(15, 30), QLocale::ShortFormat);
        const QString dashes(52, u'-');
        const QString report = supportReport(facts(), settingsFile({"/home/pilot/Documents/Vantil", "Vantil.db"}),
                                             QStringLiteral("KML failed: no track"));
        // The extra text comes last, after the invitation, and no line end follows it.
        QCOMPARE(report, dashes + "\n" + version + "\n   Debian GNU/Linux 12\n" + dashes + "\n"
                             + " Dossier travail : /home/pilot/Documents/Vantil\n"
                             + " Dossier carnet de vol : /home/pilot/Documents/Vantil\n"
                             + " Carnet de vol en service : Vantil.db\n" + dashes + "\nVantil.prf\n"
                             + "   - Dossier travail : /home/pilot/Documents/Vantil\n"
                             + "   - Carnet de vol : Vantil.db\n" + dashes
                             + "\nWrite up your message here :\nKML failed: no track");
    }

    void settingsLinesRead_data()
    {
        QStringList full;
        for (int n = 1; n <= 36; ++n)
            full << (n == 19 ? QStringLiteral("SECRET-RELAY-LINE") : QStringLiteral("value%1").arg(n));
        QStringList gap = full.mid(0, 8);
        gap[4] = QString();
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("reported");
        // A file that exists but is empty still gives one line, the first label with nothing after
        // it.
        QTest::newRow("empty file") << QStringList{} << 1;
        QTest::newRow("first run, six lines") << full.mid(0, 6) << 6;
        QTest::newRow("whole file") << full << 29;
        QTest::newRow("empty line inside") << gap << 8;
    }
    void settingsLinesRead()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, reported);
        const QStringList got = reportedSettings(supportReport(facts(), settingsFile(lines), {}));
        QCOMPARE(got.size(), reported);
        QVERIFY(got.first().startsWith(QStringLiteral("   - Dossier travail : ")));
        for (const QString &l : got)
            QVERIFY2(!l.contains(QStringLiteral("SECRET")) && !l.contains(QStringLiteral("value31")), qPrintable(l));
        if (reported == 29) {
            QCOMPARE(got.at(17), QStringLiteral("   - URL Icônes : value18"));
            QCOMPARE(got.at(18), QStringLiteral("   - Notif : value20"));
            QCOMPARE(got.last(), QStringLiteral("   - Port série : value30"));
        }
        // An empty line keeps its label, so the values after it stay beside their own labels.
        if (lines.size() == 8)
            QCOMPARE(got.at(4), QStringLiteral("   - Import sites : "));
    }

    void missingSettingsFileWritesNoLine()
    {
        // No file of this name is ever created. This differs from the empty file, which still
        // gives one line.
        QVERIFY(reportedSettings(supportReport(facts(), dir.filePath(QStringLiteral("none.prf")), {})).isEmpty());
    }

    void parameterBlockAndShortRequest()
    {
        const QString dashes(72, u'-');
        // The block opens with two line ends because it is meant to follow text already typed.
        const QString block = supportParameterBlock(facts(), QStringLiteral("Flytec 6030"), QStringLiteral("/opt/vantil"),
                                                    QStringLiteral("/home/pilot/Documents"));
        QVERIFY(block.startsWith("\n\n" + dashes + "\nGPS habituel : Flytec 6030\n" + dashes + "\nVantil 3.12.4"));
        QVERIFY(block.endsWith(" Current Working Directory : /opt/vantil\n Dossier Documents : /home/pilot/Documents\n"
                               + dashes + "\n"));
        const QString request = supportShortRequest(facts());
        // Five line ends leave three lines before the closing dashes and the invitation.
        QCOMPARE(request.count(u'\n'), 5);
        QVERIFY(request.endsWith(QString(52, u'-') + "\nWrite up your message here :\n"));
        QVERIFY(!request.contains(QStringLiteral("Dossier")));
    }
};

QTEST_GUILESS_MAIN(TestSupportReport)
#include "test_support_report.moc"
