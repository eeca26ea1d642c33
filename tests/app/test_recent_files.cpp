/*
 * Checks the two recent-file sub-menus: adding a path replaces the one entry there, and acting on
 * that entry opens the file or refuses with a message. A track goes to the reader registered for
 * its extension and then to a wait window; an airspace file goes to the callback set by
 * setAirspaceFileOpener(). The menu bar, the readers and that callback are shared by the whole
 * program, so RecentFixture clears the readers before and after each test that uses it, and a test
 * that sets the callback takes it away again.
 */
#include "StartupWindows.h"

#include "app/MenuBar1.h"
#include "app/RecentFiles.h"
#include "jobs/CompletionSteps.h"
#include "jobs/TrackReaders.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {
// Does no work, so a test can look at what starting a job sets up without a track being processed.
class NothingJob : public Job
{
protected:
    void Event_Run() override {}
};

// The paths of the entries under a recent-file item.
QStringList entries(const QString &item)
{
    // An action of neither known type is listed with a leading "?", so a stray entry makes the
    // comparison fail instead of being passed over.
    QStringList out;
    for (QAction *a : MenuBar1::instance().menu(item)->actions()) {
        if (auto *t = qobject_cast<OpenRecentMenuTrace *>(a))
            out << t->path();
        else if (auto *o = qobject_cast<OpenRecentMenuOA *>(a))
            out << o->path();
        else
            out << QStringLiteral("?") + a->text();
    }
    return out;
}

OpenRecentMenuTrace *trackEntry()
{
    // Null when the sub-menu is empty, because value(0) of an empty list is a null pointer;
    // callers add a path first.
    return qobject_cast<OpenRecentMenuTrace *>(MenuBar1::instance().menu("LastOpenTrack")->actions().value(0));
}

// The English texts, with a main window holding the shared menus.
struct RecentFixture : StartupWindows
{
    RecentFixture()
    {
        t.app.Ini_Langues();
        t.app.Lang = 1;
        W_Main::instance();
        clearTrackReaders();
    }
    // A reader may hold a reference to a local of its test, as the one with `calls` does, so none
    // may stay for the next test.
    ~RecentFixture() { clearTrackReaders(); }
};
} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void eachMenuHoldsTheLastPathOnly()
    {
        RecentFixture f;
        MenuBar1 &bar = MenuBar1::instance();
        QVERIFY(!bar.LastOpenTrack()->isEnabled());
        Ajoute_Recent_Trace("/tracks/a.igc");
        Ajoute_Recent_Trace("/tracks/b & c.igc");
        // The same path again must leave one entry, not two.
        Ajoute_Recent_Trace("/tracks/b & c.igc");
        Ajoute_Recent_OA("/air/fr.txt");
        Ajoute_Recent_OA("/air/ch.txt");
        QCOMPARE(entries("LastOpenTrack"), QStringList{"/tracks/b & c.igc"});
        QCOMPARE(entries("LastOpenOA"), QStringList{"/air/ch.txt"});
        // Qt takes a single "&" in an action's text as the mark of a shortcut letter, so the text
        // doubles it, while path() and recentTrack keep the path unchanged.
        QCOMPARE(trackEntry()->text(), QStringLiteral("/tracks/b && c.igc")); // shown with its "&"
        QCOMPARE(f.t.app.recentTrack, QStringLiteral("/tracks/b & c.igc"));
    }

    void startUpPutsTheStoredPathsInTheMenus()
    {
        StartupWindows s;
        const QString work = s.t.home.path("Documents/Vantil");
        QVERIFY(QDir().mkpath(work));
        QStringList lines(35);
        lines[0] = work;
        lines[5] = "1";
        lines[33] = "/gone/track.igc";
        lines[34] = "   ";
        writeFile(s.t.app.paths.settingsFile(), lines.join('\n').toUtf8());
        s.open();
        QCOMPARE(entries("LastOpenTrack"), QStringList{"/gone/track.igc"}); // kept though the file is gone
        QVERIFY(entries("LastOpenOA").isEmpty());
    }

    void trackEntryThatCannotBeReadIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");

        QTest::newRow("deleted file") << "flight.igc" << false;
        // The extension is one that has a reader, so being a folder is the only reason to refuse
        // it.
        QTest::newRow("a folder") << "folder.igc" << false;
        QTest::newRow("other extension") << "flight.kml" << true;
        QTest::newRow("no extension") << "flight" << true;
        // Shares its name with the first row; `create` tells them apart, and this is the only row
        // for which the test registers no reader.
        QTest::newRow("no reader registered") << "flight.igc" << true;
    }

    void trackEntryThatCannotBeReadIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);

        RecentFixture f;
        const QString path = f.t.home.path("tracks/" + name);
        if (create)
            writeFile(path, "B1305224551234N00612345EA0123401234\n");
        if (name.startsWith("folder"))
            QVERIFY(QDir().mkpath(path));
        if (name != u"flight.igc" || !create) {
            // Every reader is there, so only the file itself can be the reason.
            registerTrackReader("IGC", [](const QString &, const QString &) { return std::make_unique<NothingJob>(); });
            registerTrackReader("GPX", [](const QString &, const QString &) { return std::make_unique<NothingJob>(); });
        }
        Ajoute_Recent_Trace(path);
        f.t.app.Thread_Fin = true;
        // Event_Action() returns true for a refusal as well, so the outcome is read from the
        // message, the missing wait window and the untouched Thread_Fin.
        QVERIFY(trackEntry()->Event_Action());
        QCOMPARE(f.t.dialogs->messages(), QStringList{f.t.app.T(681)});
        QVERIFY(!W_Wait2::ifOpen());
        QVERIFY(f.t.app.Thread_Fin);
        QCOMPARE(entries("LastOpenTrack"), QStringList{path});
    }

    void trackEntryStartsTheReaderOfItsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");

        QTest::newRow("igc") << "a.igc" << "IGC";
        QTest::newRow("IGC") << "b.IGC" << "IGC";
        QTest::newRow("Gpx") << "c.Gpx" << "GPX";
        QTest::newRow("gPX") << "d.gPX" << "GPX";
    }

    void trackEntryStartsTheReaderOfItsKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);

        RecentFixture f;
        const QString path = f.t.home.path(name);
        // The "é" shows that the reader gets text decoded as UTF-8, not raw bytes.
        const QByteArray content = "HFDTE140715\nB1305224551234N00612345EA0123401234\nLPilote é\n";
        writeFile(path, content);
        QStringList calls;
        // Both readers are there and each notes its own kind, so a wrong choice shows: "c.Gpx"
        // must give one call starting with "GPX|". `k` is captured by value because it ends with
        // each turn of the loop.
        for (const QString k : {"IGC", "GPX"})
            registerTrackReader(k, [&calls, k](const QString &text, const QString &file) {
                calls << k + u'|' + text + u'|' + file;
                return std::make_unique<NothingJob>();
            });
        Ajoute_Recent_Trace(path);
        QVERIFY(trackEntry()->Event_Action());
        QCOMPARE(calls, QStringList{kind + u'|' + QString::fromUtf8(content) + u'|' + path});
        W_Wait2 *wait = W_Wait2::ifOpen();
        QVERIFY(wait);
        QCOMPARE(wait->Operation, QStringLiteral("Trace_Ordi"));
        QCOMPARE(wait->lbTitle()->text(), f.t.app.T(211));
        QCOMPARE(wait->Timer1()->interval(), 500);
        QVERIFY(JobRunner::waitForJobs(5000));
        QVERIFY(f.t.dialogs->calls.isEmpty());
        wait->closeWindow();
    }

    void airspaceEntryOpensItsFileWhenThere()
    {
        RecentFixture f;
        QStringList opened;
        setAirspaceFileOpener([&](const QString &file) { opened << file; });
        const QString path = f.t.home.path("air/fr.txt");
        Ajoute_Recent_OA(path);
        auto *entry = qobject_cast<OpenRecentMenuOA *>(MenuBar1::instance().menu("LastOpenOA")->actions().value(0));
        QVERIFY(entry);
        QVERIFY(entry->Event_Action());
        QCOMPARE(f.t.dialogs->messages(), QStringList{f.t.app.T(681)});
        QVERIFY(opened.isEmpty());

        // The entry made while the file was missing now works, so the file is looked for at each
        // use and not when the entry is added.
        writeFile(path, "AC R\n");
        entry->trigger();
        QCOMPARE(opened, QStringList{path});
        QCOMPARE(entries("LastOpenOA"), QStringList{path});
        // The callback refers to the local list `opened`, so it must go before the list does.
        setAirspaceFileOpener({});
    }
    // Last: the step it registers stays for the rest of the program.
    void entriesAreLiveOnlyWithTheirOpener()
    {
        RecentFixture f;
        MenuBar1 &bar = MenuBar1::instance();
        Ajoute_Recent_Trace("/tracks/a.igc");
        Ajoute_Recent_OA("/air/fr.txt");
        // An entry whose opener is missing cannot do its work: it and its sub-menu are off.
        QVERIFY(!trackEntry()->isEnabled());
        QVERIFY(!bar.LastOpenTrack()->isEnabled());
        QVERIFY(!bar.LastOpenOA()->isEnabled());
        for (const QString k : {"IGC", "GPX"})
            registerTrackReader(k, [](const QString &, const QString &) { return std::make_unique<NothingJob>(); });
        refreshRecentEntries();
        QVERIFY(!bar.LastOpenTrack()->isEnabled()); // the step that shows the track is still missing
        // A track entry needs its reader and also a step under the name that the wait window
        // carries as its Operation.
        CompletionSteps::add(QStringLiteral("Trace_Ordi"), [](WaitWindow &) {}, {true});
        setAirspaceFileOpener([](const QString &) {});
        refreshRecentEntries();
        QVERIFY(trackEntry()->isEnabled());
        QVERIFY(bar.LastOpenTrack()->isEnabled());
        QVERIFY(bar.LastOpenOA()->isEnabled());
        setAirspaceFileOpener({});
        // There is no refreshRecentEntries() before this check: taking the callback away must
        // switch the sub-menu off by itself.
        QVERIFY(!bar.LastOpenOA()->isEnabled());
    }
};

QTEST_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
