/*
 * Runs KML generation end to end and checks what the main-thread step does with its outcome. A
 * test fills the Thread_ fields of the application object, starts KmlGen under W_Wait, then spins
 * the event loop until a mail is recorded or the job and the window are gone. The step's mail goes
 * to a lambda that appends to a list shared by the tests, so the list shows whether a mail was
 * asked for and with which file. The other results are read from the application fields, the
 * clipboard, the opener and the dialogs.
 */
#include "KmlFixtures.h"

#include "app/OwnTexts.h"
#include "jobs/JobRunner.h"
#include "jobs/KmlGen.h"
#include "jobs/W_Wait.h"
#include "support/KmzArchive.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QtTest>

// A KML run as the options window starts it: the KmlGen job under the wait window, then the
// "Kml_Gen" step on the main thread.
class TestKmlStep : public QObject
{
    Q_OBJECT

    struct Mail
    {
        QString file, body;
    };
    QList<Mail> mails;

private slots:
    void init()
    {
        // Qt Test uses one object for all the tests, so mails of the test before would otherwise
        // still be counted.
        mails.clear();
        // The lambda captures this, so the test object must outlive any run that can still reach
        // the step.
        registerKmlGenStep([this](const QString &file, const QString &body) { mails.append({file, body}); });
        // A known text lets the failure test tell that nothing was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // Qt Test calls this after a failed test too, so a job left running by an early return gets
    // time to end before the next test.
    void cleanup() { JobRunner::waitForJobs(5000); }

    void successGoesToTheClipboardTheViewerAndTheMail()
    {
        KmlApp a;
        auto k = std::make_shared<Kml>();
        k->KmlTrace = handTrack(40, 1, {1, -1});
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        k->T_Deg_Vario = true;
        a.t.app.Thread_Kml = k;
        a.t.app.Thread_Kml_Mail = true;
        a.t.app.Thread_Bad_Kml = true; // left by an earlier run
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        // Waiting this way runs the event loop, which the main-thread step needs. The checks below
        // don't wait again, so the step must be done with the clipboard and the viewer once the
        // mail appears.
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        // It was true before the start, so the run itself must have reset it.
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        QVERIFY(a.t.app.Thread_Kml_Fic.endsWith(QStringLiteral(".kmz")));
        QCOMPARE(QGuiApplication::clipboard()->text(), kmzDocument(a.t.app.Thread_Kml_Fic));
        QCOMPARE(a.t.urlOpener->opened, QList<QUrl>{QUrl::fromLocalFile(a.t.app.Thread_Kml_Fic)});
        QCOMPARE(mails[0].file, a.t.app.Thread_Kml_Fic);
        QVERIFY(mails[0].body.contains(a.t.app.T(OwnText::kmlMailTitle)));
    }

    void failureSendsTheTrackWithTheReport()
    {
        KmlApp a;
        auto k = std::make_shared<Kml>();
        k->KmlTrace = handTrack(10);
        k->KmlTrace->ficIGC = QStringLiteral("AXXX test\r\n");
        // This makes the generation fail: T_Deg_Vario is set just below, and the success test uses
        // the same option on a track that keeps its Vario_Mini.
        k->KmlTrace->Vario_Mini.reset();
        k->T_Deg_Vario = true;
        // Same settings as in the success test, so an untouched clipboard and an unopened viewer
        // come from the failure and not from the options.
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        a.t.app.Thread_Trace = k->KmlTrace;
        a.t.app.Thread_Kml = k;
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(mails[0].file.endsWith(QStringLiteral("/trace.igc")));
        QVERIFY(mails[0].body.isEmpty()); // the mail window's opening puts the report in
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(a.t.urlOpener->opened.isEmpty());
    }

    // No program for the document: no support mail and no failure; the pilot is told so in
    // their language, and the document is kept in the work folder's Export folder (beside an
    // earlier one), or where they saved it.
    void viewerMissingKeepsTheDocumentAndSaysWhere()
    {
        KmlApp a(2);
        QTemporaryDir work;
        a.t.app.Wpath = work.path();
        a.t.app.urlOpener.reset();
        const auto runOnce = [&](bool saved, const QString &path) {
            auto k = std::make_shared<Kml>();
            k->KmlTrace = handTrack(10);
            // Pilot and date make up the expected file name, with the blank, hyphens and colons
            // turned into underscores.
            k->KmlTrace->sPilote = QStringLiteral("Jo Pilot");
            k->KmlTrace->Date_Vol_SQL = QStringLiteral("2015-07-14 12:00:00");
            k->Kml_GE_Launch = true;
            k->Kml_Rec = saved;
            k->Kml_Path = path;
            a.t.app.Thread_Kml = k;
            a.t.app.Thread_Kml_Mail = false;
            QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
            // No mail will come to wait for, so the end is seen by the job having stopped and the
            // window having closed.
            QTRY_VERIFY_WITH_TIMEOUT(!JobRunner::running() && !W_Wait::ifOpen(), 20000);
        };
        const QString exportFolder = QDir(work.path()).filePath(QStringLiteral("Export"));
        const QString said = QStringLiteral("Aucun programme de cet ordinateur n’ouvre les fichiers Google Earth");
        runOnce(false, QString());
        // Same pilot and date again: the name is taken, so this document must get the suffix _2
        // and leave the first one alone.
        runOnce(false, QString());
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        QVERIFY(mails.isEmpty());
        const QString first = QDir(exportFolder).filePath(QStringLiteral("Jo_Pilot_2015_07_14_12_00_00.kmz"));
        const QString second = QDir(exportFolder).filePath(QStringLiteral("Jo_Pilot_2015_07_14_12_00_00_2.kmz"));
        QVERIFY(kmzDocument(first).endsWith(QStringLiteral("</kml>\n")));
        QVERIFY(kmzDocument(second).endsWith(QStringLiteral("</kml>\n")));
        QStringList messages = a.t.dialogs->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages[0].startsWith(said), qPrintable(messages[0]));
        QVERIFY(messages[0].endsWith(QLatin1Char('\n') + first));
        QVERIFY(messages[1].endsWith(QLatin1Char('\n') + second));

        // Saved by choice: that place is named, nothing goes to the Export folder.
        QTemporaryDir chosen;
        const QString path = chosen.filePath(QStringLiteral("vol.kmz"));
        runOnce(true, path);
        messages = a.t.dialogs->messages();
        // The dialogs keep the messages of the earlier runs, so the new one is the third.
        QCOMPARE(messages.size(), 3);
        QVERIFY(messages[2].startsWith(said));
        QVERIFY(messages[2].endsWith(QLatin1Char('\n') + path));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QDir(exportFolder).entryList(QDir::Files).size(), 2);
        QVERIFY(mails.isEmpty());
    }

    void noWriterAndNoMailOpenNothingButTheReport()
    {
        KmlApp a;
        a.t.app.Thread_Kml.reset();
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        QVERIFY(a.t.app.Thread_Bad_Kml);
        // Thread_Trace is not set in this test, so there is no track to send along.
        QVERIFY(mails[0].file.isEmpty());

        // A good run without mailing opens nothing.
        mails.clear();
        auto k = std::make_shared<Kml>();
        k->KmlTrace = handTrack(10);
        a.t.app.Thread_Kml = k;
        a.t.app.Thread_Kml_Mail = false;
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_VERIFY_WITH_TIMEOUT(!JobRunner::running() && !W_Wait::ifOpen(), 20000);
        // The same application object has just had a failed run, so this also shows that the flag
        // and the message are cleared.
        QVERIFY(!a.t.app.Thread_Bad_Kml && a.t.app.Thread_Bad_Kml_Msg.isEmpty());
        QVERIFY(mails.isEmpty());
    }
};

QTEST_MAIN(TestKmlStep)
#include "test_kml_step.moc"
