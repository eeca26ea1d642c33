// A first import as a pilot does it: from a fresh home with an empty logbook, the main window's
// import button, a folder of real flights chosen in the import window, the import confirmed; the
// main window then lists the flights by year. Run under a display (xvfb-run, QT_QPA_PLATFORM=xcb)
// with VANTIL_SCREENSHOT=<file.png> to keep screenshots of both windows after the import, and of
// the main window listing all years.
#include "app/StartupWindows.h"

#include "shell/CompletionRegistration.h"
#include "flight/FlightImport.h"
#include "flight/TrackFiles.h"
#include "flight/W_Import.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QtTest>

#include <QComboBox>
#include <QSet>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include <map>

namespace {
// Saves what the screen shows of `w` next to the file VANTIL_SCREENSHOT names, `suffix` before
// its extension.
void keepScreenshot(QWidget *w, const QString &suffix)
{
    const QString shot = qEnvironmentVariable("VANTIL_SCREENSHOT");
    if (shot.isEmpty())
        return;
    const QFileInfo info(shot);
    const QString path = info.path() + u'/' + info.completeBaseName() + suffix + u'.' + info.suffix();
    QTest::qWait(500);
    QVERIFY(w->screen()->grabWindow(w->winId()).save(path));
}
} // namespace

class TestImportFromMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerCompletionSteps(); }

    void importedFlightsAreListedByYear()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        StartupWindows s;
        App &a = s.t.app;
        s.t.home.redirectProcessHome();
        QDir().mkpath(s.t.home.path(QStringLiteral(".local/share")));

        // A work folder with an empty logbook and its empty import folder, as a first run leaves it.
        const QString work = s.t.home.path(QStringLiteral("Documents/Vantil"));
        QVERIFY(QDir().mkpath(work + QStringLiteral("/Import")));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            QCOMPARE(Ouvre_Carnet(db, work, QStringLiteral("Vantil.db")), 0);
            QVERIFY(Cree_Carnet(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        QStringList lines(35);
        lines[0] = work;
        lines[1] = QStringLiteral("Vantil.db");
        lines[4] = work + QStringLiteral("/Import");
        lines[5] = QStringLiteral("1");
        lines[11] = QStringLiteral("900*681");
        lines[13] = work;
        QFile settings(a.paths.settingsFile());
        QDir().mkpath(QFileInfo(settings).path());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write((lines.join(u'\n') + u'\n').toUtf8());
        settings.close();

        // A folder of copies of the real flights; a flight is one take-off time, whatever files hold it.
        const QString flights = s.t.home.path(QStringLiteral("flights"));
        QDir().mkpath(flights);
        const QDir data(testDataPath(QStringLiteral("igc")));
        std::map<QString, QSet<QString>, std::greater<>> takeOffsByYear;
        int flightCount = 0;
        for (const QString &name : data.entryList({QStringLiteral("*.igc")}, QDir::Files)) {
            const QString copy = flights + u'/' + name;
            QVERIFY(QFile::copy(data.filePath(name), copy));
            if (const auto t = Decodage_Complet(copy, {})) {
                QSet<QString> &year = takeOffsByYear[t->Date_Vol_SQL.left(4)];
                if (!year.contains(t->Date_Vol_SQL)) {
                    year.insert(t->Date_Vol_SQL);
                    ++flightCount;
                }
            }
        }
        QVERIFY(takeOffsByYear.size() >= 2);

        a.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        W_Main *w = s.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->Lst_Vol()->rowCount(), 0);
        QVERIFY(!w->PopupYear()->isVisible());

        // The import button opens the import window on the empty import folder; its folder
        // button lists the chosen folder, every flight ticked.
        QVERIFY(w->Bv_Import()->isEnabled());
        QTest::mouseClick(w->Bv_Import(), Qt::LeftButton);
        W_Import *import = W_Import::ifOpen();
        QVERIFY(import && import->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(import));
        QCOMPARE(import->Lsb_igc()->rowCount(), 0);
        QCOMPARE(import->CurrFolder, work + QStringLiteral("/Import"));
        QTest::mouseClick(import->pb_Select(), Qt::LeftButton); // cancelled: nothing changes
        QCOMPARE(import->CurrFolder, work + QStringLiteral("/Import"));
        s.t.folders->answers = {flights};
        QTest::mouseClick(import->pb_Select(), Qt::LeftButton);
        QCOMPARE(s.t.folders->asked.size(), 2);
        QCOMPARE(s.t.folders->asked.at(1).prompt, a.T(35));
        QCOMPARE(s.t.folders->asked.at(1).button, QStringLiteral("Select"));
        QCOMPARE(s.t.folders->asked.at(1).start, work + QStringLiteral("/Import"));
        QCOMPARE(import->CurrFolder, flights);
        const int listed = import->Lsb_igc()->rowCount();
        QVERIFY(listed >= flightCount);
        QCOMPARE(import->rowPaths(true).size(), listed);

        // Confirmed, the job runs under its wait window and ends with the counts.
        s.t.dialogs->yesNoAnswers = {true};
        QTest::mouseClick(import->pb_Maj(), Qt::LeftButton);
        QCOMPARE(s.t.dialogs->messages().value(0), QStringLiteral("%1 flights to be inserted ?").arg(listed));
        QTRY_VERIFY_WITH_TIMEOUT(W_Wait::ifOpen() == nullptr && s.t.dialogs->calls.size() >= 2, 30000);
        QCOMPARE(lastImportSummary().inserted, flightCount);
        QCOMPARE(s.t.dialogs->messages().at(1), importEndMessage(lastImportSummary()));

        // The main window's pop-up holds each year, newest first and selected, then the row of
        // all years; each year lists its flights.
        QStringList years;
        for (const auto &entry : takeOffsByYear)
            years.append(entry.first);
        QComboBox *popup = w->PopupYear();
        QVERIFY(popup->isVisible());
        QStringList shown;
        for (int i = 0; i < popup->count(); ++i)
            shown.append(popup->itemText(i));
        QCOMPARE(shown, years + QStringList{a.T(177)});
        QCOMPARE(popup->currentIndex(), 0);
        QCOMPARE(w->Lst_Vol()->rowCount(), int(takeOffsByYear.begin()->second.size()));
        QVERIFY(w->Lst_Vol()->isVisible());
        QCOMPARE(w->Id_Vol, w->Lst_Vol()->rowTag(0));
        keepScreenshot(import, QStringLiteral("-import"));
        import->close();
        QTRY_COMPARE(W_Import::ifOpen(), nullptr);
        keepScreenshot(w, QString());
        for (int i = 1; i < int(years.size()); ++i) {
            popup->setCurrentIndex(i);
            QCOMPARE(w->Lst_Vol()->rowCount(), int(takeOffsByYear.at(years.at(i)).size()));
        }
        popup->setCurrentIndex(int(years.size()));
        QCOMPARE(w->Lst_Vol()->rowCount(), flightCount);
        keepScreenshot(w, QStringLiteral("-all"));

        // Importing the folder again, every row ticked by hand, adds nothing. (The listing may
        // still tick a stored flight whose first fix lies far from its take-off.)
        QTest::mouseClick(w->Bv_Import(), Qt::LeftButton);
        import = W_Import::ifOpen();
        QVERIFY(import);
        s.t.folders->answers = {flights};
        QTest::mouseClick(import->pb_Select(), Qt::LeftButton);
        QCOMPARE(import->Lsb_igc()->rowCount(), listed);
        QVERIFY(import->rowPaths(true).size() < listed);
        for (int row = 0; row < listed; ++row)
            import->Lsb_igc()->item(row, W_Import::DateColumn)->setCheckState(Qt::Checked);
        s.t.dialogs->calls.clear();
        s.t.dialogs->yesNoAnswers = {true};
        QTest::mouseClick(import->pb_Maj(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(W_Wait::ifOpen() == nullptr && s.t.dialogs->calls.size() >= 2, 30000);
        QCOMPARE(lastImportSummary().inserted, 0);
        QCOMPARE(lastImportSummary().alreadyStored, listed);
        QCOMPARE(s.t.dialogs->messages().at(1), importEndMessage(lastImportSummary()));
        QCOMPARE(popup->count(), int(years.size()) + 1);
        QCOMPARE(popup->currentIndex(), 0);
        QCOMPARE(w->Lst_Vol()->rowCount(), int(takeOffsByYear.begin()->second.size()));
        delete W_Import::ifOpen();
    }
};

QTEST_MAIN(TestImportFromMain)
#include "test_import_from_main.moc"
