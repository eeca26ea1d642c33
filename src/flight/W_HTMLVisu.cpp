/*
 * Shows one track as a map page with a list of figures and the places of its ends, and leads to
 * its point table, its saving and its score report. Opening runs Ini_Champs and then Load_Carte,
 * both working on the track in Thread_Trace, so that must be set beforehand. The order matters:
 * drawMap selects a stored league in the list that Ini_Champs fills. Place names may arrive later
 * and are tied to placeLookUps, which is replaced for each flight.
 */
#include "flight/W_HTMLVisu.h"

#include "app/App.h"
#include "common/Anchors.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Web.h"
#include "flight/FlightSheet.h"
#include "flight/FlightWindows.h"
#include "flight/W_Grille.h"
#include "flight/W_Message.h"
#include "jobs/JobRunner.h"
#include "logbook/Sites.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

// The opener belongs to no window, so it can be set before the first one opens and outlasts each
// of them.
std::function<void()> &globeViewOpener()
{
    static std::function<void()> opener;
    return opener;
}

QPushButton *iconButton(QWidget *parent, const QImage &picture, const QRect &geometry)
{
    auto *b = new QPushButton(parent);
    b->setGeometry(geometry);
    b->setIcon(QPixmap::fromImage(picture));
    // The picture is 6 pixels smaller than the button each way: a 30 by 30 button holds a 24 by 24
    // icon.
    b->setIconSize(geometry.size() - QSize(6, 6));
    b->setAutoDefault(false);
    return b;
}

// Shows the place of a fix: the nearest known site, else its coordinates, which the web's
// name of the place replaces when it comes. The look-up ends with `context`.
void showPlace(QLabel *label, const PointIGC &p, QObject *context)
{
    App &a = app();
    // A closed database gives an empty name, which leads to the coordinates just as a place with
    // no known site nearby does.
    const QString site = a.db.isOpen() ? Nom_Site_Proche(a.db, p.Latitude, p.Longitude) : QString();
    if (!site.isEmpty()) {
        label->setText(site);
        return;
    }
    // The coordinates are written before the request, so they remain when there is no network or
    // no useful answer.
    label->setText(QString::number(p.Latitude, 'f', 5) + QStringLiteral(", ") + QString::number(p.Longitude, 'f', 5));
    if (!a.internetAvailable)
        return;
    // Seven significant digits are sent, whatever the size of the number: 45.1234567 becomes
    // 45.12346 and 6.12345678 becomes 6.123457.
    Geocode_Inverse(a.Hote_Geocodage,
                    QString::number(p.Latitude, 'g', 7) + QLatin1Char(',') + QString::number(p.Longitude, 'g', 7),
                    context, [label = QPointer<QLabel>(label)](const QString &answer) {
                        // The label may be gone when the answer comes, hence the guarded pointer.
                        // The parts of an answer are separated by percent signs, so "A%B" shows as
                        // "A B"; "%%" has no text in it and would only blank the coordinates.
                        if (label && !answer.isEmpty() && answer != QLatin1String("%%"))
                            label->setText(answer.split(QLatin1Char('%')).join(QLatin1Char(' ')));
                    });
}

} // namespace

void W_HTMLVisu::setGlobeViewOpener(std::function<void()> opener)
{
    globeViewOpener() = std::move(opener);
    // A window already open had its button set when it was built, so it is updated here.
    if (W_HTMLVisu *w = ifOpen())
        w->globeButton->setEnabled(static_cast<bool>(globeViewOpener()));
}

W_HTMLVisu::W_HTMLVisu()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 300);
    installFlightMenus(this, 10);

    App &a = app();
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    // The places below are laid out for this size: the viewer ends at 280 + 710 = 990 and 44 + 646
    // = 690, which leaves 10 pixels to the right and below.
    panel->resize(1000, 700);

    gridButton = iconButton(panel, a.Sheet(), {10, 8, 30, 30});
    saveButton = iconButton(panel, a.Save(), {46, 8, 30, 30});
    // The altitude pop-up is wider than laid out so that "Barometrische Höhe" shows whole; the
    // buttons after it move along.
    altitudes = new QComboBox(panel);
    altitudes->setGeometry(82, 12, 152, 22);
    globeButton = iconButton(panel, a.GE(), {240, 8, 30, 30});
    leagues = new QComboBox(panel);
    leagues->setGeometry(282, 12, 70, 22);
    scoreButton = iconButton(panel, a.Score1(), {358, 8, 30, 30});
    reportButton = iconButton(panel, a.List_check3(), {394, 8, 30, 30});
    declarationButton = iconButton(panel, a.Score_Upl(), {430, 8, 30, 30});
    closeButton = iconButton(panel, a.Exit22(), {960, 8, 30, 30});
    reportButton->hide();
    declarationButton->hide();

    takeOff = new QLabel(panel);
    takeOff->setGeometry(10, 46, 260, 18);
    landing = new QLabel(panel);
    landing->setGeometry(10, 66, 260, 18);
    figureList = new QTableWidget(0, 2, panel);
    figureList->setGeometry(10, 90, 260, 520);
    figureList->horizontalHeader()->hide();
    figureList->verticalHeader()->hide();
    figureList->horizontalHeader()->setStretchLastSection(true);
    // The figures wrap within the list's width; it never scrolls sideways.
    figureList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figureList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figureList->setSelectionMode(QAbstractItemView::NoSelection);
    figureList->setShowGrid(false);
    figureList->verticalHeader()->setDefaultSectionSize(figureList->fontMetrics().height() + 4);

    scorePanel = new QFrame(panel);
    scorePanel->setGeometry(10, 617, 224, 75);
    scorePanel->setFrameShape(QFrame::Box);
    scorePanel->hide();
    buildScorePanel();

    viewer = new MapView(panel);
    viewer->setGeometry(280, 44, 710, 646);

    auto *anchors = new Anchors(panel);
    anchors->lock(viewer, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    anchors->lock(figureList, Anchors::Left | Anchors::Top | Anchors::Bottom);
    anchors->lock(scorePanel, Anchors::Left | Anchors::Bottom);
    anchors->lock(closeButton, Anchors::Top | Anchors::Right);
    resize(1000, 700 + menuWidget()->sizeHint().height());

    // Without an opener the button would do nothing, so it stays disabled until there is one.
    globeButton->setEnabled(static_cast<bool>(globeViewOpener()));

    connect(gridButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_Grille_Action);
    connect(saveButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_Save_Action);
    connect(globeButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_GEarth_Action);
    connect(scoreButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_Score_Action);
    connect(reportButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_Report_Action);
    connect(declarationButton, &QPushButton::clicked, this, &W_HTMLVisu::Bv_Declaration_Action);
    // This signal also comes when the program changes the index, so refilling the list in
    // Ini_Champs or choosing a stored league in drawMap can run PopLeague_Change as well as the
    // user's choice.
    connect(leagues, &QComboBox::currentIndexChanged, this, &W_HTMLVisu::PopLeague_Change);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    Traduction();
    show();
}

void W_HTMLVisu::Traduction()
{
    const App &a = app();
    Curr_League.clear();
    scoreButton->setToolTip(a.T(184));
    // Clearing the list loses the choice, so it is kept and put back. On the first run the index
    // is -1 and becomes 0.
    const int alti = altitudes->currentIndex();
    altitudes->clear();
    // The order must stay: Bv_Save_Action takes index 1 as the barometric altitude.
    altitudes->addItems({a.T(53), a.T(52)});
    altitudes->setCurrentIndex(std::max(alti, 0));
}

void W_HTMLVisu::Ini_Champs()
{
    Traduction();
    App &a = app();
    leagues->clear();
    leagues->addItems(a.League_List);
    // A league number outside the list, such as -1, selects the first league.
    leagues->setCurrentIndex(a.NumLeague >= 0 && a.NumLeague < leagues->count() ? a.NumLeague : 0);

    figureList->setRowCount(0);
    // The place names still on their way belong to the flight shown before.
    delete placeLookUps;
    // Deleting the old object ended its look-ups; the new one is a child of the window, so closing
    // the window ends them too.
    placeLookUps = new QObject(this);
    takeOff->clear();
    landing->clear();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (!trace)
        return;
    QList<SheetFigure> figures = flightSheetFigures(*trace);
    figures.append({391, QString::number(trace->NbPoints)});
    figures.append({60, trace->sSite});
    // Label row 0 stands for no text row: the loop below writes "UTC" for it.
    figures.append({0, trace->GMTName});
    for (const SheetFigure &f : figures) {
        const int row = figureList->rowCount();
        figureList->insertRow(row);
        auto *label = new QTableWidgetItem(f.labelRow > 0 ? a.T(f.labelRow) : QStringLiteral("UTC"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        figureList->setItem(row, 0, label);
        figureList->setItem(row, 1, new QTableWidgetItem(f.value));
    }
    // The labels take what they need but leave the figures room for their widest text (at least
    // two fifths of the list); a label or a name longer than its room wraps onto a second line.
    figureList->setWordWrap(true);
    figureList->resizeColumnToContents(0);
    // This is the room a cell needs around its text: with a focus margin of 2 it is 2 * 3 + 4 = 10
    // pixels.
    const int margins = 2 * (figureList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, figureList) + 1) + 4;
    const int width = figureList->width() - 2 * figureList->frameWidth();
    int values = 0;
    for (int row = 0; row < figureList->rowCount(); ++row)
        values = std::max(values, figureList->fontMetrics().horizontalAdvance(figureList->item(row, 1)->text()) + margins);
    // The labels may use what the widest value leaves, and at least two thirds of the width. With
    // a width of 258, values of 80 leave 178 for the labels; values of 150 would leave 108, so the
    // limit is 172.
    const int labels = std::max(width - values, width * 2 / 3);
    // The limit only narrows the column; labels that need less keep their own width.
    figureList->setColumnWidth(0, std::min(figureList->columnWidth(0), labels));
    // The heights come last because the wrapping depends on the final column widths.
    figureList->resizeRowsToContents();

    // A track with no good points still gets its places, from the first and last of all its
    // points.
    const PointList &points = trace->Tb_Good_Points.empty() ? trace->Tb_Tot_Points : trace->Tb_Good_Points;
    if (!points.empty() && points.front() && points.back()) {
        showPlace(takeOff, *points.front(), placeLookUps);
        showPlace(landing, *points.back(), placeLookUps);
    }
}

void W_HTMLVisu::Load_Carte()
{
    // The page's libraries ship with the program: the track, the chart and the score are drawn
    // with or without a network; only the tiles need one.
    drawMap(app().Thread_Trace);
}

void W_HTMLVisu::drawMap(const std::shared_ptr<TraceIGC> &trace)
{
    if (!trace)
        return;
    LeafMap map;
    map.LeafTrace = trace;
    map.Data_Visu();
    const QString page = map.Html_FullVisu();
    if (!page.isEmpty()) {
        // Both pages are set before Add_Score runs, and HTML_NoScore starts as the page without a
        // score.
        HTML_Page = page;
        HTML_NoScore = page;
        bool drawn = false;
        if (trace->ScoreJSON.contains(QLatin1String("drawScore"))) {
            // The stored league is chosen only when it lies from 0 to 14 and the list has it;
            // otherwise the present choice stays.
            if (trace->Score_Idx_League >= 0 && trace->Score_Idx_League <= 14 && trace->Score_Idx_League < leagues->count())
                leagues->setCurrentIndex(trace->Score_Idx_League);
            drawn = Add_Score();
        }
        // A stored score that cannot be drawn leaves the flight as it stands.
        if (!drawn)
            viewer->showPage(page);
    }
    show();
}

void W_HTMLVisu::Bv_Grille_Action()
{
    if (!app().Thread_Trace)
        return;
    W_Grille *grid = W_Grille::instance();
    grid->Appel = QStringLiteral("W_TraceOrdi");
    // The table gets the shared track before it is filled, since Fill_Grille throws without one.
    // Its cuts therefore act on the track shown here.
    grid->gTrace = app().Thread_Trace;
    grid->Fill_Grille(QStringLiteral("ALL"));
}

void W_HTMLVisu::Bv_Save_Action()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (!trace || !trace->Decodage)
        return;
    const bool baro = altitudes->currentIndex() == 1;
    QString chosenFilter;
    // Without a working folder the dialog starts from the suggested name alone.
    const QString start = a.Wpath.isEmpty() ? trace->SuggNomTrace() : a.Wpath + QLatin1Char('/') + trace->SuggNomTrace();
    const QString path = QFileDialog::getSaveFileName(this, QString(), start, QStringLiteral("igc (*.igc);;gpx (*.gpx)"),
                                                      &chosenFilter);
    if (path.isEmpty())
        return;
    try {
        // The format follows the filter chosen in the dialog, not the ending of the path; anything
        // but the gpx filter means IGC.
        trace->saveTrackFile(path,
                             chosenFilter.startsWith(QLatin1String("gpx")) ? QStringLiteral("GPX") : QStringLiteral("IGC"),
                             baro);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e)); // the earlier file is still there
    }
}

void W_HTMLVisu::Bv_GEarth_Action()
{
    // Calling an empty std::function would throw, so the opener is tested first.
    if (globeViewOpener())
        globeViewOpener()();
}

void W_HTMLVisu::Bv_Report_Action()
{
    const App &a = app();
    W_Message *message = W_Message::instance();
    message->showReport(a.T(641), sReportScore, a.T(637));
    // The report also goes to the clipboard, replacing what was there, ready to be pasted
    // elsewhere.
    QApplication::clipboard()->setText(sReportScore);
}

void openFlightView()
{
    const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
    // A missing or undecoded track opens no window, and one already open is left as it is.
    if (!trace || !trace->Decodage)
        return;
    W_HTMLVisu *view = W_HTMLVisu::instance();
    view->Ini_Champs();
    view->Load_Carte();
}

W_HTMLVisu *flightViewFor(const std::shared_ptr<TraceIGC> &trace)
{
    // An open view is returned as it stands, even if it shows another track than the one asked
    // for.
    if (W_HTMLVisu *open = W_HTMLVisu::ifOpen())
        return open;
    // While a job runs no view is opened, so Thread_Trace is not replaced under it; callers must
    // expect null.
    if (!trace || !trace->Decodage || JobRunner::running())
        return nullptr;
    // The view shows the track in Thread_Trace, which may have moved on to another flight.
    app().Thread_Trace = trace;
    openFlightView();
    return W_HTMLVisu::ifOpen();
}
