#include "FlightFixture.h"

#include "app/Openers.h"
#include "flight/W_VolManu.h"
#include "main/FlightListWidget.h"
#include "main/W_Main.h"
#include "maps/MapView.h"

#include <QtTest>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

// The main window's flight list on a fixture logbook, without the start-up around it.
struct ListWindow : FlightFixture
{
    ListWindow()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        for (const QString &name : {MainOpeners::TotalsMonthly, MainOpeners::TotalsGliders, MainOpeners::ChartMonthly,
                                    MainOpeners::ChartYearly})
            Openers::add(name, [this, name] { events << name; });
        w = W_Main::instance();
        QObject::connect(w, &W_Main::flightLoaded, w, [this](const QString &id) { events << "load " + id; });
        w->show();
    }
    ~ListWindow()
    {
        delete W_Main::ifOpen();
        for (const QString &name : {MainOpeners::TotalsMonthly, MainOpeners::TotalsGliders, MainOpeners::ChartMonthly,
                                    MainOpeners::ChartYearly})
            Openers::remove(name);
    }
    FlightListWidget *list() const { return w->Lst_Vol(); }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list()->rowCount(); ++r)
            out << list()->cellText(r, c);
        return out;
    }
    W_Main *w = nullptr;
    QStringList events;
};

class TestFlightListWindow : public QObject
{
    Q_OBJECT

private slots:
    void rebuildListsTheYearAndLoadsOneFlightLast()
    {
        ListWindow f;
        f.addRow(QStringLiteral("2015-01-01 00:00:30"), {}, 600, QStringLiteral("0h10mn"));
        const qint64 newest = f.addRow(QStringLiteral("2015-12-31 23:59:30"), {}, 60, QStringLiteral("0h1mn"));
        f.addRow(QStringLiteral("2014-06-01 12:00:00"));
        f.w->refillYears();
        QCOMPARE(f.w->PopupYear()->currentText(), QStringLiteral("2015"));
        QCOMPARE(f.list()->rowCount(), 2);
        QCOMPARE(f.events, QStringList({MainOpeners::TotalsMonthly, MainOpeners::TotalsGliders, MainOpeners::ChartMonthly,
                                        "load " + QString::number(newest)}));
        QCOMPARE(f.list()->selectedRows(), QList<int>({0}));
        QCOMPARE(f.list()->headerItem()->text(6), QStringLiteral("Glider Type"));

        f.events.clear();
        f.w->PopupYear()->setCurrentIndex(f.w->PopupYear()->count() - 1); // "All"
        QCOMPARE(f.list()->rowCount(), 3);
        QCOMPARE(f.events.filter(QStringLiteral("load")).size(), 1);

        // A year without flights hides the panels and loads nothing.
        f.exec(QStringLiteral("DELETE FROM Vol"));
        f.events.clear();
        f.w->Maj_Carnet(0);
        QCOMPARE(f.list()->rowCount(), 0);
        QVERIFY(!f.w->wPanel()->isVisible());
        QVERIFY(f.events.isEmpty());
    }

    void selectionScrollingAndSorting()
    {
        ListWindow f;
        for (int day = 1; day <= 30; ++day)
            f.addRow(QStringLiteral("2015-06-%1 12:00:00").arg(day, 2, 10, QLatin1Char('0')), {}, (day % 7) * 600,
                     QStringLiteral("%1mn").arg(day % 7 * 10), {}, day == 3 ? QStringLiteral("photo") : QString());
        f.w->refillYears();
        f.events.clear();
        f.w->Maj_Carnet(12);
        QCOMPARE(f.list()->selectedRows(), QList<int>({12}));
        QCOMPARE(f.list()->firstVisibleRow(), 12);
        QCOMPARE(f.events.filter(QStringLiteral("load")).size(), 1);
        f.events.clear();
        f.w->Maj_Carnet(-1);
        QVERIFY(f.list()->selectedRows().isEmpty());
        QCOMPARE(f.events, QStringList({MainOpeners::TotalsMonthly, MainOpeners::TotalsGliders, MainOpeners::ChartMonthly}));

        const int photoRow = f.column(0).indexOf(QLocale().toString(QDate(2015, 6, 3), QLocale::ShortFormat));
        QCOMPARE(f.list()->topLevelItem(photoRow)->foreground(3).color(), QColor(139, 139, 131));
        QVERIFY(f.list()->topLevelItem(0)->foreground(3).style() == Qt::NoBrush);

        const QStringList before = f.column(0);
        emit f.list()->header()->sectionClicked(1); // the time does not sort
        QCOMPARE(f.column(0), before);
        emit f.list()->header()->sectionClicked(2);
        QList<int> seconds;
        for (int r = 0; r < f.list()->rowCount(); ++r)
            seconds << f.list()->cellTag(r, 2).toInt();
        QVERIFY(std::is_sorted(seconds.begin(), seconds.end()));
        emit f.list()->header()->sectionClicked(0);
        QStringList dates;
        for (int r = 0; r < f.list()->rowCount(); ++r)
            dates << f.list()->cellTag(r, 0).toString();
        QVERIFY(std::is_sorted(dates.begin(), dates.end()));
    }

    // A corrected take-off (the flight's date and time in another zone) changes those two cells
    // of its row and nothing else of it, and the row then sorts by its new date.
    void correctedCellsKeepTheRestOfTheirRow()
    {
        ListWindow f;
        f.addRow(QStringLiteral("2015-06-01 12:00:00"));
        const qint64 photo = f.addRow(QStringLiteral("2015-06-02 12:00:00"), {}, 5400, QStringLiteral("1h30mn"),
                                      QStringLiteral("thermals"), QStringLiteral("photo"), QStringLiteral("BETA"));
        f.addRow(QStringLiteral("2015-06-03 12:00:00"));
        f.w->refillYears();
        FlightListWidget *list = f.list();
        QCOMPARE(list->rowTag(1), QString::number(photo));
        QStringList before;
        for (int c = 0; c < list->columnCount(); ++c)
            before << list->cellText(1, c);

        list->setCellTag(1, 0, QStringLiteral("2015-06-04 01:30:00"));
        list->setCellText(1, 1, QStringLiteral("01:30"));
        QCOMPARE(list->cellText(1, 1), QStringLiteral("01:30"));
        QCOMPARE(list->cellTag(1, 0).toString(), QStringLiteral("2015-06-04 01:30:00"));
        for (int c = 0; c < list->columnCount(); ++c)
            if (c != 1)
                QCOMPARE(list->cellText(1, c), before[c]);
        QCOMPARE(list->rowTag(1), QString::number(photo));
        QCOMPARE(list->cellTag(1, 2).toInt(), 5400);
        QCOMPARE(list->cellTag(1, 5).toString(), QStringLiteral("Photo"));
        QCOMPARE(list->topLevelItem(1)->toolTip(3), QStringLiteral("thermals"));
        QCOMPARE(list->topLevelItem(1)->foreground(3).color(), QColor(139, 139, 131));
        QCOMPARE(list->topLevelItem(1)->textAlignment(4), int(Qt::AlignRight | Qt::AlignVCenter));

        emit list->header()->sectionClicked(0); // oldest first: the corrected flight comes last
        QCOMPARE(list->rowTag(2), QString::number(photo));
        QCOMPARE(list->cellText(2, 1), QStringLiteral("01:30"));
    }

    // No heading and no cell of the list is cut, whatever the locale's date and time forms and
    // the language of the headings.
    void columnsFitTheirTextsInTheLocalesFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("afternoon");
        QTest::addColumn<QString>("glider");
        QTest::addColumn<bool>("fitsTheWidth");
        QTest::newRow("English, AM/PM times") << QLocale(QLocale::English, QLocale::UnitedStates) << 1 << "PM"
                                              << "GIN BOLERO 7 M" << true;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 0 << "" << "GIN BOLERO 7 M" << true;
        // An imported track can name its glider at any length: the list scrolls rather than cut it.
        QTest::newRow("glider wider than the list")
            << QLocale(QLocale::English, QLocale::UnitedStates) << 1 << "PM"
            << "OCTAGON 190 + ROADSTER 2 WITH A VERY LONG NAME FOR THE GLIDER" << false;
    }
    void columnsFitTheirTextsInTheLocalesFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, language);
        QFETCH(QString, afternoon);
        QFETCH(QString, glider);
        QFETCH(bool, fitsTheWidth);
        ListWindow f;
        f.app().Ini_Langues();
        f.app().Lang = language;
        QLocale::setDefault(locale);
        f.addRow(QStringLiteral("2015-12-28 12:35:00"), {}, 37800, QStringLiteral("10h30mn"), QStringLiteral("thermals"),
                 {}, QStringLiteral("ADVANCE SIGMA 10"));
        f.addRow(QStringLiteral("2015-09-30 08:05:00"), {}, 600, QStringLiteral("0h10mn"), {}, {},
                 glider);
        f.w->refillYears();
        FlightListWidget *list = f.list();
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(list->cellText(0, 1).endsWith(afternoon));

        // The widths at which the list's item and heading painters start to cut a text: the
        // cells as the item painter sizes them, with the style's own margins.
        const int headingMargins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
        const QFontMetrics headings(list->header()->font());
        for (int c = 0; c < list->columnCount(); ++c) {
            const QString heading = list->headerItem()->text(c);
            QVERIFY2(headings.horizontalAdvance(heading) + headingMargins <= list->columnWidth(c),
                     qPrintable(QStringLiteral("heading %1 in %2 points").arg(heading).arg(list->columnWidth(c))));
            for (int r = 0; r < list->rowCount(); ++r) {
                const int needs = list->sizeHintForIndex(list->model()->index(r, c)).width();
                QVERIFY2(needs <= list->columnWidth(c), qPrintable(QStringLiteral("%1 needs %2 points, has %3")
                                                                       .arg(list->cellText(r, c)).arg(needs)
                                                                       .arg(list->columnWidth(c))));
            }
        }
        // Short texts keep the given widths, and the list scrolls sideways only when the texts
        // cannot fit its width.
        int total = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            total += list->columnWidth(c);
        if (fitsTheWidth) {
            QCOMPARE(list->columnWidth(5), FlightListWidths[5]);
            QVERIFY2(total <= list->viewport()->width(),
                     qPrintable(QStringLiteral("%1 in %2").arg(total).arg(list->viewport()->width())));
        } else {
            QVERIFY(total > list->viewport()->width());
        }
    }

    // A right-click on a row outside the selection selects it first, so that Delete names the
    // flight clicked; a right-click inside a selection of several keeps them all.
    void contextualClickActsOnTheRowClicked()
    {
        ListWindow f;
        const qint64 older = f.addRow(QStringLiteral("2015-06-01 12:00:00"));
        const qint64 newer = f.addRow(QStringLiteral("2015-06-02 12:00:00"), {}, 3725, QStringLiteral("1h2mn"));
        f.w->refillYears();
        QCOMPARE(f.list()->selectedRows(), QList<int>({0}));
        QStringList offered;
        QList<int> selectedAtMenu;
        f.w->popUpMenu = [&](QMenu *menu, const QPoint &) {
            offered.clear();
            for (QAction *a : menu->actions())
                offered << a->data().toString();
            selectedAtMenu = f.list()->selectedRows();
            return QStringLiteral("Del");
        };
        const QRect second = f.list()->visualItemRect(f.list()->topLevelItem(1));
        QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, second.center());
        QCOMPARE(selectedAtMenu, QList<int>({1}));
        QCOMPARE(f.w->Id_Vol, QString::number(older));
        QCOMPARE(offered, QStringList({"Del", "EditSite", "DemSite", "LocSite", "Fusion", "Voile", "UTC", "AttSite",
                                       "DiffSite"}));
        // The question names the row clicked, and "No" keeps it.
        QCOMPARE(f.t.dialogs->messages(),
                 QStringList({"Deleting flight " + QLocale().toString(QDate(2015, 6, 1), QLocale::ShortFormat)
                              + " Duration : 1h0mn ?"}));
        QCOMPARE(f.flightCount(), 2);

        // Inside a selection of two: both stay selected for the menu's actions on several.
        f.list()->topLevelItem(0)->setSelected(true);
        QCOMPARE(f.list()->selectedRows(), QList<int>({0, 1}));
        f.w->popUpMenu = [&](QMenu *menu, const QPoint &) {
            offered.clear();
            for (QAction *a : menu->actions())
                offered << a->data().toString();
            selectedAtMenu = f.list()->selectedRows();
            return QString();
        };
        QTest::mouseClick(f.list()->viewport(), Qt::RightButton, {}, second.center());
        QCOMPARE(selectedAtMenu, QList<int>({0, 1}));

        // The space bar opens the menu on the current flight, as before.
        f.list()->selectOnly(0);
        f.t.dialogs->yesNoAnswers = {true};
        f.w->popUpMenu = [&](QMenu *, const QPoint &) { return QStringLiteral("Del"); };
        f.list()->setFocus();
        QTest::keyClick(f.list(), Qt::Key_Space);
        QVERIFY(!f.value("V_ID", newer).isValid());
        QCOMPARE(f.list()->rowCount(), 1);
        QCOMPARE(f.list()->rowTag(0), QString::number(older));
        QCOMPARE(f.list()->selectedRows(), QList<int>({0}));
    }

    // The outliers question comes once per flight: refilling the list (after Preferences, an
    // SQL statement, a stored photo) shows the same flight with the answer given; choosing
    // another flight and coming back asks again.
    void outliersQuestionAskedOncePerFlight()
    {
        ListWindow f;
        f.app().Seuil_Aberrants = 2;
        // Five fixes with a GPS altitude above 9000 m: five outliers.
        QStringList lines = FlightFixture::track(36000).split(QStringLiteral("\r\n"));
        int spoilt = 0;
        for (QString &line : lines)
            if (line.startsWith(u'B') && line.size() >= 35 && spoilt < 5 && (&line - lines.data()) % 50 == 0) {
                line.replace(30, 5, QStringLiteral("09500"));
                ++spoilt;
            }
        QCOMPARE(spoilt, 5);
        const qint64 spiky = f.addRow(QStringLiteral("2015-06-02 12:00:00"), lines.join(QStringLiteral("\r\n")));
        f.addRow(QStringLiteral("2015-06-01 12:00:00"), FlightFixture::track(36000));
        const QString question = QStringLiteral("5 ") + f.app().T(392) + u'\n' + f.app().T(607);
        auto asked = [&] { return int(f.t.dialogs->messages().count(question)); };
        f.t.dialogs->yesNoAnswers = {true, true};

        f.w->refillYears();
        QCOMPARE(f.w->Id_Vol, QString::number(spiky));
        QCOMPARE(asked(), 1);
        f.w->Maj_Carnet(0);
        f.w->Maj_Carnet(0);
        QCOMPARE(asked(), 1);
        f.list()->selectOnly(1);
        QCOMPARE(asked(), 1);
        f.list()->selectOnly(0);
        QCOMPARE(asked(), 2);
    }

    void editTabWritesOnlyTheFlightItWasFilledFor()
    {
        ListWindow f;
        const qint64 broken = f.addRow(QStringLiteral("2015-06-01 12:00:00"), QStringLiteral("AXX\r\nB12\r\n"));
        const qint64 good = f.addRow(QStringLiteral("2015-06-02 12:00:00"), {}, 3600, QStringLiteral("1h0mn"),
                                     QStringLiteral("calm"), {}, QStringLiteral("alpha"));
        f.w->refillYears();
        QCOMPARE(f.w->Tx_Edit_Engin()->text(), QStringLiteral("ALPHA"));
        f.w->Tx_Edit_Engin()->setText(QStringLiteral("  mentor "));
        f.w->Tx_Edit_Comment()->setPlainText(QStringLiteral("l'air  \n"));
        f.w->Bt_Edit_OK()->click();
        QCOMPARE(f.value("V_Engin", good).toString(), QStringLiteral("MENTOR"));
        QCOMPARE(f.value("V_Commentaire", good).toString(), QStringLiteral("l'air  \n"));

        // A track that cannot be decoded: clipboard, message, and an edit tab that writes nothing.
        f.list()->selectOnly(1);
        QCOMPARE(f.w->Id_Vol, QString::number(broken));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AXX\r\nB12\r\n"));
        QVERIFY(f.t.dialogs->messages().last() == f.app().T(165));
        QVERIFY(!f.w->Bt_Edit_OK()->isEnabled());
        f.w->Bt_Edit_OK_Action();
        QCOMPARE(f.value("V_Engin", broken).toString(), QStringLiteral("ALPHA"));
        QCOMPARE(f.value("V_Site", broken).toString(), QStringLiteral("Planfait"));
    }

    // A glider name longer than the 17 characters a pilot may type (IGC headers carry such
    // names) is written back whole when only the comment is edited.
    void editTabWritesALongGliderNameBackWhole()
    {
        ListWindow f;
        const qint64 id = f.addRow(QStringLiteral("2015-06-02 12:00:00"), {}, 3600, QStringLiteral("1h0mn"),
                                   QStringLiteral("calm"), {}, QStringLiteral("Octagon 190 + Roadster 3"));
        f.w->refillYears();
        QLineEdit *glider = f.w->Tx_Edit_Engin();
        QCOMPARE(glider->text(), QStringLiteral("OCTAGON 190 + ROADSTER 3"));
        f.w->Tx_Edit_Comment()->setPlainText(QStringLiteral("soaring"));
        f.w->Bt_Edit_OK()->click();
        QCOMPARE(f.value("V_Engin", id).toString(), QStringLiteral("OCTAGON 190 + ROADSTER 3"));
        QCOMPARE(f.value("V_Commentaire", id).toString(), QStringLiteral("soaring"));
        glider->clear();
        QTest::keyClicks(glider, QStringLiteral("octagon 190 + roadster 3"));
        QCOMPARE(glider->text(), QStringLiteral("OCTAGON 190 + ROA"));
    }

    // Offline, the flight's map is drawn all the same, and on the edit page the glider field
    // shows what it holds, a click reaches it, and what is typed goes there, not to the list
    // (whose space bar opens the menu that deletes).
    void offlineTheMapIsDrawnAndTheEditTabTakesClicks()
    {
        ListWindow f;
        f.addRow(QStringLiteral("2015-06-01 12:00:00"), FlightFixture::track(36000));
        f.w->refillYears();
        QVERIFY(!f.w->Chkb_Internet()->isChecked());
        QVERIFY(f.w->lb_No_Web()->isHidden());
        QVERIFY(f.w->MapViewer()->hasView());
        QStringList menus;
        f.w->popUpMenu = [&](QMenu *, const QPoint &) {
            menus << QStringLiteral("menu");
            return QString();
        };
        f.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.w));
        f.w->wPanel()->setCurrentIndex(4);
        QLineEdit *glider = f.w->Tx_Edit_Engin();
        glider->clear();
        const QPoint at = glider->mapTo(f.w, glider->rect().center());
        QVERIFY(f.list()->hasFocus());

        QTest::mouseClick(f.w->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(QApplication::focusWidget(), glider);
        for (const char key : QByteArray("mentor 2"))
            QTest::keyClick(f.w->windowHandle(), key);
        QCOMPARE(glider->text(), QStringLiteral("MENTOR 2"));
        QVERIFY(menus.isEmpty());
        QCOMPARE(f.list()->selectedRows(), QList<int>({0}));
        f.w->wPanel()->setCurrentIndex(0);
        QVERIFY(f.w->MapViewer()->isVisible());
    }

    // A flight with a photo brings the photo tab to the front, its photo centred unscaled; one
    // without brings the map back.
    void aFlightWithAPhotoShowsItOnThePhotoTab()
    {
        ListWindow f;
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        f.addRow(QStringLiteral("2015-06-01 12:00:00"), FlightFixture::track(36000), 3600, QStringLiteral("1h0mn"), {},
                 QString::fromLatin1(png.toBase64()));
        f.addRow(QStringLiteral("2015-06-02 12:00:00"), FlightFixture::track(36000));
        f.w->refillYears();
        for (const int showing : {4, 2}) {
            f.list()->selectOnly(0);
            f.w->wPanel()->setCurrentIndex(showing);
            f.list()->selectOnly(1);
            QCOMPARE(f.list()->cellTag(1, 5).toString(), QStringLiteral("Photo"));
            QCOMPARE(f.w->wPanel()->currentIndex(), 2);
            QCOMPARE(f.w->PictCanvas.size(), QSize(8, 6));
            QCOMPARE(f.w->PictCanvasW, (f.w->Canvas1()->width() - 8) / 2);
            QCOMPARE(f.w->PictCanvasH, (f.w->Canvas1()->height() - 6) / 2);
            QVERIFY(!f.w->Bv_Img_Del()->isHidden());
            f.list()->selectOnly(0);
            QCOMPARE(f.w->wPanel()->currentIndex(), 0);
            QVERIFY(f.w->PictCanvas.isNull());
            QVERIFY(f.w->Bv_Img_Del()->isHidden());
        }
    }

    void mergeQuestionCancelChangesNothing()
    {
        ListWindow f;
        f.addRow(QStringLiteral("2015-06-01 12:00:00"));
        f.addRow(QStringLiteral("2015-06-02 12:00:00"));
        f.w->refillYears();
        f.list()->selectAll();
        f.t.dialogs->threeAnswers = {0};
        f.w->runMenuChoice(QStringLiteral("Fusion"), false);
        QCOMPARE(f.flightCount(), 2);
        QCOMPARE(f.t.dialogs->calls.last().kind, RecordingDialogs::Kind::Three);

        // From the keyboard menu the records merge at once; closing the manual flight window
        // any way but OK brings the deleted flight back.
        f.list()->selectAll();
        f.w->runMenuChoice(QStringLiteral("Fusion"), true);
        QVERIFY(W_VolManu::ifOpen());
        QCOMPARE(f.flightCount(), 1);
        QCOMPARE(W_VolManu::ifOpen()->Tx_Comment()->toPlainText(), QStringLiteral("2 flights merged"));
        W_VolManu::ifOpen()->close();
        QCOMPARE(f.flightCount(), 2);
    }
};

QTEST_MAIN(TestFlightListWindow)
#include "test_flight_list_window.moc"
