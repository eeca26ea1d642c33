#include "KmlFixtures.h"

#include "jobs/JobRunner.h"
#include "jobs/KmlGen.h"
#include "jobs/W_Wait.h"

#include <QClipboard>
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
        mails.clear();
        registerKmlGenStep([this](const QString &file, const QString &body) { mails.append({file, body}); });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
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
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        QFile written(a.t.app.Thread_Kml_Fic);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(written.readAll()));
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
        k->KmlTrace->Vario_Mini.reset();
        k->T_Deg_Vario = true;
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

    void viewerThatCannotStartTurnsTheRunIntoAFailure()
    {
        KmlApp a;
        auto k = std::make_shared<Kml>();
        k->KmlTrace = handTrack(10);
        k->Kml_GE_Launch = true;
        a.t.app.Thread_Kml = k;
        a.t.app.urlOpener.reset();
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(QStringLiteral("  - Lancement GE demandé")));
    }

    void noWriterAndNoMailOpenNothingButTheReport()
    {
        KmlApp a;
        a.t.app.Thread_Kml.reset();
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_COMPARE_WITH_TIMEOUT(mails.size(), 1, 20000);
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(mails[0].file.isEmpty());

        // A good run without mailing opens nothing.
        mails.clear();
        auto k = std::make_shared<Kml>();
        k->KmlTrace = handTrack(10);
        a.t.app.Thread_Kml = k;
        a.t.app.Thread_Kml_Mail = false;
        QVERIFY(W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), 353));
        QTRY_VERIFY_WITH_TIMEOUT(!JobRunner::running() && !W_Wait::ifOpen(), 20000);
        QVERIFY(!a.t.app.Thread_Bad_Kml && a.t.app.Thread_Bad_Kml_Msg.isEmpty());
        QVERIFY(mails.isEmpty());
    }
};

QTEST_MAIN(TestKmlStep)
#include "test_kml_step.moc"
