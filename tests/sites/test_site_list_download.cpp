// The site list download window against a test server: the index, asked for without holding the
// window, a download and its import, the failures, each said in the window, and a silent server.
#include "SiteFixture.h"

#include "imports/ImportStarters.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "sites/W_Sites_Web.h"
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

// Lets QTest carry a Response through addColumn and QFETCH, which store their values in a
// QVariant.
Q_DECLARE_METATYPE(FakeHttpServer::Response)

namespace {
// Four fields a row, parted by '*', the last being the file's path under /download/sites/. At 76
// characters it is long enough to be accepted as an index.
const QByteArray Index = "France*Alpes du Nord*France FFVL*alpes.csv\nSuisse*Valais*FSVL*ch/valais.csv\n";

// One line of a site list in the 17-field layout siteListLine() writes, with the last field, the
// comment, left empty. The longitude is fixed, so lines meant as different places need different
// latitudes.
QByteArray siteLine(const char *name, const char *lat)
{
    return QByteArray(";") + name + ";" + lat + ";6.1;1200;Décollage;;N;;;74000;ANNECY;FRANCE;;;;\n";
}
} // namespace

class TestSiteListDownload : public QObject
{
    Q_OBJECT

    std::unique_ptr<SiteFixture> f;
    // Held by pointer so that a test can take the server away in the middle of its run.
    std::unique_ptr<FakeHttpServer> server;

    // The address and the connection flag must be set before instance(), since the window asks for
    // the index as it opens. The final "/" is cut because the paths asked for begin with one.
    W_Sites_Web *open(bool online = true)
    {
        f->app().urlSite = server->url(QStringLiteral("/")).toString().chopped(1);
        f->app().internetAvailable = online;
        return W_Sites_Web::instance();
    }
    // Opens the window and waits for the index's answer.
    W_Sites_Web *openListed(bool expected = true)
    {
        W_Sites_Web *w = open();
        // The spy comes after the window exists, so this relies on the answer arriving through the
        // event loop, which first runs in wait().
        QSignalSpy taken(w, &W_Sites_Web::indexTaken);
        if (!taken.wait(15000))
            return nullptr;
        // A null result means either no answer in time or an outcome other than the expected one,
        // so callers verify the pointer before using it.
        return taken.first().first().toBool() == expected ? w : nullptr;
    }

    void choose(W_Sites_Web *w, int row)
    {
        // The slot takes no argument: the current item is what tells it which row was chosen.
        w->Lsb_Down()->setCurrentItem(w->Lsb_Down()->topLevelItem(row));
        w->Lsb_Down_DoubleClick();
    }

private slots:
    // Runs once, before the first init(), so the registration is shared by the tests while logbook
    // and server are made anew for each.
    void initTestCase() { registerImports(); }
    void init()
    {
        f = std::make_unique<SiteFixture>();
        server = std::make_unique<FakeHttpServer>();
    }
    void cleanup()
    {
        // The order matters: the window goes first, while the App and the server it works with
        // still exist, and the logbook goes last.
        if (W_Sites_Web *w = W_Sites_Web::ifOpen())
            w->close();
        // A delete put off with deleteLater() waits for the event loop; sending it here keeps an
        // old window from being handed to the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A job may still be using the logbook, so it has to end before the fixture is dropped.
        QVERIFY(JobRunner::waitForJobs(10000));
        server.reset();
        f.reset();
    }

    void listsTheIndex()
    {
        server->route("/download/sites/Liste_Sites.txt", Index);
        W_Sites_Web *w = openListed();
        QVERIFY(w);
        // The window is not shown in this test, so isVisible() would be false for any child;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(w->Lb_Notice()->isHidden());
        QCOMPARE(w->Label3()->text(), QStringLiteral("Sites files available to download"));
        QTreeWidget *list = w->Lsb_Down();
        QVERIFY(!list->isHeaderHidden());
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Area"));
        QCOMPARE(list->topLevelItemCount(), 3); // the final line end gives an empty row
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Suisse"));
        QCOMPARE(list->topLevelItem(2)->text(0), QString());
        QVERIFY(w->DownloadProgress()->isHidden());
    }

    void refusedIndexes_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("answer");
        // Each row isolates one reason: the first has a good body under a bad status, the second a
        // full index spoilt only by its HTML tag, the third 14 characters, too few for an index.
        QTest::newRow("not found") << FakeHttpServer::Response{404, Index};
        QTest::newRow("html page") << FakeHttpServer::Response{200, "<HTML>" + Index};
        QTest::newRow("too short") << FakeHttpServer::Response{200, "France FFVL*x\n"};
    }
    void refusedIndexes()
    {
        QFETCH(FakeHttpServer::Response, answer);
        server->route("/download/sites/Liste_Sites.txt", answer);
        const bool listed = answer.status == 404; // the body counts, not the status
        W_Sites_Web *w = openListed(listed);
        QVERIFY(w);
        QCOMPARE(w->Lsb_Down()->topLevelItemCount(), listed ? 3 : 0);
        // A refused index is said in the window, with the address asked.
        QCOMPARE(!w->Lb_Notice()->isHidden(), !listed);
        if (!listed)
            QCOMPARE(w->Lb_Notice()->text(), QStringLiteral("The list of site files could not be loaded from:\n")
                                                 + server->url(QStringLiteral("/download/sites/Liste_Sites.txt")).toString());
        // The refusal stays in the window's notice and raises no message of its own.
        QVERIFY(f->messages().isEmpty());
    }

    // The window answers the pilot at once; a silent index ends in a word after its wait.
    void silentServerHoldsNothing()
    {
        server->route("/download/sites/Liste_Sites.txt", FakeHttpServer::Response{200, Index, "text/plain", FakeHttpServer::Mode::Silent});
        QElapsedTimer clock;
        clock.start();
        W_Sites_Web *w = open();
        w->show();
        // Opening and showing together must stay well under the wait for the index, which a
        // blocking request would have added here.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(w->Lb_Notice()->text(), QStringLiteral("Loading the list…"));
        QSignalSpy taken(w, &W_Sites_Web::indexTaken);
        QVERIFY(taken.wait(15000));
        // The clock started before the window opened. The lower limit shows that the window really
        // gave the server time to answer, instead of giving up at once.
        QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(taken.first().first().toBool(), false);
        QCOMPARE(w->Lsb_Down()->topLevelItemCount(), 0);
        QVERIFY(w->Lsb_Down()->isHeaderHidden());
        QVERIFY(w->Lb_Notice()->text().startsWith(QStringLiteral("The list of site files could not be loaded from:")));
    }

    // Offline, the window says at once that the lists need a connection, and says it again
    // when the index does not come.
    void offlineSaysTheListsNeedAConnection()
    {
        // The address is read while the server still exists. For the same reason open() cannot
        // serve here: it asks the server for its address.
        const QString unreachable = server->url(QStringLiteral("/")).toString().chopped(1);
        server.reset(); // nothing listens there any more
        f->app().urlSite = unreachable;
        f->app().internetAvailable = false;
        W_Sites_Web *w = W_Sites_Web::instance();
        const QString need = QStringLiteral("The site lists need an internet connection. Check the connection "
                                            "(the box at the top right of the main window) and open this window again.");
        QCOMPARE(w->Lb_Notice()->text(), need);
        QSignalSpy taken(w, &W_Sites_Web::indexTaken);
        QVERIFY(taken.wait(15000));
        // The general text about a list that could not be loaded must not replace this one.
        QCOMPARE(w->Lb_Notice()->text(), need);
        QCOMPARE(w->Lsb_Down()->topLevelItemCount(), 0);
    }

    void downloadsAndImports()
    {
        server->route("/download/sites/Liste_Sites.txt", Index);
        // The file lies in a folder on the server, but is stored locally under its last part only,
        // valais.csv, as the check further down expects.
        server->route("/download/sites/ch/valais.csv", siteLine("VERBIER", "46.1") + siteLine("OVRONNAZ", "46.2"));
        // Has to be empty for the window to enter its own name as origin; the end of this test
        // shows that a name already there is kept.
        f->app().Fen_Origine.clear();
        W_Sites_Web *w = openListed();
        QVERIFY(w);
        QSignalSpy ended(w, &W_Sites_Web::downloadEnded);
        choose(w, 1);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(f->app().Fen_Origine, QStringLiteral("W_Sites_Web"));
        // The end of the download is not the end of the import: the table is read only after the
        // wait window has closed and the jobs are done.
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait2::ifOpen(), 10000);
        QVERIFY(JobRunner::waitForJobs(5000));
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom FROM Site ORDER BY S_Nom")),
                 (QList<QVariantList>{{QStringLiteral("OVRONNAZ")}, {QStringLiteral("VERBIER")}}));
        // The downloaded list went with its import; the window keeps its rows.
        QVERIFY(!QFile::exists(QDir(f->app().Wpath).filePath(QStringLiteral("valais.csv"))));
        QCOMPARE(w->Lsb_Down()->topLevelItemCount(), 3);
        QVERIFY(w->DownloadProgress()->isHidden());

        // An origin already set stays; the row without a file downloads nothing.
        f->app().Fen_Origine = QStringLiteral("W_Site");
        // The count is taken before the choice, so that even a request that fails would show.
        const int asked = server->requests().size();
        choose(w, 2);
        // Here the timeout is the success: 300 ms pass without a download ending.
        QVERIFY(!ended.wait(300));
        QCOMPARE(server->requests().size(), asked);
        QCOMPARE(f->app().Fen_Origine, QStringLiteral("W_Site"));
    }

    void failedDownloadsImportNothing_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("answer");
        QTest::addColumn<bool>("fileKept");
        // The body is a valid site line, so the status alone makes this fail, unlike for the
        // index, and no file is left behind. The HTML page arrives with status 200, so its file is
        // written and stays although its content is refused.
        QTest::newRow("not found") << FakeHttpServer::Response{404, siteLine("A", "45")} << false;
        QTest::newRow("html page") << FakeHttpServer::Response{200, "<html><body>gone</body></html>"} << true;
    }
    void failedDownloadsImportNothing()
    {
        QFETCH(FakeHttpServer::Response, answer);
        QFETCH(bool, fileKept);
        server->route("/download/sites/Liste_Sites.txt", Index);
        server->route("/download/sites/alpes.csv", answer);
        f->app().Fen_Origine.clear();
        W_Sites_Web *w = openListed();
        QVERIFY(w);
        QSignalSpy ended(w, &W_Sites_Web::downloadEnded);
        choose(w, 0);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toBool(), false);
        // Exactly one message, where a refused index gives none.
        QCOMPARE(f->messages(), QStringList{QStringLiteral("The site list could not be downloaded")});
        QVERIFY(w->DownloadProgress()->isHidden());
        QVERIFY(!W_Wait2::ifOpen());
        // A failed download must not leave the window's name as origin.
        QVERIFY(f->app().Fen_Origine.isEmpty());
        QCOMPARE(QFile::exists(QDir(f->app().Wpath).filePath(QStringLiteral("alpes.csv"))), fileKept);
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 0);
    }
};


// Creates a full application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSiteListDownload)
#include "test_site_list_download.moc"
