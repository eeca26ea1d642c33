/*
 * Runs the import window on folders of tracks written below the fixture's home. Ini_Folder3()
 * lists CurrFolder with a tick per row, pb_Maj_Action() asks and then imports the ticked rows in a
 * job, and pb_Clean_Action() asks and then removes the files of the unticked ones. Questions are
 * answered from a list that must be filled before the action is called. As the import runs on
 * after the call returns, tests wait for the waiting window to go and the end message to come
 * before they read the logbook.
 */
#include "ImportTracks.h"

#include "flight/FlightImport.h"
#include "flight/FlightSteps.h"
#include "flight/MainListHooks.h"
#include "flight/TrackFiles.h"
#include "flight/W_Import.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookFixture.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QtTest>

class TestImportWindow : public QObject
{
    Q_OBJECT

    QString folder;

    QString in(const QString &name) const { return QDir(folder).filePath(name); }

    // Reads one column from top to bottom, so the result also shows the order of the rows. It goes
    // through instance(), so it reads the same window as the test.
    QStringList column(int c) const
    {
        QStringList out;
        QTableWidget *list = W_Import::instance()->Lsb_igc();
        for (int row = 0; row < list->rowCount(); ++row)
            out.append(list->item(row, c)->text());
        return out;
    }

    // The check box of a row sits on its date cell, not in a column of its own.
    QList<bool> ticks() const
    {
        QList<bool> out;
        QTableWidget *list = W_Import::instance()->Lsb_igc();
        for (int row = 0; row < list->rowCount(); ++row)
            out.append(list->item(row, W_Import::DateColumn)->checkState() == Qt::Checked);
        return out;
    }

private slots:
    // Once for the whole run, ahead of the first import, and not in init(), which runs before each
    // test.
    void initTestCase() { registerFlightSteps(); }

    void init()
    {
        f = std::make_unique<LogbookFixture>();
        f->app().Ini_Langues();
        f->app().Lang = 1;
        // The trash is found from the home folder, so the redirection keeps cleaned files below
        // the fixture's home, where a test looks for them.
        f->t.home.redirectProcessHome();
        QDir().mkpath(f->t.home.path(QStringLiteral(".local/share")));
        folder = f->t.home.path(QStringLiteral("tracks"));
        QDir().mkpath(folder);
        years = 0;
        mainListHooks().yearsChanged = [this] { ++years; };
    }
    void cleanup()
    {
        // The order matters: first the window, then the wait for jobs still running, and only then
        // the hooks and the logbook, which such a job could still use.
        if (W_Import *w = W_Import::ifOpen())
            delete w;
        QVERIFY(JobRunner::waitForJobs(5000));
        mainListHooks() = {};
        f.reset();
    }

    void importsARealFolderOnceAndReports()
    {
        // The real flights, a copy of one, a GPX track, one without times, a broken file and a
        // link back up.
        QDir data(testDataPath(QStringLiteral("igc")));
        // A set, because flights with the same take-off count once in the logbook: its size is the
        // number of rows the import must leave.
        QSet<QString> expectedDates;
        for (const QString &name : data.entryList({QStringLiteral("*.igc")}, QDir::Files)) {
            QVERIFY(QFile::copy(data.filePath(name), in(name)));
            if (const auto t = Decodage_Complet(in(name), {}))
                expectedDates.insert(t->Date_Vol_SQL);
        }
        // Keeps the test from passing on an empty or missing data folder, where the later counts
        // would agree without proving anything.
        QVERIFY(expectedDates.size() >= 10);
        QDir().mkpath(in(QStringLiteral("copies")));
        // Same content under another name and in a subfolder: it must be listed, then recognised
        // by its take-off and not stored again.
        QVERIFY(QFile::copy(data.filePath(QStringLiteral("tri.igc")), in(QStringLiteral("copies/tri again.igc"))));
        writeFile(in(QStringLiteral("track.gpx")), gpxTrack(30, QStringLiteral("2015-07-20")));
        expectedDates.insert(Decodage_Complet(in(QStringLiteral("track.gpx")), {})->Date_Vol_SQL);
        // The points stay and the times go, so the file can be read but gives no date.
        writeFile(in(QStringLiteral("no times.gpx")),
                  QString::fromLatin1(gpxTrack(30)).remove(QRegularExpression(QStringLiteral("<time>[^<]*</time>"))).toLatin1());
        const QByteArray broken = QByteArray("AXXX\r\nHFDTE140715\r\n") + QByteArray(400, '~');
        writeFile(in(QStringLiteral("broken.igc")), broken);
        // The link points at the folder that holds it; a listing that followed it would find the
        // same files again and again.
        QVERIFY(QFile::link(folder, in(QStringLiteral("copies/back up"))));

        W_Import *w = W_Import::instance();
        w->CurrFolder = folder;
        w->Ini_Folder3();
        const int listed = w->Lsb_igc()->rowCount();
        QCOMPARE(listed, expectedDates.size() + 1); // the copy is listed too, the link not followed
        QVERIFY(!column(W_Import::PathColumn).contains(in(QStringLiteral("broken.igc"))));
        // Nothing is stored yet, so each row starts ticked.
        QVERIFY(!ticks().contains(false));

        f->t.dialogs->yesNoAnswers = {true};
        w->pb_Maj_Action();
        QCOMPARE(f->t.dialogs->calls.at(0).message, QStringLiteral("%1 flights to be inserted ?").arg(listed));
        // Two messages are expected, the question and the end message. Waiting for both conditions
        // avoids reading the tables while the job still writes.
        QTRY_VERIFY_WITH_TIMEOUT(W_Wait::ifOpen() == nullptr && f->messages().size() == 2, 30000);

        QCOMPARE(f->rows(QStringLiteral("SELECT V_Date FROM Vol")).size(), expectedDates.size());
        // Together with the plain count above, this shows that no take-off was stored twice.
        QCOMPARE(f->rows(QStringLiteral("SELECT DISTINCT V_Date FROM Vol")).size(), expectedDates.size());
        const ImportSummary s = lastImportSummary();
        QCOMPARE(s.inserted, expectedDates.size());
        // One, for the copy: listed is one more than the number of different dates.
        QCOMPARE(s.alreadyStored, listed - expectedDates.size());
        QCOMPARE(s.unreadable, 1); // the broken file, which the listing found and the message names
        QCOMPARE(s.undated, 1);    // never listed, still told
        QCOMPARE(f->messages().at(1), importEndMessage(s));
        QVERIFY(f->messages().at(1).contains(QStringLiteral("Unable to read the track : 1\n    broken.igc\n")));
        QVERIFY(f->messages().at(1).startsWith(QStringLiteral("Updating logbbok completed\n\nIGC File imported : ")));
        QVERIFY(f->messages().at(1).contains(QStringLiteral("GPX tracks without times, which cannot be dated and were not stored : 1")));
        // The year list is refreshed once for the whole import, not once per flight.
        QCOMPARE(years, 1);
        QVERIFY(!JobRunner::running());

        // The list is rebuilt against the logbook; importing every row again stores nothing.
        QCOMPARE(W_Import::ifOpen(), w);
        QCOMPARE(w->Lsb_igc()->rowCount(), listed);
        QVERIFY(ticks().count(true) < listed);
        // Ticking the known flights again takes away the help of the list, so the import itself
        // has to turn the duplicates down.
        for (int row = 0; row < listed; ++row)
            w->Lsb_igc()->item(row, W_Import::DateColumn)->setCheckState(Qt::Checked);
        f->t.dialogs->yesNoAnswers = {true};
        w->pb_Maj_Action();
        // Messages add up over the test: two from the first import and two from this one.
        QTRY_VERIFY_WITH_TIMEOUT(W_Wait::ifOpen() == nullptr && f->messages().size() == 4, 30000);
        QCOMPARE(lastImportSummary().inserted, 0);
        QCOMPARE(lastImportSummary().alreadyStored, listed);
        QCOMPARE(f->rows(QStringLiteral("SELECT V_Date FROM Vol")).size(), expectedDates.size());
        // The unreadable file must still hold the same bytes after two imports.
        QFile file(in(QStringLiteral("broken.igc")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), broken);
    }

    void refusedConfirmationChangesNothing()
    {
        writeFile(in(QStringLiteral("a.igc")), flightAt(9));
        W_Import *w = W_Import::instance();
        w->CurrFolder = folder;
        w->Ini_Folder3();
        // With no row ticked the question still comes, with a count of 0, and the refusal ends the
        // action.
        w->pb_Unselect_Action();
        f->t.dialogs->yesNoAnswers = {false};
        w->pb_Maj_Action();
        QCOMPARE(f->messages(), QStringList{QStringLiteral("0 flights to be inserted ?")});
        QCOMPARE(W_Wait::ifOpen(), nullptr);
        QVERIFY(f->rows(QStringLiteral("SELECT * FROM Vol")).isEmpty());
    }

    void cleanAsksThenRemovesOnlyUntickedFiles()
    {
        writeFile(in(QStringLiteral("a.igc")), flightAt(9));
        writeFile(in(QStringLiteral("sub/b.igc")), flightAt(10));
        writeFile(in(QStringLiteral("c.igc")), flightAt(11));
        W_Import *w = W_Import::instance();
        w->CurrFolder = folder;
        w->Ini_Folder3();
        QCOMPARE(w->Lsb_igc()->rowCount(), 3);
        // The files of the folder come before those of its subfolder, so rows 0 and 2 are a.igc
        // and b.igc, the two unticked next.
        QCOMPARE(column(W_Import::NameColumn), (QStringList{"a.igc", "c.igc", "b.igc"}));
        w->Lsb_igc()->item(0, W_Import::DateColumn)->setCheckState(Qt::Unchecked);
        w->Lsb_igc()->item(2, W_Import::DateColumn)->setCheckState(Qt::Unchecked);

        // The answers are used in order: the first cleaning is refused, the second accepted.
        f->t.dialogs->yesNoAnswers = {false, true};
        w->pb_Clean_Action();
        QCOMPARE(w->Lsb_igc()->rowCount(), 3); // refused: every file stays
        QVERIFY(QFileInfo::exists(in(QStringLiteral("a.igc"))));
        w->pb_Clean_Action();
        // The number in the question is that of the unticked files, 2, not of the files listed.
        QCOMPARE(f->t.dialogs->calls.at(1).message,
                 QStringLiteral("Clean folder : 2\n%1 ?").arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(column(W_Import::NameColumn), QStringList{QStringLiteral("c.igc")});
        QVERIFY(!QFileInfo::exists(in(QStringLiteral("a.igc"))));
        QVERIFY(!QFileInfo::exists(in(QStringLiteral("sub/b.igc"))));
        // The file is moved to the trash and not erased, so a cleaning can still be undone by
        // hand.
        QVERIFY(QFileInfo::exists(f->t.home.path(QStringLiteral(".local/share/Trash/files/a.igc"))));
        QCOMPARE(f->messages().size(), 2); // the two questions, no failure
    }

    void dateColumnSortsByTakeOffWhateverTheDateForm()
    {
        // Set before the list is filled, so the dates are written day first.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // 2015-07-14 (synthetic) against a day that a day-first text would put later.
        writeFile(in(QStringLiteral("a.igc")), flightAt(9));
        QByteArray other = flightAt(8);
        // The header holds day, month and year: 14 July becomes 2 August. As text "02/08/2015"
        // comes before "14/07/2015", and this flight's hour, 8 against 9, is earlier too, so only
        // a sort by the full date keeps a.igc first.
        other.replace("HFDTE140715", "HFDTE020815");
        writeFile(in(QStringLiteral("b.igc")), other);
        W_Import *w = W_Import::instance();
        w->CurrFolder = folder;
        w->Ini_Folder3();
        QCOMPARE(column(W_Import::NameColumn), (QStringList{"a.igc", "b.igc"}));
        // Emitting the signal stands in for a click on the header. The first one sorts upwards,
        // the second turns the order round.
        emit w->Lsb_igc()->horizontalHeader()->sectionClicked(W_Import::DateColumn);
        QCOMPARE(column(W_Import::NameColumn), (QStringList{"a.igc", "b.igc"}));
        emit w->Lsb_igc()->horizontalHeader()->sectionClicked(W_Import::DateColumn);
        QCOMPARE(column(W_Import::NameColumn), (QStringList{"b.igc", "a.igc"}));
        // The default locale belongs to the whole process, so it is set back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

private:
    std::unique_ptr<LogbookFixture> f;
    int years = 0;
};

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
