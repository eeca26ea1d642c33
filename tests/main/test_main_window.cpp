/*
 * Runs the main window from start-up to close and checks what a pilot would see and what is left
 * on disk. Most tests write a settings file and a one-flight logbook with setUpLogbook, start
 * W_Main on them through StartupWindows, then act through buttons, menu dispatch or W_Main's own
 * methods. Results are read from the controls, the App fields, the recorded dialogs and, after a
 * close, the settings file. The order matters: the settings must exist before the window opens,
 * and the stored size is checked once close() has returned. FakeOpener takes the place of windows
 * that belong to other areas and records what they were asked to open.
 */
#include "app/StartupWindows.h"

#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "flight/MainListHooks.h"
#include "jobs/TestJobs.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookSchema.h"
#include "logbook/Rebuild.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {
// Indexes count from zero, so value(5) is the sixth line of the file. An unreadable file gives an
// empty list, on which value(n) returns an empty string, so a test then fails on its comparison
// instead of reading out of range.
QStringList settingsLines(const App &a)
{
    QFile f(a.paths.settingsFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// A work folder holding a logbook of one flight, and a settings file naming them.
QString setUpLogbook(TestApp &t, const QString &language, const QString &size = QStringLiteral("900*681"))
{
    const QString work = t.home.path("Documents/Vantil");
    QDir().mkpath(work);
    {
        // The inner block ends the life of the handle and its query before removeDatabase is
        // called. Qt warns that a connection is still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(work + "/Vantil.db");
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QString::fromLatin1(LogbookSql::CreateVol));
            q.exec(QString::fromLatin1(LogbookSql::CreateSite));
            // The date matters to the year test, which expects this single flight to give 2015 as
            // the first entry of PopupYear.
            q.exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2015-07-14 13:05:22')"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    QStringList lines;
    // All the lines are made first because the assignments below go by index, and operator[] on a
    // QStringList needs an element that already exists. Lines without a value stay empty but keep
    // their place, since position is what gives a line its meaning.
    for (int n = 1; n <= 35; ++n)
        lines << QString();
    // Index n is line n + 1 of the file. Besides the folder and the logbook's name, index 4 is
    // read back by the CSV test as the import folder, index 5 is the language number, and index 11
    // is the content size as width*height.
    lines[0] = work;
    lines[1] = QStringLiteral("Vantil.db");
    lines[4] = work;
    lines[5] = language;
    lines[11] = size;
    lines[13] = work;
    writeFile(t.app.paths.settingsFile(), (lines.join(u'\n') + u'\n').toUtf8());
    return work;
}

// The geometry of every control of the window, in window coordinates.
QMap<QString, QRect> placesOf(W_Main *w)
{
    QMap<QString, QRect> places;
    // The search is recursive, so controls inside tab pages and group boxes are included. Mapping
    // them all to the content widget lets a nested control be compared directly with a top-level
    // one. The object name is the key: of two controls sharing a name, the one found later would
    // remain.
    for (QWidget *child : w->content()->findChildren<QWidget *>()) {
        // Names starting with qt_ belong to children Qt makes inside its own widgets, such as the
        // parts of a scroll area. They are not placed by the window's layouts.
        if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_"))
            continue;
        places.insert(child->objectName(), QRect(child->mapTo(w->content(), QPoint(0, 0)), child->size()));
    }
    return places;
}

// One expected text of the window. read fetches the live text on each call, so the same row serves
// before and after a language change. control only labels a failure message, which is why rows
// such as "tab 0" need not be the name of a widget.
struct Caption
{
    const char *control;
    std::function<QString(W_Main *)> read;
    QString german, english, french;
};

QString tip(QWidget *w)
{
    return w->toolTip();
}

// The captions of the main window in German, English and French.
const QList<Caption> &captions()
{
    // Built on the first call and then reused. The texts are in the order of the language numbers:
    // German is 0, English 1 and French 2. A button showing a picture is checked by its tool tip,
    // the others by their text.
    static const QList<Caption> table = {
        {"bv_GPS", [](W_Main *w) { return tip(w->bv_GPS()); }, "Tracks von GPS herunterladen", "Download tracks from GPS", "Importer des traces du GPS"},
        {"Bv_Import", [](W_Main *w) { return tip(w->Bv_Import()); }, "Flüge vom Computer ins Logbuch importieren", "Import flights from computer to logbook", "Importer des traces dans le carnet de vol depuis l'ordinateur"},
        {"Bv_Manuel", [](W_Main *w) { return tip(w->Bv_Manuel()); }, "Flug manuell hinzufügen, ohne IGC-Datei", "Manually insert a flight without IGC file", "Insérer manuellement un vol sans trace IGC"},
        {"bv_Ordi", [](W_Main *w) { return tip(w->bv_Ordi()); }, "Flug von Computer darstellen", "Display a track from computer", "Afficher une trace depuis l'ordinateur"},
        {"Bv_Stat", [](W_Main *w) { return tip(w->Bv_Stat()); }, "Flugstatistik", "Flight statistics", "Statistiques de vol"},
        {"Bv_Sites", [](W_Main *w) { return tip(w->Bv_Sites()); }, "Fluggebietsdatei", "Sites Folder", "Fichier des sites"},
        {"Bv_GMF", [](W_Main *w) { return tip(w->Bv_GMF()); }, "Google Maps finder", "Google Map Finder", "Google Map Finder"},
        {"Bv_Wayp", [](W_Main *w) { return tip(w->Bv_Wayp()); }, "Wegpunkte", "Waypoints", "Waypoints"},
        {"rdMensuel", [](W_Main *w) { return w->rdMensuel()->text(); }, "Monatlich", "Monthly", "Mensuel"},
        {"rdAnnuel", [](W_Main *w) { return w->rdAnnuel()->text(); }, "Jährlich", "Annual", "Annuel"},
        {"Bv_Cal", [](W_Main *w) { return tip(w->Bv_Cal()); }, "Kalenderansicht von Logbuch", "Calendar view of logbook", "Vue calendrier du carnet de vols"},
        {"Bv_Img_Find", [](W_Main *w) { return tip(w->Bv_Img_Find()); }, "Foto auswählen und hinzufügen", "Search an add a photo", "Chercher et ajouter une photo"},
        {"Bv_Img_Del", [](W_Main *w) { return tip(w->Bv_Img_Del()); }, "Foto aus dem Logbuch entfernen", "Remove the photo from the logbook", "Supprimer la photo du carnet"},
        {"Bv_Photo", [](W_Main *w) { return tip(w->Bv_Photo()); }, "Geotag des ausgewählten Tracks zu Bild hinzufügen", "Geotag images with selected track", "Géomarquer des photos avec la trace sélectionnée"},
        {"lb_No_IGC", [](W_Main *w) { return w->lb_No_IGC()->text(); }, "IGC-Datei nicht vorhanden", "IGC file not present", "Pas de fichier IGC associé"},
        {"lb_No_Web", [](W_Main *w) { return w->lb_No_Web()->text(); }, "Keine Internetverbindung", "No internet connection", "Pas de connexion internet"},
        {"tab 0", [](W_Main *w) { return w->wPanel()->tabText(0); }, "Karte", "Map", "Carte"},
        {"tab 1", [](W_Main *w) { return w->wPanel()->tabText(1); }, "Details", "Details", "Détails"},
        {"tab 2", [](W_Main *w) { return w->wPanel()->tabText(2); }, "Bild", "Picture", "Photo"},
        {"tab 3", [](W_Main *w) { return w->wPanel()->tabText(3); }, "VisuGPS", "VisuGPS", "VisuGPS"},
        {"tab 4", [](W_Main *w) { return w->wPanel()->tabText(4); }, "Bearbeiten", "Edit", "Editer"},
        {"tab 5", [](W_Main *w) { return w->wPanel()->tabText(5); }, "Mail", "Mail", "Mail"},
        {"lb_Edit_Site", [](W_Main *w) { return w->lb_Edit_Site()->text(); }, "Fluggebiet", "Site", "Site"},
        {"lb_Edit_Engin", [](W_Main *w) { return w->lb_Edit_Engin()->text(); }, "Gleitschirm", "Glider Type", "Voile"},
        {"lb_Comment", [](W_Main *w) { return w->lb_Comment()->text(); }, "Kommentar", "Comment", "Commentaire"},
        {"Bt_Edit_Cancel", [](W_Main *w) { return w->Bt_Edit_Cancel()->text(); }, "Abbrechen", "Cancel", "Annuler"},
        {"Bt_Edit_OK", [](W_Main *w) { return w->Bt_Edit_OK()->text(); }, "OK", "OK", "Valider"},
        {"lb_Mail_From", [](W_Main *w) { return w->lb_Mail_From()->text(); }, "Von", "From", "De"},
        {"lb_Mail_To", [](W_Main *w) { return w->lb_Mail_To()->text(); }, "An", "To", "Pour"},
        {"lb_Mail_Cc", [](W_Main *w) { return w->lb_Mail_Cc()->text(); }, "Cc", "Cc", "Copie"},
        {"lb_Mail_Subject", [](W_Main *w) { return w->lb_Mail_Subject()->text(); }, "Betreff", "Subject", "Sujet"},
        {"lb_Mail_Body", [](W_Main *w) { return w->lb_Mail_Body()->text(); }, "Nachricht", "Body", "Message"},
        {"bt_Mail_Send", [](W_Main *w) { return w->bt_Mail_Send()->text(); }, "Senden", "Send", "Envoyer"},
        {"bt_Mail_Cancel", [](W_Main *w) { return w->bt_Mail_Cancel()->text(); }, "Abbrechen", "Cancel", "Annuler"},
        {"bt_Support", [](W_Main *w) { return w->bt_Support()->text(); }, "Support", "Support", "Support"},
        {"ch_Mail_Trace", [](W_Main *w) { return w->ch_Mail_Trace()->text(); }, "GPS-Aufzeichnung hinzufügen", "Attach GPS track", "Joindre la trace"},
        {"ch_Mail_Photo", [](W_Main *w) { return w->ch_Mail_Photo()->text(); }, "Fotos hinzufügen", "Attach flight picture", "Joindre la photo"},
        {"pbFicheSite", [](W_Main *w) { return w->pbFicheSite()->text(); }, "Fiche Site", "Fiche Site", "Fiche Site"},
    };
    return table;
}

// An entry of another area, recording its calls.
struct FakeOpener
{
    // result is what the opener reports back to its caller. Passing false plays a window that
    // could not do its work, as the Flynet test does to get the error message.
    explicit FakeOpener(const QString &name, bool result = true) : name(name)
    {
        // The registered function holds this, so the object must stay where it was made for as
        // long as the entry is registered. Keep it a local variable and do not copy or move it.
        Openers::add(name, Openers::Opener([this, result](const QString &argument) {
                         arguments << argument;
                         return result;
                     }));
    }
    // Unregistering here ties the entry to a scope: when the block ends, the buttons depending on
    // it are disabled again and no later test finds an opener pointing to a dead object.
    ~FakeOpener() { Openers::remove(name); }
    QString name;
    QStringList arguments;
};
} // namespace

// Each test makes its own StartupWindows. All but the fresh-home test call setUpLogbook before
// opening the window, because start-up takes the language, size and logbook from that file.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void freshHomeStartsInTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("mapTab");
        QTest::addColumn<QString>("fileMenu");
        // Only a French system gives language 2. The second row shows that another system name
        // falls to English, 1, and not to German, 0.
        QTest::newRow("French system") << "Français" << 2 << "Carte" << "Fichier";
        QTest::newRow("other system") << "Anglais" << 1 << "Map" << "File";
    }

    // No settings file is written here, so start-up takes the first-run path. The language
    // proposed from the system must reach the language window, the App, the sixth settings line,
    // the tabs and the menu alike.
    void freshHomeStartsInTheSystemLanguage()
    {
        QFETCH(QString, system);
        QFETCH(int, language);
        QFETCH(QString, mapTab);
        QFETCH(QString, fileMenu);

        StartupWindows s;
        App &a = s.t.app;
        a.LangageOS = system;
        // The first-run language window is answered with the language it opened with.
        int languageAtWindow = -1;
        // Event_Open returns only after the language window has been answered, so the answer has
        // to come from a timer set up beforehand. It looks every 5 ms for the window to become
        // visible.
        QTimer answer;
        answer.setInterval(5);
        connect(&answer, &QTimer::timeout, [&] {
            W_Langue *l = W_Langue::ifOpen();
            // languageAtWindow serves as the guard as well as the result: it is -1 until the
            // window is seen, so the answer is given once even though the timer goes on firing.
            if (l && l->isVisible() && languageAtWindow < 0) {
                languageAtWindow = a.Lang;
                l->Pop_Langue()->setCurrentIndex(a.Lang);
            }
        });
        answer.start();
        W_Main *w = W_Main::instance();
        w->Event_Open();

        QCOMPARE(languageAtWindow, language);
        QCOMPARE(a.Lang, language);
        QCOMPARE(settingsLines(a).value(5), QString::number(language));
        QVERIFY(a.db.isOpen());
        QCOMPARE(w->wPanel()->tabText(0), mapTab);
        QCOMPARE(MenuBar1::instance().FileMenu()->text(), fileMenu);
        // With nothing stored, the content opens at 900 by 681, the same size setUpLogbook writes
        // by default.
        QCOMPARE(w->contentSize(), QSize(900, 681));
        QVERIFY(!w->Chkb_Internet()->isChecked()); // the test's host look-up fails
        QVERIFY(w->Chkb_Internet()->isEnabled());  // a click checks again
    }

    // Zero is a real choice, not a sign that no language is stored. The system is set to French so
    // that a start-up treating 0 as missing would ask, or end in language 2, and fail here.
    void settingsLanguageZeroGivesGermanWhateverTheSystem()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("0"));
        s.t.app.LangageOS = QStringLiteral("Français");
        W_Main *w = s.open();
        QVERIFY(!s.languageAsked);
        QCOMPARE(s.t.app.Lang, 0);
        QCOMPARE(w->wPanel()->tabText(0), QStringLiteral("Karte"));
        QCOMPARE(w->Chkb_Internet()->text(), QStringLiteral("Getrennt"));
        QCOMPARE(w->Bt_Edit_Cancel()->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(MenuBar1::instance().Aff_Origine()->text(), s.t.app.LangRef(630, 0));
        QVERIFY(s.t.dialogs->calls.isEmpty());
    }

    void captionsFollowTheLanguage()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        // The window starts in English and passes through French, English and German before
        // returning to French. Coming back shows that a caption can be replaced more than once and
        // that none sticks to an earlier language.
        for (int language : {2, 1, 0, 2}) {
            a.Lang = language;
            for (int run = 0; run < 2; ++run) { // a second run changes nothing
                w->Traduction();
                for (const Caption &c : captions()) {
                    const QString expected = language == 0 ? c.german : language == 1 ? c.english : c.french;
                    QVERIFY2(c.read(w) == expected,
                             qPrintable(QStringLiteral("%1 in language %2: %3").arg(c.control).arg(language).arg(c.read(w))));
                }
            }
            // The outer index is the language and the inner one the state, 0 for unticked and 1
            // for ticked. In language 2, a ticked box must read "Connecté". The text depends on
            // both, so it is checked apart from the captions table.
            const QStringList box[] = {{"Getrennt", "Verbunden"}, {"Disconnected", "Connected"}, {"Déconnecté", "Connecté"}};
            for (bool ticked : {true, false}) {
                w->Chkb_Internet()->setChecked(ticked);
                w->Traduction();
                QCOMPARE(w->Chkb_Internet()->text(), box[language].at(ticked ? 1 : 0));
            }
        }
        // The title is a single space and is not among the translated texts.
        QCOMPARE(w->windowTitle(), QStringLiteral(" "));
    }

    void smallAndFullLayouts()
    {
        StartupWindows s;
        // The height is 680 and not the default 681 because Fen_Origine restores 900 by 680.
        // Starting from that same size lets the last comparison demand that every control returns
        // to exactly its first place.
        setUpLogbook(s.t, QStringLiteral("1"), QStringLiteral("900*680"));
        W_Main *w = s.open();
        App &a = s.t.app;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QMap<QString, QRect> full = placesOf(w);
        QCOMPARE(full.value("Lst_Vol"), QRect(20, 57, 576, 228));
        QCOMPARE(full.value("rdMensuel"), QRect(640, 647, 100, 16));
        QCOMPARE(full.value("Bv_OA"), QRect(427, 1, 50, 50));
        QCOMPARE(full.value("PopupYear"), QRect(654, 17, 80, 20));

        // The window loses 140 pixels of height, from 680 to 540. The flight list gives up 100 of
        // them, from 228 to 128, and the panel 40: its edges go from 287 and 670 to 187 and 530, a
        // height of 383 becoming 343. Controls at the foot move up by the full 140, as rdMensuel
        // does from 647 to 507.
        w->Fen_Little();
        QCOMPARE(w->contentSize(), QSize(900, 540));
        QCOMPARE(a.Main_Height, 540);
        const QMap<QString, QRect> small = placesOf(w);
        QCOMPARE(small.value("Lst_Vol"), QRect(20, 57, 576, 128));
        QCOMPARE(small.value("wPanel"), QRect(20, 187, 576, 343));
        QCOMPARE(small.value("Lst_Voiles"), QRect(620, 289, 260, 80));
        QCOMPARE(small.value("CanChart"), QRect(620, 376, 260, 116));
        QCOMPARE(small.value("gpRd"), QRect(620, 500, 260, 30));
        QCOMPARE(small.value("rdMensuel").top(), 507);
        QCOMPARE(small.value("Lst_Carnet"), full.value("Lst_Carnet"));
        // The map keeps its margins inside the shorter panel.
        const QRect map = small.value("MapViewer");
        // 187 and 287 are the panel's top in the small and full layouts, 530 and 670 the row just
        // past its bottom. QRect::bottom() is the last row inside the rectangle, so both sides of
        // the second check are one larger than the true margin and the difference cancels.
        QCOMPARE(map.top() - 187, full.value("MapViewer").top() - 287);
        QCOMPARE(530 - map.bottom(), 670 - full.value("MapViewer").bottom());

        w->Fen_Little(); // absolute values: twice gives the same
        QCOMPARE(placesOf(w), small);
        w->Fen_Origine();
        QCOMPARE(w->contentSize(), QSize(900, 680));
        QCOMPARE(placesOf(w), full);
    }

    // Page by page, in both layouts, no control reaches outside its parent: a button below the
    // panel's edge can be neither seen nor clicked.
    void everyControlLiesInsideItsParentInBothLayouts()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"), QStringLiteral("900*680"));
        W_Main *w = s.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The small layout comes first, so the second pass checks the full layout as reached by
        // going back from it, not merely as the window opened.
        for (const bool small : {true, false}) {
            small ? w->Fen_Little() : w->Fen_Origine();
            for (int page = 0; page < w->wPanel()->count(); ++page) {
                {
                    const QSignalBlocker quiet(w->wPanel()); // choosing a page here runs nothing
                    w->wPanel()->setCurrentIndex(page);
                }
                // Controls on a page that is not chosen count as hidden and are skipped, which is
                // why each page has to be selected in turn.
                for (QWidget *child : w->content()->findChildren<QWidget *>()) {
                    // The band's border is laid a pixel outside the window on purpose.
                    if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_")
                        || child == w->Rectangle1() || !child->isVisibleTo(w))
                        continue;
                    // geometry() is relative to the parent, so it is compared with the parent's
                    // own rectangle, which starts at 0,0. In a parent 343 high, a button at y 330
                    // with height 20 would end on row 349, past the last row 342, and fail.
                    QVERIFY2(child->parentWidget()->rect().contains(child->geometry()),
                             qPrintable(QStringLiteral("%1 layout, page %2: %3 at (%4,%5 %6x%7) outside %8 (%9x%10)")
                                            .arg(small ? "small" : "full")
                                            .arg(page)
                                            .arg(child->objectName())
                                            .arg(child->x())
                                            .arg(child->y())
                                            .arg(child->width())
                                            .arg(child->height())
                                            .arg(child->parentWidget()->objectName())
                                            .arg(child->parentWidget()->width())
                                            .arg(child->parentWidget()->height())));
                }
            }
        }
    }

    // Fen_Little changes the height but leaves a width of 1100 alone, although Main_Width is 900
    // afterwards. Closing must store the real content size, giving "1100*540"; storing Main_Width
    // would make the window narrower at the next start.
    void smallLayoutKeepsAWideWindowsWidthWhichClosingStores()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"), QStringLiteral("1100*680"));
        W_Main *w = s.open();
        App &a = s.t.app;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Fen_Little();
        QCOMPARE(w->contentSize(), QSize(1100, 540));
        QCOMPARE(a.Main_Width, 900);
        QVERIFY(w->close());
        QCOMPARE(settingsLines(a).value(11), QStringLiteral("1100*540"));
    }

    void resizeThenCloseWritesTheSizeAndClosesTheLogbook()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The new size differs from the stored 900*681 in both numbers, so finding "950*700" in
        // the file shows that the close wrote it. The logbook has to stay open until then.
        w->setContentSize(950, 700);
        QVERIFY(a.db.isOpen());
        QVERIFY(w->close());
        QCOMPARE(settingsLines(a).value(11), QStringLiteral("950*700"));
        QVERIFY(!a.db.isOpen());
    }

    void closingWaitsForTheRunningJob()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        QAtomicInt done = 0;
        Gate gate;
        // The job stops at the gate until the test opens it, so it is certain to be running at the
        // first close. The sleep after the gate keeps it busy into the second close, and done is
        // set last: finding 1 there means that the close really waited for the end.
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([&] {
            gate.pass();
            QThread::msleep(200);
            done = 1;
        })));
        // A job that goes on past the wait: the close is refused and nothing is written yet.
        w->jobWaitAtCloseMs = 50;
        // The job cannot finish, so the 50 ms run out. A refused close must leave everything
        // usable: the message is shown and the logbook is still open for the job and for the
        // window.
        QVERIFY(!w->close());
        QCOMPARE(s.t.dialogs->messages(), QStringList{a.T(320)});
        QVERIFY(a.db.isOpen());
        // Within the wait, the close waits for the job's end before it writes and closes.
        w->jobWaitAtCloseMs = 10000;
        gate.open();
        QVERIFY(w->close());
        QCOMPARE(done.loadRelaxed(), 1);
        QVERIFY(!a.db.isOpen());
    }

    void entriesOfOtherAreasEnableTheirButtonsAndItems()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        MenuBar1 &bar = MenuBar1::instance();
        // Not registered: present, disabled, nothing pretends to work.
        for (QWidget *b : std::initializer_list<QWidget *>{w->bv_GPS(), w->Bv_Stat(), w->Bv_Cal(), w->Bv_OA(),
                                                             w->Bv_Wayp(), w->bv_Ordi(), w->Bv_Photo(), w->bt_Mail_Send()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!bar.About()->isEnabled());
        QVERIFY(!bar.OutilsImport()->isEnabled());
        QVERIFY(!bar.SitesDownload()->isEnabled());
        // What exists is live.
        QVERIFY(w->Bv_Import()->isEnabled());
        QVERIFY(w->Bv_Manuel()->isEnabled());
        for (QAction *item : {bar.CopieCarnet(), bar.Maint_Rep(), bar.Aff_Origine(),
                              bar.FichierConfiguration()})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));

        {
            // Registering is enough to enable the button and the menu item; nothing is refreshed
            // by hand between these lines and the checks. Both entries go away at the end of the
            // block, and the checks after it expect both controls to be disabled again.
            FakeOpener gps(MainOpeners::ComGPS);
            FakeOpener about(MainOpeners::About);
            QVERIFY(w->bv_GPS()->isEnabled());
            QVERIFY(bar.About()->isEnabled());
            w->bv_GPS()->click();
            // The GPS button passes "lvol" as its argument. For About only the number of calls is
            // checked, not what it is given.
            QCOMPARE(gps.arguments, QStringList{"lvol"});
            QVERIFY(bar.dispatch(QStringLiteral("About"), w));
            QCOMPARE(about.arguments.size(), 1);
        }
        QVERIFY(!w->bv_GPS()->isEnabled());
        QVERIFY(!bar.About()->isEnabled());
    }

    // Mailing the logbook needs a server and says so offline; the waypoint manager reads,
    // converts and sends files without one, and opens either way.
    void onlyTheMailNeedsTheInternet()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        FakeOpener waypoints(MainOpeners::BalisesFull);
        FakeOpener mail(MainOpeners::MailLogbook);
        w->Bv_Wayp()->click();
        // dispatch returns true because the item was recognised, even though the action is then
        // refused for want of a connection. The one message comes from the mail; the waypoint
        // click before it adds none.
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("EnvoiCarnet"), w));
        QCOMPARE(s.t.dialogs->messages(), QStringList{"No internet connection"});
        QCOMPARE(waypoints.arguments.size(), 1);
        QVERIFY(mail.arguments.isEmpty());

        // Supplies the result of the connection check directly, so the online half runs without a
        // network. The mail entry is then called for the first time, and the waypoint entry for
        // the second.
        w->takeInternetAnswer(true);
        w->Bv_Wayp()->click();
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("EnvoiCarnet"), w));
        QCOMPARE(waypoints.arguments.size(), 2);
        QCOMPARE(mail.arguments.size(), 1);
    }

    void csvImportHandsTheFileToItsJobAndKeepsTheImportFolder()
    {
        StartupWindows s;
        const QString work = setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        FakeOpener flights(MainOpeners::ImportFlightsCsv);
        FakeOpener sites(MainOpeners::ImportSitesCsv);
        // The file is not created: the importing entry is a fake that records the path, and these
        // calls hand the path on without reading it.
        const QString file = work + "/parawing.csv";
        w->importFlightsFrom(file);
        QCOMPARE(flights.arguments, QStringList{file});
        // Fen_Origine tells which window asked for the import. The two calls must leave different
        // values, even though they are given the same file.
        QCOMPARE(a.Fen_Origine, QStringLiteral("W_Main_Vols"));
        w->importSitesFrom(file);
        QCOMPARE(sites.arguments, QStringList{file});
        QCOMPARE(a.Fen_Origine, QStringLiteral("W_Site"));
        // Wimport holds the folder without the file name, and closing writes it to the fifth
        // settings line.
        QCOMPARE(a.Wimport, work);
        QVERIFY(w->close());
        QCOMPARE(settingsLines(a).value(4), work);
    }

    void flynetOpensTheWindowOfTheModelFound()
    {
        StartupWindows s;
        const QString work = setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        FakeOpener xc(MainOpeners::Flynet);
        FakeOpener fn(MainOpeners::FlynetFN, false); // its configuration cannot be read
        const QString empty = work + "/empty", xcRoot = work + "/xc", fnRoot = work + "/fn";
        // The two files differ only in the firmware line, whose value begins with XC or FN, and
        // that decides which of the two entries is called.
        writeFile(xcRoot + "/CONFIG.TXT", "FirmwareRev = XC1.15\n");
        writeFile(fnRoot + "/CONFIG.TXT", "FirmwareRev = FN3.2\n");
        QDir().mkpath(empty);

        // The first call finds no CONFIG.TXT and reports that there is no device. The second
        // passes over the empty folder and stops at the XC root, without going on to the FN one.
        // The third stops at the FN root; its opener returns false, which gives the configuration
        // message and no second try with the XC root. Hence two messages and one call for each
        // model.
        w->openFlynetOn({empty});
        w->openFlynetOn({empty, xcRoot, fnRoot});
        w->openFlynetOn({fnRoot, xcRoot});
        QCOMPARE(s.t.dialogs->messages(), (QStringList{"No device detected", "Unable to read configuration"}));
        QCOMPARE(xc.arguments, QStringList{xcRoot});
        QCOMPARE(fn.arguments, QStringList{fnRoot});
    }

    void logbookCopyRunsUnderTheWaitWindow()
    {
        StartupWindows s;
        const QString work = setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        const QString target = s.t.home.path("Copies");
        QDir().mkpath(target);
        // A file already in the target folder must survive the copy, which adds to the folder and
        // does not replace it.
        writeFile(target + "/notes.txt", "mine");

        // An empty path means no copy: no wait window appears and WpathDrop keeps its empty value.
        w->copyLogbooksTo(QString()); // dialog cancelled
        QVERIFY(!W_Wait::ifOpen());
        QVERIFY(a.WpathDrop.isEmpty());

        w->copyLogbooksTo(target);
        QCOMPARE(a.WpathDrop, target);
        QVERIFY(W_Wait::ifOpen());
        QCOMPARE(W_Wait::ifOpen()->lbTitle()->text(), QStringLiteral("Logbook(s) copy"));
        // The copy runs while events are processed, so the test waits for the window to go before
        // looking for the files. Checking at once could find a copy that is not finished.
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait::ifOpen(), 10000);
        QVERIFY(QFileInfo(target + "/Vantil.db").isFile());
        QVERIFY(QFileInfo(target + "/notes.txt").isFile());
        QVERIFY(s.t.dialogs->calls.isEmpty());
    }

    void flightWindowsRefreshTheYearsAndTheListHookFollows()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        int listRefills = 0;
        // The hook is set before the window opens so that the refill made during start-up is
        // counted too.
        W_Main::popupYearChangeHook() = [&] { ++listRefills; };
        W_Main *w = s.open();
        QCOMPARE(w->PopupYear()->itemText(0), QStringLiteral("2015"));
        QCOMPARE(listRefills, 1); // the start-up's refill, once
        QSqlQuery(s.t.app.db).exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2016-05-01 10:00:00')"));
        // A flight added straight to the database does not change the list by itself; this call
        // reads the years again. The newest year comes first, so 2016 takes index 0 and 2015 moves
        // to index 1, which is chosen next.
        refreshMainYears();
        QCOMPARE(w->PopupYear()->itemText(0), QStringLiteral("2016"));
        QCOMPARE(listRefills, 2);
        w->PopupYear()->setCurrentIndex(1);
        QCOMPARE(listRefills, 3);
        // The hook is reached without a window object and refers to listRefills, a local of this
        // test. It is cleared so that a window opened by a later test does not call into a
        // variable that no longer exists.
        W_Main::popupYearChangeHook() = nullptr;
    }

    void rebuildAsksFirstThenRunsUnderTheSteppingWaitWindow()
    {
        StartupWindows s;
        setUpLogbook(s.t, QStringLiteral("1"));
        W_Main *w = s.open();
        App &a = s.t.app;
        // The rebuild step has to be registered before the menu item is dispatched, since the wait
        // window runs the rebuild by the name of an operation.
        registerRebuildStep();
        MenuBar1 &bar = MenuBar1::instance();

        QVERIFY(bar.dispatch(QStringLiteral("Maint_Rep"), w)); // answered No
        QCOMPARE(s.t.dialogs->messages(), QStringList{a.T(669)});
        QVERIFY(!W_Wait2::ifOpen());
        // Refusing must leave the disk untouched: the backup is the first operation, so its
        // absence shows that nothing was started.
        QVERIFY(!QFileInfo::exists(a.Wpath + "/backup.db"));

        s.t.dialogs->yesNoAnswers = {true};
        QVERIFY(bar.dispatch(QStringLiteral("Maint_Rep"), w));
        // A QPointer becomes null if the window is deleted, which can happen once the steps are
        // done. The checks on it are therefore made before waiting for the end.
        QPointer<W_Wait2> wait = W_Wait2::ifOpen();
        QVERIFY(wait);
        QCOMPARE(wait->Operation, QStringLiteral("BackupDb"));
        QCOMPARE(wait->lbTitle()->text(), a.T(667));
        QCOMPARE(wait->ProgressBar1()->maximum(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait2::ifOpen(), 10000);
        // The rebuilt logbook took the old one's place, which is kept.
        QVERIFY(QFileInfo::exists(a.WpathDb + "/Vantil_old.db"));
        QVERIFY(s.t.dialogs->messages().last().endsWith(a.T(648)));
    }
};

// Supplies a main with the QApplication that widgets need. The moc file is included after the
// class because a Q_OBJECT class defined in a source file needs its generated code compiled in the
// same place.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
