/*
 * Drives the flight sheet and the manual flight window through their real widgets, against a
 * logbook made afresh for each test. A test opens a window through instance(), fills it by setText
 * or by key clicks, presses a button, waits until ifOpen() gives null, and then reads the Vol
 * table to see what was stored. The two ways of filling differ: key clicks go through the limits
 * on typing, setText does not meet the length limit. The main list is replaced by hooks that count
 * year changes and record list rebuilds. Windows left open are deleted before the logbook they
 * work on.
 */
#include "flight/MainListHooks.h"
#include "flight/W_Vol.h"
#include "flight/W_VolManu.h"
#include "logbook/LogbookFixture.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

class TestFlightWindows : public QObject
{
    Q_OBJECT

    // Fills the manual sheet with a complete flight.
    static void type(W_VolManu *w)
    {
        // setText replaces the whole content, so a test may call type() first and then overwrite
        // single fields. The values make a take-off at 13:05 and a duration of 1 h 30.
        w->tx_Deco_H()->setText(QStringLiteral("13"));
        w->tx_Deco_Mn()->setText(QStringLiteral("5"));
        w->tx_D_H()->setText(QStringLiteral("1"));
        w->tx_D_Mn()->setText(QStringLiteral("30"));
        w->tx_Nom()->setText(QStringLiteral("planfait"));
    }

    // Opens the sheet for a new flight with the date picker replaced by a fixed answer; nullopt
    // stands for a picker closed without a date. The replacement is in place before
    // Ini_VolManu(1), so filling the sheet cannot wait on a real dialog.
    W_VolManu *newFlight(std::optional<QDate> picked)
    {
        W_VolManu *w = W_VolManu::instance();
        w->pickDate = [picked](const QDate &) { return picked; };
        w->Ini_VolManu(1);
        return w;
    }

private slots:
    void init()
    {
        // The fixture comes first because the language calls below go through its app().
        f = std::make_unique<LogbookFixture>();
        f->app().Ini_Langues();
        f->app().Lang = 1;
        years = 0;
        mainListHooks().yearsChanged = [this] { ++years; };
        // Keeps the row and the flight id of each rebuild, in call order, so a test can compare
        // both at once.
        mainListHooks().rebuildList = [this](int row, qint64 id) { rebuilt.append({row, int(id)}); };
        rebuilt.clear();
    }
    void cleanup()
    {
        // A check that fails leaves its test at once, with the window still open. Deleting null
        // does nothing, so this also fits tests whose window has closed itself.
        delete W_VolManu::ifOpen();
        delete W_Vol::ifOpen();
        // The hooks capture this test object and change its counters; emptying them keeps one
        // test's hooks from answering in the next.
        mainListHooks() = {};
        f.reset();
    }

    void manualFlightTypedWithACommaStoresANumber()
    {
        W_VolManu *w = newFlight(QDate(2024, 5, 17));
        QVERIFY(w->isVisible());
        QVERIFY(w->isModal());
        QVERIFY(w->lb_DateVol()->text() != QStringLiteral("................."));
        type(w);
        // Typed with a comma here and with a point in the longitude: both forms must end as
        // numbers in the table.
        QTest::keyClicks(w->tx_Lat(), QStringLiteral("45,86"));
        QTest::keyClicks(w->tx_Long(), QStringLiteral("6.5"));
        QTest::keyClicks(w->Tx_Engin(), QStringLiteral("alpha 6"));
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("ALPHA 6"));
        QCOMPARE(w->tx_Nom()->text(), QStringLiteral("PLANFAIT"));
        w->Bt_OK()->click();
        // The window may go only when the event loop runs again, so the check polls instead of
        // looking once.
        QTRY_COMPARE(W_VolManu::ifOpen(), nullptr);
        QCOMPARE(years, 1);
        // typeof() asks SQLite how the value is held. "45,86" kept as text would give "text" here,
        // even in a numeric column, as SQLite cannot turn it into a number.
        const auto rows = f->rows(QStringLiteral("SELECT V_Date, V_LatDeco, typeof(V_LatDeco), V_LongDeco, V_Site, V_Engin FROM Vol"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0), (QVariantList{"2024-05-17 13:05:00", 45.86, "real", 6.5, "PLANFAIT", "ALPHA 6"}));
    }

    // IGC headers carry glider names longer than the 17 characters a pilot may type: such a
    // name, filled in as the window fills it from the logbook, is stored back whole.
    void longGliderNamesStayWholeAndOnlyTypingIsLimited()
    {
        W_VolManu *w = newFlight(QDate(2024, 5, 17));
        type(w);
        // Of these 24 characters the first 17 arrive, up to the "ROA" of the second name.
        QTest::keyClicks(w->Tx_Engin(), QStringLiteral("octagon 190 + roadster 3"));
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("OCTAGON 190 + ROA"));
        // From here the name is filled in and not typed: upper case still applies, the cut at 17
        // does not.
        w->Tx_Engin()->setText(QStringLiteral("Octagon 190 + Roadster 3"));
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("OCTAGON 190 + ROADSTER 3"));
        QTest::keyClicks(w->Tx_Engin(), QStringLiteral("x")); // no longer than it is
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("OCTAGON 190 + ROADSTER 3"));
        QTest::keyClick(w->Tx_Engin(), Qt::Key_Backspace); // shortening is typing too
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("OCTAGON 190 + ROADSTER "));
        // The text has 23 characters after the backspace and this key makes 24 again. So the
        // filled name raises the limit to its own length, and shortening it does not bring the
        // limit back to 17.
        QTest::keyClicks(w->Tx_Engin(), QStringLiteral("3"));
        w->Bt_OK()->click();
        QTRY_COMPARE(W_VolManu::ifOpen(), nullptr);
        QCOMPARE(f->rows(QStringLiteral("SELECT V_Engin FROM Vol")),
                 (QList<QVariantList>{{QStringLiteral("OCTAGON 190 + ROADSTER 3")}}));
    }

    // Each row spoils one thing in an otherwise complete flight; the last column names the widget
    // that must receive the focus after the refusal.
    void impossibleTimesAndCancelledDatesAreRefused_data()
    {
        QTest::addColumn<bool>("datePicked");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("focused");
        QTest::newRow("picker cancelled") << false << "13" << "5" << "Bt_Calendar";
        QTest::newRow("hour 24") << true << "24" << "5" << "tx_Deco_H";
        QTest::newRow("minute 60") << true << "13" << "60" << "tx_Deco_Mn";
    }
    void impossibleTimesAndCancelledDatesAreRefused()
    {
        QFETCH(bool, datePicked);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, focused);
        W_VolManu *w = newFlight(datePicked ? std::optional<QDate>(QDate(2024, 5, 17)) : std::nullopt);
        // QApplication::focusWidget() knows only the focus inside the active window, so without
        // this the focus check below could find null.
        QApplication::setActiveWindow(w);
        type(w);
        // Must follow type(), which would put 13 and 5 back.
        w->tx_Deco_H()->setText(hour);
        w->tx_Deco_Mn()->setText(minute);
        w->Bt_OK()->click();
        // Comparing the whole list also proves that the refusal is told once and that no other
        // message came.
        QCOMPARE(f->messages(), QStringList{QStringLiteral("Fields are not complete")});
        QCOMPARE(W_VolManu::ifOpen(), w);
        // The cast gives the branches of the conditional a common type; a button pointer and a
        // line edit pointer have none of their own.
        QWidget *expected = focused == QLatin1String("Bt_Calendar") ? static_cast<QWidget *>(w->Bt_Calendar())
            : focused == QLatin1String("tx_Deco_H")                 ? w->tx_Deco_H()
                                                                    : w->tx_Deco_Mn();
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QVERIFY(f->rows(QStringLiteral("SELECT * FROM Vol")).isEmpty());
    }

    void coordinateFieldsTakeOnlyNumberKeys()
    {
        W_VolManu *w = newFlight(QDate(2024, 5, 17));
        // Letters, the space and the plus are dropped key by key, but digits, comma, minus and
        // point pass in whatever order. The result "45,-." is no number: the filter looks at keys
        // and not at the finished text.
        QTest::keyClicks(w->tx_Lat(), QStringLiteral("4a5 +,-.x"));
        QCOMPARE(w->tx_Lat()->text(), QStringLiteral("45,-."));
        w->tx_D_H()->setText(QStringLiteral("1"));
        // The x is dropped, the 2 makes "12", and the 3 finds the field full at two characters.
        QTest::keyClicks(w->tx_D_H(), QStringLiteral("x23"));
        QCOMPARE(w->tx_D_H()->text(), QStringLiteral("12"));
    }

    void returnLeadsThroughTheSheet()
    {
        W_VolManu *w = newFlight(QDate(2024, 5, 17));
        QApplication::setActiveWindow(w);
        // The walk starts in the hours of the duration, which is why that field is not in the
        // chain.
        w->tx_D_H()->setFocus();
        const QList<QWidget *> chain = {w->tx_D_Mn(), w->tx_Deco_H(), w->tx_Deco_Mn(), w->tx_Nom(), w->tx_Pays(),
                                        w->tx_Alt(), w->tx_Lat(), w->tx_Long(), w->Tx_Comment()};
        // Each Return goes to whatever holds the focus at that moment, so the next key may be sent
        // only after the focus has arrived; hence the polling check inside the loop.
        for (QWidget *next : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), next);
        }
    }

    void mergeIsUndoneByAnyCloseButOk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("ok") << "ok";
    }
    void mergeIsUndoneByAnyCloseButOk()
    {
        QFETCH(QString, how);
        // The durations add up to 1800 + 2100 = 3900 seconds, the merged duration given to the
        // window below.
        f->exec(QStringLiteral("INSERT INTO Vol (V_ID, V_Date, V_Duree, V_Site, V_Commentaire) VALUES "
                               "(1, '2015-07-14 09:05:37', 1800, 'SITE', 'first'), (2, '2015-07-14 11:00:00', 2100, 'SITE', 'second')"));
        // The merge keeps flight 1 and deletes the other without committing.
        QVERIFY(f->db().transaction());
        // The deletion stays inside the open transaction, so the window decides its fate: a commit
        // on OK, a rollback on the other ways out.
        f->exec(QStringLiteral("DELETE FROM Vol WHERE V_ID = 2"));

        W_VolManu *w = W_VolManu::instance();
        // The flight and the merged values are set before Ini_VolManu(2), which fills the fields
        // from them.
        w->Id_Vol = 1;
        w->Fusion_Duree = 3900;
        w->Fusion_Comment = QStringLiteral("2 flights merged");
        w->Ini_VolManu(2);
        // 3900 seconds are 1 hour (3600) and 5 minutes (300).
        QCOMPARE(w->tx_D_H()->text(), QStringLiteral("1"));
        QCOMPARE(w->tx_D_Mn()->text(), QStringLiteral("5"));
        QCOMPARE(w->Tx_Comment()->toPlainText(), QStringLiteral("2 flights merged"));
        QCOMPARE(w->tx_Deco_H()->text(), QStringLiteral("9"));

        if (how == QLatin1String("cancel"))
            w->Bt_Cancel()->click();
        else if (how == QLatin1String("close"))
            w->close();
        else
            w->Bt_OK()->click();
        QTRY_COMPARE(W_VolManu::ifOpen(), nullptr);

        const auto rows = f->rows(QStringLiteral("SELECT V_ID, V_Date, V_Duree, V_Commentaire FROM Vol ORDER BY V_ID"));
        if (how == QLatin1String("ok")) {
            // The 37 seconds of the stored time are gone because the sheet holds only hours and
            // minutes: 9 and 5 are written back as 09:05:00.
            QCOMPARE(rows, (QList<QVariantList>{{1, "2015-07-14 09:05:00", 3900, "2 flights merged"}}));
            QVERIFY(!f->db().rollback()); // committed: nothing left to undo
            QCOMPARE(f->rows(QStringLiteral("SELECT V_ID FROM Vol")).size(), 1);
        } else {
            // Both flights are back, and flight 1 still has its 37 seconds and its own comment, so
            // nothing from the sheet was written.
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(0), (QVariantList{1, "2015-07-14 09:05:37", 1800, "first"}));
        }
    }

    void siteChoiceFillsTheTakeOffFields()
    {
        W_VolManu *w = newFlight(QDate(2024, 5, 17));
        w->tx_Alt()->setText(QStringLiteral("999"));
        // An empty optional stands for a site list closed without a choice; the fields must then
        // stay as they are.
        w->chooseSite = [] { return std::optional<SiteRecord>(); };
        w->BevelButton2()->click();
        QCOMPARE(w->tx_Alt()->text(), QStringLiteral("999")); // closed without a choice
        // A "%" in the name stays in the name: the fields come as fields.
        w->chooseSite = [] {
            // The altitude is left unset, so the 999 typed earlier must give way to an empty
            // field: a choice replaces the take-off fields together, and no old altitude stays
            // beside a new site.
            SiteRecord r;
            r.name = QStringLiteral("Planfait 100%");
            r.country = QStringLiteral("France");
            r.latitude = QStringLiteral("45.86");
            r.longitude = QStringLiteral("6.25");
            return std::optional<SiteRecord>(r);
        };
        w->BevelButton2()->click();
        QCOMPARE((QStringList{w->tx_Nom()->text(), w->tx_Pays()->text(), w->tx_Lat()->text(), w->tx_Long()->text(),
                              w->tx_Alt()->text()}),
                 (QStringList{"PLANFAIT 100%", "FRANCE", "45.86", "6.25", ""}));
    }

    void sheetSavesIntoTheFlightItWasFilledFor()
    {
        // The first row is stored in lower case with spaces around the glider, to show what the
        // sheet changes on the way through. The second must come out untouched.
        f->exec(QStringLiteral("INSERT INTO Vol (V_ID, V_Date, V_Site, V_Pays, V_Commentaire, V_Engin) VALUES "
                               "(4, '2015-07-14 09:00:00', 'annecy', 'france', 'Line one\nline two', ' wing '), "
                               "(5, '2015-07-15 09:00:00', 'OTHER', 'X', 'other', 'W')"));
        TraceIGC t;
        t.ficIGC = SyntheticFlight().igc();
        t.Decode_IGC(true);
        W_Vol *w = W_Vol::instance();
        w->IniTrace(t, 4);
        // Filling the same window twice must replace the figures and not append them; otherwise
        // the table would have 34 rows instead of 17.
        w->IniTrace(t, 4);
        // This list row comes back in the rebuild hook beside the flight id, as {3, 4}.
        w->pListeIndex = 3;
        QCOMPARE(w->Listbox1()->rowCount(), 17);
        QCOMPARE(w->Listbox1()->columnCount(), 2);
        QCOMPARE(w->Listbox1()->item(0, 0)->text(), QStringLiteral("Pilot Name"));
        QVERIFY(w->Listbox1()->item(0, 0)->font().bold());
        QCOMPARE(w->Tx_Site()->text(), QStringLiteral("ANNECY"));
        QCOMPARE(w->Tx_Comment()->toPlainText(), QStringLiteral("Line one\nline two"));

        // The apostrophe would end a text literal if the value were pasted into the SQL statement.
        w->Tx_Site()->setText(QStringLiteral("l'envers"));
        // Typing stops at 17 characters; a longer name filled in stays whole.
        w->Tx_Engin()->clear();
        QTest::keyClicks(w->Tx_Engin(), QStringLiteral("alpha 6 0123456789abcdef"));
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("ALPHA 6 012345678"));
        w->Tx_Engin()->setText(QStringLiteral("Octagon 190 + Roadster 3"));
        QCOMPARE(w->Tx_Engin()->text(), QStringLiteral("OCTAGON 190 + ROADSTER 3"));
        // The spaces are still in the field here; the stored "ALPHA 6" shows that they are cut on
        // saving.
        w->Tx_Engin()->setText(QStringLiteral("  alpha 6 "));
        w->Bt_OK()->click();
        QTRY_COMPARE(W_Vol::ifOpen(), nullptr);
        QCOMPARE(rebuilt, (QList<QPair<int, int>>{{3, 4}}));
        const auto rows = f->rows(QStringLiteral("SELECT V_ID, V_Site, V_Pays, V_Commentaire, V_Engin FROM Vol ORDER BY V_ID"));
        // The country was never edited, yet "france" is stored as "FRANCE": OK writes back what
        // the sheet shows, in upper case.
        QCOMPARE(rows.at(0), (QVariantList{4, "L'ENVERS", "FRANCE", "Line one\nline two", "ALPHA 6"}));
        QCOMPARE(rows.at(1), (QVariantList{5, "OTHER", "X", "other", "W"}));
    }

    void sheetCancelChangesNothing()
    {
        f->exec(QStringLiteral("INSERT INTO Vol (V_ID, V_Date, V_Site) VALUES (4, '2015-07-14 09:00:00', 'ANNECY')"));
        W_Vol *w = W_Vol::instance();
        // A track that was never decoded is enough here, as this test looks only at the logbook
        // fields.
        w->IniTrace(TraceIGC(), 4);
        w->Tx_Site()->setText(QStringLiteral("ELSEWHERE"));
        w->Bt_Cancel()->click();
        QTRY_COMPARE(W_Vol::ifOpen(), nullptr);
        // Without a save the main list has nothing new to show, so no rebuild may be asked for.
        QVERIFY(rebuilt.isEmpty());
        QCOMPARE(f->rows(QStringLiteral("SELECT V_Site FROM Vol")).at(0).at(0).toString(), QStringLiteral("ANNECY"));
    }

private:
    std::unique_ptr<LogbookFixture> f;
    int years = 0;
    QList<QPair<int, int>> rebuilt;
};

// Builds a full QApplication, which the widgets need.
QTEST_MAIN(TestFlightWindows)
#include "test_flight_windows.moc"
