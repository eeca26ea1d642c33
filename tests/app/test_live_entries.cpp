// Starts the program's own registrations as main does, then goes window by window: every
// enabled button and menu item must do something the user sees (a window, a message that is not
// a failure to read, a web page, a change in the logbook or the window), and what is not built
// yet must be disabled. Each window's entries are a table; a new button or item with no row
// fails, so a subsystem that makes an entry live adds its row here.
#include "StartupWindows.h"

#include "shell/CompletionRegistration.h"
#include "app/MenuBar1.h"
#include "shell/Startup.h"
#include "flight/W_HTMLVisu.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "stats/ChartPicture.h"
#include "support/FakeHttpServer.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include "support/ProgramHome.h"
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace {
// Not built yet: present and disabled.
const char *const Off = "";
// Live, and left untriggered: a picture on a button, or Quit, which ends the program (the
// start-up test closes it).
const char *const Untried = "-";

struct Entry
{
    QString name;
    // Off, Untried, or a text one of the effects must contain.
    const char *expect;
    std::function<void()> prepare = {};
};

QString nameOf(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

QString textOf(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text() + u'|' + e->selectedText();
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->toPlainText() + u'|' + e->textCursor().selectedText();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

QList<QWidget *> openWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            out << w;
    return out;
}

// Everything an entry could change that a user would notice.
struct Snapshot
{
    QList<QPointer<QWidget>> windows;
    QHash<QString, QString> widgets; // "window/child" -> state
    qsizetype dialogCalls = 0, urls = 0, folderAsks = 0;
    QString clipboard;
    QString logbook;
};

QString logbookText()
{
    QString out;
    for (const char *table : {"Vol", "Site"}) {
        QSqlQuery q(app().db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))))
            continue;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'\x1f';
    }
    return out;
}

Snapshot snapshot(const TestApp &t)
{
    Snapshot s;
    for (QWidget *w : openWindows()) {
        s.windows << w;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_"))
                continue;
            const QRect r = child->geometry();
            s.widgets.insert(nameOf(w) + u'/' + child->objectName(),
                             QStringLiteral("%1 %2 %3,%4,%5,%6 %7")
                                 .arg(child->isEnabled())
                                 .arg(child->isVisible())
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(textOf(child)));
        }
    }
    s.dialogCalls = t.dialogs->calls.size();
    s.urls = t.urlOpener->opened.size();
    s.folderAsks = t.folders->asked.size();
    s.clipboard = QGuiApplication::clipboard()->text();
    s.logbook = logbookText();
    return s;
}

// What changed since `before`, as short texts.
QStringList effects(const TestApp &t, const Snapshot &before, const QStringList &modals)
{
    QStringList out;
    for (const QString &m : modals)
        out << QStringLiteral("modal ") + m;
    const QList<QWidget *> now = openWindows();
    for (QWidget *w : now)
        if (!before.windows.contains(w))
            out << QStringLiteral("window ") + nameOf(w);
    for (const QPointer<QWidget> &w : before.windows)
        if (!w || !now.contains(w.data()))
            out << QStringLiteral("closed ") + (w ? nameOf(w) : QStringLiteral("?"));
    for (qsizetype i = before.dialogCalls; i < t.dialogs->calls.size(); ++i)
        out << (t.dialogs->calls[i].kind == RecordingDialogs::Kind::Message ? QStringLiteral("message ")
                                                                            : QStringLiteral("question "))
                   + t.dialogs->calls[i].message;
    for (qsizetype i = before.urls; i < t.urlOpener->opened.size(); ++i)
        out << QStringLiteral("url ") + t.urlOpener->opened[i].toString();
    if (t.folders->asked.size() > before.folderAsks)
        out << QStringLiteral("folder dialog");
    if (QGuiApplication::clipboard()->text() != before.clipboard)
        out << QStringLiteral("clipboard");
    if (logbookText() != before.logbook)
        out << QStringLiteral("logbook");
    // Controls of the windows that stayed, changed in state, place or text.
    const Snapshot after = snapshot(t);
    for (auto it = after.widgets.cbegin(); it != after.widgets.cend(); ++it)
        if (before.widgets.contains(it.key()) && before.widgets.value(it.key()) != it.value())
            out << QStringLiteral("changed ") + it.key().section(u'/', 1);
    out.removeDuplicates();
    return out;
}

// Runs `trigger` and answers any modal window it opens by closing it, as a user would.
QStringList runAndWatch(const TestApp &t, const std::function<void()> &trigger)
{
    const Snapshot before = snapshot(t);
    QStringList modals;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&modals] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modals << nameOf(m);
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    });
    answer.start();
    trigger();
    answer.stop();
    return effects(t, before, modals);
}

void activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Closes what the last entry opened, so that each entry starts from the same windows.
void closeNewWindows(const QList<QWidget *> &keep)
{
    for (QWidget *w : openWindows())
        if (!keep.contains(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A logbook with two real flights of one year, stored by the program's own insertion, and a
// settings file naming it, a recent track and a recent airspace file.
void setUpLogbook(TestApp &t)
{
    setUpProgramHome(t, {QStringLiteral("fai.igc"), QStringLiteral("flat-ffvl-26.37.igc")},
                     {{34, testDataPath(QStringLiteral("igc/fai.igc"))}, {35, testDataPath(QStringLiteral("openair/mini.txt"))}});
}

// The program as main starts it, on a logbook of two flights, with the test's seams (offline).
struct Program : StartupWindows
{
    Program()
    {
        // As StartApplication does, after the seams.
        MenuBar1::instance();
        installApplicationMenuHandlers();
        registerCompletionSteps();
        setUpLogbook(t);
        // After the flights, which a merge keeps only when they lie in the past.
        t.clock->at = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
        server.route("/page", QByteArray("<html><body>page</body></html>"));
        main = open();
        activate(main);
        main->Lst_Vol()->selectOnly(0);
    }
    ~Program()
    {
        delete W_HTMLVisu::ifOpen();
        closeNewWindows({});
    }

    // Checks one entry: its enabling, and what triggering it does.
    void check(const Entry &e, bool enabled, const std::function<void()> &trigger, const QList<QWidget *> &keep)
    {
        const QByteArray where = e.name.toUtf8();
        if (qstrcmp(e.expect, Off) == 0) {
            QVERIFY2(!enabled, where + " is enabled but not built");
            return;
        }
        QVERIFY2(enabled, where + " is disabled");
        if (qstrcmp(e.expect, Untried) == 0)
            return;
        if (e.prepare)
            e.prepare();
        const QStringList done = runAndWatch(t, trigger);
        const QString failure = QStringLiteral("message ") + t.app.T(681);
        QVERIFY2(!done.isEmpty(), where + " does nothing");
        QVERIFY2(!done.contains(failure), where + " fails: " + done.join(u"; ").toUtf8());
        QVERIFY2(done.join(u'\n').contains(QString::fromLatin1(e.expect)),
                 where + " does " + done.join(u"; ").toUtf8() + ", not " + e.expect);
        closeNewWindows(keep);
    }

    // Every push and tool button of the window must have a row; check boxes and radio buttons
    // are choices, not actions. The window is looked up again for each button: closing it may
    // have deleted it.
    void checkButtons(const std::function<QWidget *()> &window, const QList<Entry> &table,
                      const std::function<QList<QWidget *>()> &keep)
    {
        QHash<QString, Entry> rows;
        for (const Entry &e : table)
            rows.insert(e.name, e);
        QStringList names;
        for (QAbstractButton *b : window()->findChildren<QAbstractButton *>()) {
            if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) || qobject_cast<QTabBar *>(b->parent())
                || b->objectName().startsWith(u"qt_") || b->objectName().isEmpty())
                continue;
            QVERIFY2(rows.contains(b->objectName()), qPrintable(b->objectName() + QStringLiteral(" has no row")));
            names << b->objectName();
        }
        for (const QString &name : std::as_const(names)) {
            Entry e = rows.value(name);
            if (e.prepare && qstrcmp(e.expect, Off) != 0 && qstrcmp(e.expect, Untried) != 0)
                e.prepare();
            e.prepare = {};
            QPointer<QAbstractButton> button = window()->findChild<QAbstractButton *>(name);
            QVERIFY(button);
            check(e, button->isEnabled(), [button] { button->click(); }, keep());
        }
        for (const Entry &e : table)
            QVERIFY2(names.contains(e.name), qPrintable(e.name + QStringLiteral(" is gone")));
    }

    // Every item of the menu bar with `front` in front.
    void checkMenus(QWidget *front, const QList<Entry> &table, const QList<QWidget *> &keep)
    {
        MenuBar1 &bar = MenuBar1::instance();
        QHash<QString, Entry> rows;
        for (const Entry &e : table)
            rows.insert(e.name, e);
        for (const QString &name : bar.itemNames()) {
            QAction *item = bar.item(name);
            const bool subMenu = bar.menu(name) != nullptr;
            if (item->isSeparator() || (subMenu && !name.startsWith(u"LastOpen")))
                continue;
            QVERIFY2(rows.contains(name), qPrintable(name + QStringLiteral(" has no row")));
            const Entry &e = rows[name];
            activate(front);
            bar.updateAllEnabled();
            check(e, item->isEnabled(), [item] { item->trigger(); }, keep);
        }
    }

    FakeHttpServer server;
    W_Main *main = nullptr;
};

// The edit items act on the focused field: the main window's comment field.
std::function<void()> inComment(Program &p, const QString &text, bool selected)
{
    return [&p, text, selected] {
        activate(p.main);
        p.main->wPanel()->setCurrentIndex(4);
        QTextEdit *field = p.main->Tx_Edit_Comment();
        field->setPlainText(text);
        field->setFocus();
        QTextCursor c = field->textCursor();
        c.select(selected ? QTextCursor::Document : QTextCursor::WordUnderCursor);
        if (!selected)
            c.clearSelection();
        field->setTextCursor(c);
    };
}

// The menu bar's items that every window shares; the others belong to the main window.
QList<Entry> sharedItems(Program &p, bool mainInFront)
{
    auto only = [mainInFront](const char *effect) { return mainInFront ? effect : Off; };
    // The edit items serve the focused field of any window; they are tried on the main window's.
    auto editing = [mainInFront](const char *effect) { return mainInFront ? effect : Untried; };
    return {
        {"FichierConfiguration", "window W_Pref"},
        {"LastOpenTrack", Untried}, // a sub-menu: its entry reads the stored track into the preview
        {"LastOpenOA", Untried}, // a sub-menu: its entry opens the stored airspace file in the airspace window
        {"FileQuit", Untried},
        {"EditCancel", editing("changed Tx_Edit_Comment"),
         [&p] {
             inComment(p, QString(), false)();
             QTest::keyClicks(p.main->Tx_Edit_Comment(), QStringLiteral("ab"));
         }},
        {"EditCopy", editing("clipboard"), inComment(p, QStringLiteral("Thermik"), true)},
        {"EditCut", editing("changed Tx_Edit_Comment"), inComment(p, QStringLiteral("Thermik"), true)},
        {"EditPaste", editing("changed Tx_Edit_Comment"),
         [&p] {
             QGuiApplication::clipboard()->setText(QStringLiteral("Soaring"));
             inComment(p, QString(), false)();
         }},
        {"EditSelectAll", editing("changed Tx_Edit_Comment"), inComment(p, QStringLiteral("Thermik"), false)},
        {"Aff_Origine", only("changed Lst_Vol"), [&p] { p.main->Fen_Little(); }},
        {"Aff_Netbook", only("changed Lst_Vol"), [&p] { p.main->Fen_Origine(); }},
        {"OutilsMnu_Photos", only("folder dialog")},
        {"EnvoiCarnet", only("message No internet connection")}, // the tests run offline
        {"OutilsMapFinder", only("window W_HTMLFinder")},
        {"CopieCarnet", only("modal QFileDialog")},
        {"ExportCarnetcsv", only("window W_Export")},
        {"OutilsImport", only("modal QFileDialog")},
        {"SitesDownload", only("window W_Sites_Web")},
        {"SitesImportPGE", only("modal QFileDialog")},
        {"SitesImportFichier", only("modal QFileDialog")},
        {"SitesCommunes", Off},
        {"SitesExportSitesFFVL", Off},
        {"SitesReset", Off},
        {"OutilsFlynet", only("message No device detected")}, // no vario is plugged in
        {"Maint_Support", only("modal W_Support")},
        {"Maint_Rep", only("question")},
        {"Maint_SQL", only("window W_SQL")},
        {"Maint_Lang", only("window W_HtmLang"),
         [&p] { p.t.app.translationSheetUrl = p.server.url(QStringLiteral("/page")).toString(); }},
        {"AideIndexgénéral", "url "},
        {"Demarrer", "url "},
        {"Notifications", only("url ")},
        {"About", "modal W_About"},
    };
}
} // namespace

class TestLiveEntries : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowButtons()
    {
        Program p;
        const QList<Entry> table = {
            {"bv_GPS", "window W_ComGPS"},
            {"Bv_Sites", "window W_Site"},
            {"Bv_Stat", "window W_Stat"},
            {"Bv_Import", "window W_Import"},
            {"Bv_Manuel", "window W_VolManu"},
            {"bv_Ordi", "modal QFileDialog"},
            {"Bv_Wayp", "window W_Balises_Full"},
            {"Bv_GMF", "window W_HTMLFinder"},
            {"Bv_Cal", "window W_Cal"},
            {"Bv_OA", "window W_OpenGeo"},
            {"Bv_Img_Find", "modal QFileDialog"},
            {"Bv_Img_Del", "question"},
            {"Bv_Photo", "window W_ImgSelect"},
            {"bt_Mail_Send", "message The message is empty",
             [&p] {
                 p.main->tx_Mail_From()->setText(QStringLiteral("pilot@club.fr"));
                 p.main->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.fr"));
             }},
            {"bt_Mail_Cancel", "changed tx_Mail_To",
             [&p] { p.main->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.fr")); }},
            {"bt_Support", "changed tx_Mail_Subject"},
            {"pbFicheSite", "window W_Site_Fiche_M"},
            {"Bt_Edit_OK", "logbook", [&p] { p.main->Tx_Edit_Engin()->setText(QStringLiteral("Rush 5")); }},
            {"Bt_Edit_Cancel", "changed Tx_Edit_Engin",
             [&p] { p.main->Tx_Edit_Engin()->setText(QStringLiteral("not kept")); }},
        };
        p.checkButtons([&p] { return p.main; }, table, [&p] { return QList<QWidget *>{p.main}; });

        // The pages of the flight panel that open windows of their own. The online viewer's
        // two servers are the test's; the modal upload is cancelled as the watcher answers it.
        const auto viewerServers = [&p] {
            p.server.route("/Visu/", QByteArray("<html><body>folder</body></html>"));
            app().ServerURL = p.server.url(QStringLiteral("/Visu/")).toString();
            app().VisuURL = p.server.url(QStringLiteral("/page?track=")).toString();
        };
        const QList<QPair<int, Entry>> pages = {{1, {"tab 1", "window W_HTMLVisu"}},
                                                {3, {"tab 3", "modal W_Upload_IGC", viewerServers}}};
        for (const auto &[page, entry] : pages) {
            p.main->wPanel()->setCurrentIndex(0);
            // The viewer's servers are asked without holding the window: the upload comes after.
            p.check(entry, p.main->wPanel()->isTabEnabled(page),
                    [&p, page = page] {
                        const qsizetype asked = p.server.requests().size();
                        p.main->wPanel()->setCurrentIndex(page);
                        if (page == 3) {
                            // Both servers answer, then the upload window comes (and is answered).
                            QTest::qWaitFor([&] { return p.server.requests().size() >= asked + 2; }, 15000);
                            QTest::qWait(500);
                        }
                    },
                    {p.main});
        }
        // The totals are filled and the hours chart drawn.
        for (QListWidget *totals : {p.main->Lst_Carnet(), p.main->Lst_Voiles()}) {
            QVERIFY2(!totals->isHidden(), qPrintable(totals->objectName()));
            QVERIFY2(totals->count() > 2, qPrintable(totals->objectName()));
        }
        QVERIFY(!p.main->CanChart()->isHidden());
        QVERIFY(!p.main->gpRd()->isHidden());
        QCOMPARE(backdrop(p.main->CanChart()).size(), p.main->CanChart()->size());
    }

    void flightListMenus_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("contextual click") << false;
        QTest::newRow("space bar") << true;
    }
    void flightListMenus()
    {
        QFETCH(bool, keyboard);
        Program p;
        QVERIFY(!p.main->Id_Vol.isEmpty());
        QList<Entry> table = {
            {"Edit", "window W_Vol"},
            {"Del", "question"},
            {"EditSite", "window W_Site_Fiche_M"},
            {"LocSite", "logbook"},
            {"DemSite", "logbook"},
            {"Fusion", keyboard ? "window W_VolManu" : "question"},
            {"Voile", "modal W_Pilote"},
            {"UTC", "message"},
            {"AttSite", "modal"},
            {"DiffSite", "window W_Site_Fiche_M"},
        };
        // The site assignments have a site to put back.
        const auto siteLost = [] { QSqlQuery(app().db).exec(QStringLiteral("UPDATE Vol SET V_Site = 'Nowhere'")); };
        // A merge needs two flights.
        const auto bothSelected = [&p] {
            p.main->Lst_Vol()->selectAll();
        };
        table[3].prepare = siteLost;
        table[4].prepare = siteLost;
        table[5].prepare = bothSelected;
        std::unique_ptr<QMenu> menu(p.main->buildContextMenu(keyboard));
        QStringList tags;
        for (QAction *a : menu->actions()) {
            const QString tag = a->data().toString();
            tags << tag;
            const auto row = std::find_if(table.cbegin(), table.cend(), [&](const Entry &e) { return e.name == tag; });
            QVERIFY2(row != table.cend(), qPrintable(tag + QStringLiteral(" has no row")));
            p.main->Lst_Vol()->selectOnly(0);
            QCoreApplication::processEvents();
            p.check(*row, a->isEnabled(), [&p, tag, keyboard] { p.main->runMenuChoice(tag, keyboard); }, {p.main});
        }
        QCOMPARE(tags.size(), keyboard ? 8 : 9);
    }

    void menuBarWithTheMainWindowInFront()
    {
        Program p;
        p.checkMenus(p.main, sharedItems(p, true), {p.main});
    }

    void menuBarWithAFlightWindowInFront()
    {
        Program p;
        p.main->wPanel()->setCurrentIndex(1);
        W_HTMLVisu *flight = W_HTMLVisu::ifOpen();
        QVERIFY(flight);
        p.checkMenus(flight, sharedItems(p, false), {p.main, flight});
    }

    void preferencesButtons()
    {
        Program p;
        // As the user finds it: shown, and its logbook check done.
        auto shown = [] {
            W_Pref *w = W_Pref::instance();
            w->show();
            activate(w);
            QTRY_VERIFY(w->Pop_db()->currentIndex() >= 0);
        };
        shown();
        auto testing = [&p, shown](const char *field) {
            return [&p, shown, field] {
                shown();
                W_Pref::instance()->findChild<QLineEdit *>(QLatin1String(field))->setText(p.server.url("/page").toString());
            };
        };
        const QList<Entry> table = {
            {"bv_Travail", "folder dialog", shown},
            {"pb_CreaCarnet", "modal W_Newlog", shown},
            {"pb_SelectFolderdb", "folder dialog", shown},
            {"pb_Movedb", "folder dialog", shown},
            {"bv_Finder", "window W_Html", shown},
            {"bv_Import", "folder dialog", shown},
            {"bv_VisuGPS", "changed tx_VisuGPS", shown},
            {"bv_VisuTest1", "message OK", testing("tx_VisuGPS")},
            {"bv_VisuUpload", "changed tx_VisuUpload", shown},
            {"bv_VisuTest", "message OK", testing("tx_VisuUpload")},
            {"bv_urlSite", "changed tx_urlSite", shown},
            {"bv_VisuTest2", "message OK", testing("tx_urlSite")},
            {"bv_urlIcones", "changed tx_urlIcones", shown},
            {"bv_VisuTest3", "message OK", testing("tx_urlIcones")},
            {"bv_MailPass", "changed tx_MailPass", shown},
            {"bv_Contest", "changed tx_Contest", shown},
            {"bv_ContestTest", "message OK", testing("tx_Contest")},
            {"bv_ContestExport", "folder dialog", shown},
            {"bt_Cancel", "closed W_Pref", shown},
            {"bt_Valid", "closed W_Pref", shown},
            // Pictures beside the groups.
            {"Bv_Travail0", Untried},
            {"Bv_Carnet0", Untried},
            {"Bv_Creadb01", Untried},
            {"Bv_Import1112", Untried},
            {"Bv_Import11122", Untried},
            {"Bv_Import1113", Untried},
            {"Bv_Import2", Untried},
            {"Bv_Import1111", Untried},
            {"Bv_Import0", Untried},
            {"Bv_Import11121", Untried},
            {"Bv_Import111211", Untried},
            {"Bv_Mail", Untried},
            {"Bv_Mail1", Untried},
        };
        p.checkButtons([] { return W_Pref::instance(); }, table,
                       [&p] { return QList<QWidget *>{p.main, W_Pref::instance()}; });
    }
};

QTEST_MAIN(TestLiveEntries)
#include "test_live_entries.moc"
