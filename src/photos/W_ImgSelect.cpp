/*
 * Drives the geotagging steps over state held in the App object: the chosen folders, the photo
 * list Images_Tb and the flight in Thread_Trace. Choosing a folder enables the thumbnail and
 * geotag buttons, which each start a job through W_Wait; Ini_Liste copies the photo list into the
 * table, and Geo_Retour deals with the outcome of a geotag run. The two clocks are reduced to one
 * offset, which serves both the in-flight colours and the correction passed to the geotag job.
 * Table row n stands for entry n of Images_Tb, so the table must be refilled whenever that list is
 * replaced.
 */
#include "photos/W_ImgSelect.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/seams/FolderChooser.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "jobs/WaitWindow.h"
#include "photos/ExifTool.h"
#include "photos/GeotagClock.h"
#include "photos/PhotoFiles.h"
#include "photos/PhotoJobs.h"
#include "photos/PhotoWidgets.h"
#include "photos/W_ImgFull.h"
#include "track/TraceIGC.h"
#include "track/TrackEnv.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {
// Plain text matters because folder paths and translated texts end up in these labels: QLabel
// would otherwise take a text that looks like markup for rich text and not show it as written.
QLabel *label(QWidget *parent, const char *name, QRect at, const QString &text)
{
    QLabel *l = Placer().label(parent, name, at, text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel *stepNumber(QWidget *parent, const char *name, QRect at, const QString &text)
{
    QLabel *l = label(parent, name, at, text);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(20);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { color: #FF0000; }"));
    l->setAutoFillBackground(true);
    return l;
}

// Disabled, so the user cannot type a time: the text changes only from code, which keeps it in
// step with the QDateTime that stepClock moves.
QLineEdit *clockField(QWidget *parent, const char *name, QRect at)
{
    QLineEdit *f = Placer().field(parent, name, at, QStringLiteral("0"));
    f->setAlignment(Qt::AlignRight);
    f->setEnabled(false);
    return f;
}

// Gives a civil time, by way of its count of seconds, the QDateTime form that dCamera and dGPS
// use.
QDateTime naive(const CivilTime &t)
{
    return naiveTime(t.seconds());
}
} // namespace

W_ImgSelect::W_ImgSelect()
{
    Placer placer;
    App &a = app();
    // Closing the window destroys it, so the offset and both clocks are lost with it and a pointer
    // to it must not be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(815, 449);
    c.LsbImg = placer.make<PhotoListBox>(this, "LsbImg", {435, 14, 360, 415});
    c.Lb1 = label(this, "Lb1", {92, 78, 290, 20}, QStringLiteral("Choisir le dossier photos "));
    c.Lb_Folder = label(this, "Lb_Folder", {92, 99, 324, 20}, QStringLiteral("/home/pilot/Pictures"));
    QFont small = c.Lb_Folder->font();
    small.setPointSize(10);
    c.Lb_Folder->setFont(small);
    // Stays hidden while it holds sample text; Bv_Folder_Action shows it once there is a real
    // path.
    c.Lb_Folder->hide();
    c.Label5 = stepNumber(this, "Label5", {23, 166, 22, 20}, QStringLiteral("2"));
    c.Label6 = stepNumber(this, "Label6", {23, 78, 22, 20}, QStringLiteral("1"));
    c.Label7 = stepNumber(this, "Label7", {23, 238, 22, 20}, QStringLiteral("3"));
    c.Lb2 = label(this, "Lb2", {92, 166, 290, 20}, QStringLiteral("Afficher les vignettes"));
    c.Lb4 = label(this, "Lb4", {92, 367, 290, 20}, QStringLiteral("Lancer le geotagging"));
    c.Label10 = stepNumber(this, "Label10", {23, 365, 22, 20}, QStringLiteral("4"));
    c.Bv_Vign = photoIconButton(this, "Bv_Vign", {50, 161, 30, 30}, a.Image());
    // This button and Bv_GeoTag stay off until Bv_Folder_Action finds both folders set.
    c.Bv_Vign->setEnabled(false);
    c.Bv_GeoTag = photoIconButton(this, "Bv_GeoTag", {50, 361, 30, 30}, a.Punaise2());
    c.Bv_GeoTag->setEnabled(false);
    // Sample text until setFlightLine replaces it. The bold font set below is the one
    // setFlightLine copies and shrinks, and its 12 points are the size that search starts from.
    c.LbTrace = label(this, "LbTrace", {20, 22, 396, 28},
                      QStringLiteral("DD/MM/YYYY   Take-off Time 14:15 - Landing Time 16:18"));
    c.LbTrace->setAlignment(Qt::AlignCenter);
    QFont bold = c.LbTrace->font();
    bold.setBold(true);
    bold.setPointSize(12);
    c.LbTrace->setFont(bold);
    c.LbTrace->setStyleSheet(QStringLiteral("QLabel { color: #00FF00; }"));
    c.Bv_Folder = photoIconButton(this, "Bv_Folder", {50, 72, 30, 30}, a.Folder_pm());
    c.Bv_Clock = photoIconButton(this, "Bv_Clock", {50, 233, 30, 30}, a.Clock2());
    c.Lb_GPSAffichait = label(this, "Lb_GPSAffichait", {85, 236, 178, 20}, QStringLiteral("Quand le GPS affichait :"));
    c.Lb_GPSAffichait->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.UpDownArrows1 = placer.make<UpDownArrows>(this, "UpDownArrows1", {329, 235, 13, 23});
    c.tx_tGPS = clockField(this, "tx_tGPS", {270, 234, 57, 22});
    c.UpDownArrows2 = placer.make<UpDownArrows>(this, "UpDownArrows2", {329, 260, 13, 23});
    c.tx_tAppareil = clockField(this, "tx_tAppareil", {270, 259, 57, 22});
    c.Lb_AppAffichait = label(this, "Lb_AppAffichait", {79, 261, 184, 20}, QStringLiteral("l'appareil affichait :"));
    c.Lb_AppAffichait->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Lb_Decalage = label(this, "Lb_Decalage", {66, 286, 261, 27}, QStringLiteral("Décalage appareil - GPS   +22h12"));
    c.Lb_Decalage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont violet = c.Lb_Decalage->font();
    violet.setBold(true);
    c.Lb_Decalage->setFont(violet);
    c.Lb_Decalage->setStyleSheet(QStringLiteral("QLabel { color: #8000FF; }"));

    // Colours and thumbnails are computed at paint time and not stored in the cells, so a changed
    // offset shows as soon as the list is repainted.
    c.LsbImg->setCellPainter([this](QPainter *g, const QRect &cell, int row, int column) {
        return LsbImg_CellBackgroundPaint(g, cell, row, column);
    });
    // The column is dropped: a click anywhere in a row opens that row's photo.
    connect(c.LsbImg, &QTableWidget::cellClicked, this, [this](int row, int) { Load_Full_Img(row); });
    connect(c.Bv_Vign, &QToolButton::clicked, this, &W_ImgSelect::Bv_Vign_Action);
    connect(c.Bv_GeoTag, &QToolButton::clicked, this, &W_ImgSelect::Bv_GeoTag_Action);
    connect(c.Bv_Folder, &QToolButton::clicked, this, &W_ImgSelect::Bv_Folder_Action);
    connect(c.Bv_Clock, &QToolButton::clicked, this, &W_ImgSelect::Bv_Clock_Action);
    connect(c.UpDownArrows1, &UpDownArrows::upPressed, this, &W_ImgSelect::UpDownArrows1_Up);
    connect(c.UpDownArrows1, &UpDownArrows::downPressed, this, &W_ImgSelect::UpDownArrows1_Down);
    connect(c.UpDownArrows2, &UpDownArrows::upPressed, this, &W_ImgSelect::UpDownArrows2_Up);
    connect(c.UpDownArrows2, &UpDownArrows::downPressed, this, &W_ImgSelect::UpDownArrows2_Down);
    centreOnParentWhenShown(this, QApplication::activeWindow());
}

QString W_ImgSelect::shortTime(const QDateTime &t) const
{
    return t.isValid() ? appTrackEnv()->shortTime(t.time()) : QString();
}

// Joins the photo's own date, the current offset and the flight's two limits. A missing photo,
// trace, take-off or landing counts as not in flight, so such a row is painted orange and
// ListFirst passes over it.
bool W_ImgSelect::photoInFlight(int row) const
{
    if (JobRunner::running()) // a photo job may be replacing the list
        return false;
    const auto &list = app().Images_Tb;
    const auto &trace = app().Thread_Trace;
    if (row < 0 || row >= int(list.size()) || !list[size_t(row)] || !trace || !trace->DT_Deco || !trace->DT_Attero)
        return false;
    return inFlight(list[size_t(row)]->dDate, DecSecondes, trace->DT_Deco->seconds(), trace->DT_Attero->seconds());
}

// Column 1 gets only a background and column 2 its thumbnail. The result is true only when the
// thumbnail was drawn here; a photo without one returns false like the remaining columns.
bool W_ImgSelect::LsbImg_CellBackgroundPaint(QPainter *g, const QRect &cell, int row, int column)
{
    if (JobRunner::running()) // a photo job may be replacing the list
        return false;
    const auto &list = app().Images_Tb;
    if (row < 0 || row >= int(list.size()) || !list[size_t(row)])
        return false;
    if (column == 1) {
        g->fillRect(cell, photoInFlight(row) ? QColor(102, 255, 102) : QColor(255, 170, 50));
        return false;
    }
    if (column == 2 && !list[size_t(row)]->Thumbnail.isNull()) {
        drawThumbnail(g, cell, list[size_t(row)]->Thumbnail);
        return true;
    }
    return false;
}

// The outcome of the choice is read back from the two folder fields of App. With either one empty,
// the label and both buttons stay as they were.
void W_ImgSelect::Bv_Folder_Action()
{
    App &a = app();
    chooseImagesFolder();
    if (a.Images_Vig_Folder.isEmpty() || a.Images_Folder.isEmpty())
        return;
    c.Lb_Folder->setText(QDir::toNativeSeparators(a.Images_Vig_Folder));
    c.Lb_Folder->show();
    c.Bv_Vign->setEnabled(true);
    c.Bv_GeoTag->setEnabled(true);
}

void W_ImgSelect::Bv_Vign_Action()
{
    if (app().Images_Vig_Folder.isEmpty())
        return;
    W_Wait::start(std::make_unique<Vignette_Tb>(), QStringLiteral("Img_Select"), TextDownloadImages);
}

// Adds one entry per photo even when the pointer is null or the date invalid, using empty strings
// then. Skipping such a photo would shift the later rows away from their indexes in Images_Tb, and
// the colours and clicks would go to the wrong photos.
void W_ImgSelect::Ini_Liste()
{
    const auto env = appTrackEnv();
    QStringList dates;
    QStringList times;
    for (const auto &p : app().Images_Tb) {
        dates << (p && p->dDate.isValid() ? env->shortDate(p->dDate.date()) : QString());
        times << (p && p->dDate.isValid() ? env->shortTime(p->dDate.time()) : QString());
    }
    c.LsbImg->fill(dates, times);
}

void W_ImgSelect::Load_Full_Img(int row)
{
    loadFullImage(app().Images_Tb, row);
}

// Moves one clock, given by reference, and its matching field, then recomputes the offset. With
// both clocks at 14:15, one press of the upper up arrow makes dGPS 14:16 and leaves dCamera at
// 14:15. The photo list is not repainted here; Bv_Clock_Action asks for that.
void W_ImgSelect::stepClock(QDateTime &clock, int seconds, QLineEdit *field)
{
    // A clock is invalid until Traduction has found a take-off time, and the arrows do nothing
    // until then.
    if (!clock.isValid())
        return;
    clock = clock.addSecs(seconds);
    field->setText(shortTime(clock));
    CalcDiffTime();
    field->update();
}

// Copies the offset into the four members that photoInFlight and Bv_GeoTag_Action read later. If
// either clock is invalid, the previous offset and its label both stay.
void W_ImgSelect::CalcDiffTime()
{
    if (!dCamera.isValid() || !dGPS.isValid())
        return;
    const ClockOffset o = clockOffset(dCamera, dGPS);
    DecSecondes = o.DecSecondes;
    DecSign = o.DecSign;
    DecHour = o.DecHour;
    DecMin = o.DecMin;
    c.Lb_Decalage->setText(app().T(TextCameraGap) + offsetText(o));
}

void W_ImgSelect::Bv_Clock_Action()
{
    if (c.LsbImg->rowCount() > 0)
        ListFirst();
}

// Selects the first photo in flight under the current offset. When none qualifies the selection is
// left alone, but the repaint still happens, so the colours follow the new offset either way.
void W_ImgSelect::ListFirst()
{
    for (int i = 0; i < c.LsbImg->rowCount(); ++i) {
        if (photoInFlight(i)) {
            c.LsbImg->selectRow(i);
            break;
        }
    }
    c.LsbImg->viewport()->update();
}

void W_ImgSelect::Bv_GeoTag_Action()
{
    App &a = app();
    if (a.Images_Vig_Folder.isEmpty() || a.Images_Folder.isEmpty() || !a.Thread_Trace)
        return;
    // The correction text and the time zone name go into App before the job starts, so that they
    // are in place for it. Later steps of the arrows do not alter this text.
    ClockOffset o;
    o.DecSecondes = DecSecondes;
    o.DecSign = DecSign;
    o.DecHour = DecHour;
    o.DecMin = DecMin;
    a.Images_Decalage = correctionText(o);
    a.Images_UTC = a.Thread_Trace->GMTName;
    W_Wait::start(std::make_unique<Exif_Tag>(), QStringLiteral("Exif_Geo"), TextGeotagging);
}

// Copied and failed photos are judged separately. With 3 copied and 2 failed, the failures are
// listed and the photo list is then loaded; with 0 and 2, only the failures are shown; with 0 and
// 0, the message says that nothing was geotagged.
void W_ImgSelect::Geo_Retour(WaitWindow *wait)
{
    if (wait)
        wait->closeWindow();
    // What this run did, not what the flight's folder holds: photos of an earlier run count
    // for nothing, and every photo that failed is named.
    const Outils_Photo::GeotagOutcome outcome = Exif_Tag::lastOutcome();
    if (!outcome.failures.isEmpty())
        Message_OK(app().T(OwnText::photosNotGeotagged) + QLatin1Char('\n') + outcome.failures.join(QLatin1Char('\n')));
    if (outcome.copied.isEmpty()) {
        if (outcome.failures.isEmpty())
            Message_OK(app().T(TextNoGeotagged));
        return;
    }
    W_Wait::start(std::make_unique<Photos_Tb>(), QStringLiteral("Img_Slide_Select"), TextDownloadImages);
}

void W_ImgSelect::Traduction()
{
    const App &a = app();
    c.Lb1->setText(a.T(TextSelectImages));
    c.Lb2->setText(a.T(TextThumbnails));
    c.Lb4->setText(a.T(TextRunGeotag));
    const auto &trace = a.Thread_Trace;
    if (!trace || !trace->DT_Deco)
        return;
    // Both clocks start at the take-off time, a reading close to the photos of interest, which
    // makes their difference zero and matches the 0h00 written below.
    dCamera = naive(*trace->DT_Deco);
    dGPS = naive(*trace->DT_Deco);
    c.tx_tGPS->setText(shortTime(dGPS));
    c.tx_tAppareil->setText(shortTime(dCamera));
    c.Lb_GPSAffichait->setText(a.T(TextGpsShowed));
    c.Lb_AppAffichait->setText(a.T(TextCameraShowed));
    c.Lb_Decalage->setText(a.T(TextCameraGap) + QStringLiteral(" 0h00"));
}

// Tries 12 points down to 7 and keeps the first size that fits. If the text measures 420 pixels at
// 12 and 390 at 11 in a label 396 wide, 11 is used. At 7 the search ends even if the text is still
// too wide.
void W_ImgSelect::setFlightLine(const QString &text)
{
    QFont f = c.LbTrace->font();
    for (int size = 12; size >= 7; --size) {
        f.setPointSize(size);
        if (QFontMetrics(f).horizontalAdvance(text) <= c.LbTrace->width())
            break;
    }
    c.LbTrace->setFont(f);
    c.LbTrace->setText(text);
}

// Without a trace the line is empty. A missing date or time leaves only its own place blank, and
// the captions remain.
QString flightLine()
{
    const App &a = app();
    const auto &t = a.Thread_Trace;
    if (!t)
        return {};
    const auto env = appTrackEnv();
    auto time = [&](const std::optional<CivilTime> &c) {
        return c ? env->shortTime(QTime(c->hour(), c->minute(), c->second())) : QString();
    };
    const QString date = t->Date_Vol ? env->shortDate(t->Date_Vol->date()) : QString();
    return date + QStringLiteral("  ") + a.T(TextTakeOff) + QLatin1Char(' ') + time(t->DT_Deco) + QStringLiteral(" - ")
        + a.T(TextLanding) + QLatin1Char(' ') + time(t->DT_Attero);
}
