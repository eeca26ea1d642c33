/*
 * Checks the life of the application object, its starting values, the bounds of its tables and
 * what it releases when it goes. While one App exists a second cannot be built, so each test keeps
 * its own in a local scope that ends before the next test begins. Most tests use a bare App; the
 * last takes TestApp, whose paths lie under a temporary home.
 */
#include "app/App.h"
#include "support/TestApp.h"

#include <QtTest>

#include <stdexcept>
#include <type_traits>

class TestAppObject : public QObject
{
    Q_OBJECT

private slots:
    void accessorHasNoObjectBeforeCreationAndTheSameAfter()
    {
        QVERIFY(App::instance() == nullptr);
        QVERIFY_THROWS_EXCEPTION(MissingObject, app());
        {
            App a;
            QCOMPARE(App::instance(), &a);
            QCOMPARE(&app(), &a);
            QCOMPARE(&app(), &app());
            // The failed construction must leave the first object's registration to end normally:
            // the accessor is null again only after the block closes.
            QVERIFY_THROWS_EXCEPTION(std::logic_error, App());
        }
        QVERIFY(App::instance() == nullptr);
    }

    void newObjectHoldsTheInitialValues()
    {
        App a;
        QCOMPARE(a.GMT_Plus, 1);
        QCOMPARE(a.GMT_CEST, true);
        QCOMPARE(a.Seuil_Aberrants, 30);
        QCOMPARE(a.Integration, 20);
        QCOMPARE(a.Lang, 0);
        QCOMPARE(a.Main_Width, 0);
        QCOMPARE(a.Main_Height, 0);
        QCOMPARE(a.SerialIdx, 0);
        QCOMPARE(a.Default_Map, 0);
        QCOMPARE(a.Thread_Fin.load(), false);
        QVERIFY(a.GPS_List.isEmpty());
        QVERIFY(a.League_List.isEmpty());
        QVERIFY(a.Tb_Voiles.isEmpty());
        QVERIFY(a.Images_Tb.empty());
        QVERIFY(!a.Thread_Trace && !a.Thread_Kml && !a.Thread_Rever && !a.Thread_Sky);
        QVERIFY(a.Wpath.isEmpty() && a.WpathDb.isEmpty() && a.db_Name.isEmpty());
        QVERIFY(!a.db.isValid());
        QVERIFY(a.MailKey.isEmpty()); // no key is built in
        QVERIFY(a.MajorVersion >= 1);
        // Checked at compile time, so a change of the flag's type stops the build.
        static_assert(std::is_same_v<decltype(a.Thread_Fin), std::atomic<bool>>);
    }

    void openEventSetsTheMainWindowSize()
    {
        App a;
        a.Event_Open();
        QCOMPARE(a.Main_Width, 900);
        QCOMPARE(a.Main_Height, 681);
    }

    void tablesKeepTheirBounds()
    {
        App a;
        // Row 700 and column 3 are the last valid indices, which makes 701 rows of 4 columns; 701,
        // 4 and -1 are the nearest values outside. LangRef returns a reference, so the assignment
        // below writes into the table itself.
        QCOMPARE(a.LangRef(700, 3), QString());
        QCOMPARE(a.LangRef(0, 0), QString());
        a.LangRef(700, 3) = QStringLiteral("x");
        QCOMPARE(a.LangRef(700, 3), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.LangRef(701, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.LangRef(0, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.LangRef(-1, 0));
        QCOMPARE(a.HelpRef(15, 3), QString());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.HelpRef(16, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.HelpRef(0, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.T(701));
    }

    void logbookConnectionIsReleasedWithTheObject()
    {
        {
            App a;
            // Qt keeps named connections in a global list, and destroying a handle does not take
            // the name off it. The check after the block therefore passes only if the object's
            // destruction removes the connection.
            a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("logbook")));
    }

    void testSeamsLandInTheTemporaryHome()
    {
        TestApp t;
        QVERIFY(t.app.paths.preferences.startsWith(t.home.root()));
        QVERIFY(QFileInfo(t.app.paths.documents).isDir());
        QCOMPARE(t.app.paths.settingsFile(), t.home.path(QStringLiteral("Preferences/Vantil.prf")));
    }
};

QTEST_GUILESS_MAIN(TestAppObject)
#include "test_app_object.moc"
