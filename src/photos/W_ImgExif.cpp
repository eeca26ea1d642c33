/*
 * Lists the photos of a chosen folder and acts on the selected one. Picking a folder starts a
 * thumbnail job, after which imgExifStep fills the list from App::Images_Tb, whose indexes are the
 * row numbers. Showing a photo runs the tool on it and also sets ImgLat and ImgLong, the position
 * from which the map opens. Geo_SelPhoto writes a picked position, using the row and path that
 * Display_Map noted to recognise the photo.
 */
#include "photos/W_ImgExif.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/FolderChooser.h"
#include "common/LeadingNumber.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "photos/ExifTool.h"
#include "photos/PhotoFiles.h"
#include "photos/PhotoJobs.h"
#include "photos/PhotoLists.h"
#include "photos/PhotoWidgets.h"
#include "photos/W_DirPhotos.h"
#include "photos/W_ImgFull.h"
#include "tools/W_Html.h"
#include "track/Position.h"
#include "track/TrackEnv.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QToolButton>

namespace {
const QString Hyphens49(49, QLatin1Char('-'));
const QString Hyphens51(51, QLatin1Char('-'));

// Gives the record behind a list row, or null for -1 (nothing selected), a row past the end or an
// empty slot, so callers need a single test. The shared pointer keeps the record alive for the
// caller even if the list is replaced meanwhile.
std::shared_ptr<GeoPhoto> photoAt(int row)
{
    // While a photo job runs it may be replacing the list: no row has a photo then.
    if (JobRunner::running())
        return nullptr;
    const auto &list = app().Images_Tb;
    if (row < 0 || row >= int(list.size()))
        return nullptr;
    return list[size_t(row)];
}

// Ten significant digits, not ten decimals: 45.123456789 becomes "45.12345679", and trailing zeros
// are dropped.
QString plainNumber(double v)
{
    return QString::number(v, 'g', 10);
}
} // namespace

W_ImgExif::W_ImgExif()
{
    Placer placer;
    App &a = app();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(828, 601);
    c.LsbImg = placer.make<PhotoListBox>(this, "LsbImg", {20, 90, 362, 491});
    c.Bv_Folder = photoIconButton(this, "Bv_Folder", {20, 20, 30, 30}, a.Folder_pm());
    c.Lb1 = placer.label(this, "Lb1", {58, 25, 320, 20});
    c.Lb_Folder = placer.label(this, "Lb_Folder", {20, 58, 362, 20});
    QFont small = c.Lb_Folder->font();
    small.setPointSize(10);
    c.Lb_Folder->setFont(small);
    // Plain text keeps a folder name holding something like "<b>" from being taken as markup.
    c.Lb_Folder->setTextFormat(Qt::PlainText);
    c.Lb_Folder->hide();
    c.tx_Res = placer.make<QTextEdit>(this, "tx_Res", {400, 90, 408, 491});
    c.tx_Res->setReadOnly(true);
    c.tx_Res->setAcceptRichText(false);
    c.tx_Res->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.tx_Res->setStyleSheet(QStringLiteral("QTextEdit { background: white; }"));
    const int x0 = 598;
    c.Bv_FullImg = photoIconButton(this, "Bv_FullImg", {x0, 20, 30, 30}, a.Screen());
    c.Bv_GeoTag = photoIconButton(this, "Bv_GeoTag", {x0 + 36, 20, 30, 30}, a.Google_Pin25());
    c.Bv_Copie = photoIconButton(this, "Bv_Copie", {x0 + 72, 20, 30, 30}, a.Google_PinVR());
    c.Bv_DelGPS = photoIconButton(this, "Bv_DelGPS", {x0 + 108, 20, 30, 30}, a.Google_PinDel());
    c.Bv_CopieImg = photoIconButton(this, "Bv_CopieImg", {x0 + 144, 20, 30, 30}, a.Copie_photo());
    c.Bv_DelAllGPS = photoIconButton(this, "Bv_DelAllGPS", {x0 + 180, 20, 30, 30}, a.Delete_F());
    // These act on a listed photo or on the listed folder, so they stay hidden until Ini_Liste
    // runs.
    for (QToolButton *b : {c.Bv_FullImg, c.Bv_GeoTag, c.Bv_Copie, c.Bv_DelGPS, c.Bv_CopieImg, c.Bv_DelAllGPS})
        b->hide();
    setTabOrder(c.LsbImg, c.tx_Res);
    c.LsbImg->setFocus();

    c.LsbImg->setCellPainter([this](QPainter *g, const QRect &cell, int row, int column) {
        return LsbImg_CellBackgroundPaint(g, cell, row, column);
    });
    connect(c.LsbImg, &QTableWidget::cellClicked, this, [this](int row, int) { Display_Exif(row); });
    connect(c.Bv_Folder, &QToolButton::clicked, this, &W_ImgExif::Bv_Folder_Action);
    connect(c.Bv_DelAllGPS, &QToolButton::clicked, this, &W_ImgExif::Bv_DelAllGPS_Action);
    connect(c.Bv_GeoTag, &QToolButton::clicked, this, &W_ImgExif::Bv_GeoTag_Action);
    connect(c.Bv_FullImg, &QToolButton::clicked, this, &W_ImgExif::Bv_FullImg_Action);
    connect(c.Bv_DelGPS, &QToolButton::clicked, this, &W_ImgExif::Bv_DelGPS_Action);
    connect(c.Bv_Copie, &QToolButton::clicked, this, &W_ImgExif::Bv_Copie_Action);
    connect(c.Bv_CopieImg, &QToolButton::clicked, this, &W_ImgExif::Bv_CopieImg_Action);
    chooseFlightFolder = [](const QString &photos) { return W_DirPhotos::instance()->GetFolder(photos); };
    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(static_cast<QWidget *>(this), QSize(828, 601));
    centreOnParentWhenShown(this, QApplication::activeWindow());
    show();
}

// False leaves the date and time columns, and rows without a thumbnail, to the default drawing.
// While a job runs photoAt gives null, so repaints do not touch a list that is being rebuilt.
bool W_ImgExif::LsbImg_CellBackgroundPaint(QPainter *g, const QRect &cell, int row, int column)
{
    const auto photo = photoAt(row);
    if (column != 2 || !photo || photo->Thumbnail.isNull())
        return false;
    drawThumbnail(g, cell, photo->Thumbnail);
    return true;
}

void W_ImgExif::Bv_Folder_Action()
{
    App &a = app();
    chooseImagesFolder();
    if (a.Images_Vig_Folder.isEmpty())
        return;
    if (!Outils_Photo::Exiftool_Present()) {
        Message_OK(a.T(TextNoExiftool));
        return;
    }
    // The reading goes on as a job, so the list is not refreshed here but in imgExifStep, once the
    // job is done.
    W_Wait::start(std::make_unique<Vignette_Tb>(), QStringLiteral("Img_Exif"), TextDownloadImages);
}

void W_ImgExif::Ini_Liste()
{
    for (QToolButton *b : {c.Bv_DelGPS, c.Bv_DelAllGPS, c.Bv_GeoTag, c.Bv_FullImg, c.Bv_Copie, c.Bv_CopieImg})
        b->show();
    const auto env = appTrackEnv();
    QStringList dates;
    QStringList times;
    for (const auto &p : app().Images_Tb) {
        // A missing record or an undated one still adds an empty text to both lists. Skipping it
        // would shift the rows after it, and a click would then act on the wrong photo.
        dates << (p && p->dDate.isValid() ? env->shortDate(p->dDate.date()) : QString());
        times << (p && p->dDate.isValid() ? env->shortTime(p->dDate.time()) : QString());
    }
    c.LsbImg->fill(dates, times);
    if (!dates.isEmpty())
        c.LsbImg->selectRow(0);
    // Selecting a row in code emits no cellClicked, so the first photo's tags have to be asked for
    // explicitly. With an empty list photoAt(0) is null and nothing happens.
    Display_Exif(0);
}

void W_ImgExif::showAll(const QString &text)
{
    c.tx_Res->setPlainText(text);
}

void W_ImgExif::Display_Exif(int row)
{
    const auto photo = photoAt(row);
    if (!photo || photo->sPath.isEmpty())
        return;
    // The -c format asks ExifTool for coordinates in decimal degrees with six decimals.
    // Display_Map later reads them back as a leading number, which the default text in degrees,
    // minutes and seconds would not allow, as it does not start with the full value.
    const Outils_Photo::ToolRun r =
        Outils_Photo::run({QStringLiteral("-c"), QStringLiteral("%.6f"), photo->sPath}, Outils_Photo::DisplayTimeoutMs);
    if (r.exitCode != 0) {
        showAll(Outils_Photo::resultText(r));
        return;
    }
    const QString position = Parse_GPS(r.output);
    if (position.isEmpty()) {
        showAll(r.output);
        // Normally a photo without a position clears the pair, so it does not inherit the
        // coordinates of the photo shown before it. Once Bv_Copie has set MemPos the last position
        // read is kept, and the map opens there for this photo.
        if (!MemPos) {
            ImgLat.clear();
            ImgLong.clear();
        }
        return;
    }
    // Fields 0 to 3 are latitude, longitude, altitude and modification date; value() yields an
    // empty text for a field that is absent.
    const QStringList f = position.split(QLatin1Char('*'));
    const App &a = app();
    showAll(Hyphens49 + QLatin1Char('\n') + a.T(TextCoordinates) + QStringLiteral(" : ") + f.value(0) + QLatin1Char(' ')
            + f.value(1) + QLatin1Char(' ') + f.value(2) + QStringLiteral("m\n") + a.T(TextModified)
            + QStringLiteral(" : ") + f.value(3) + QLatin1Char('\n') + Hyphens49 + QLatin1Char('\n') + r.output);
    // A photo with its own position replaces the pair even when MemPos is set, so a kept position
    // only serves photos that have none.
    ImgLat = f.value(0).trimmed();
    ImgLong = f.value(1).trimmed();
}

void W_ImgExif::Bv_DelGPS_Action()
{
    const auto photo = photoAt(c.LsbImg->selectedRow());
    if (!photo || photo->sPath.isEmpty() || !Outils_Photo::Exiftool_Present())
        return;
    // This call does not ask for -overwrite_original; ExifTool's default is then to keep the
    // untouched picture beside the new one, with "_original" added to its name.
    showAll(Outils_Photo::resultText(
        Outils_Photo::run({QStringLiteral("-gps:all="), photo->sPath}, Outils_Photo::DeleteOneTimeoutMs)));
}

void W_ImgExif::Bv_DelAllGPS_Action()
{
    const QString folder = app().Images_Vig_Folder;
    if (folder.isEmpty() || !Outils_Photo::Exiftool_Present())
        return;
    // The target is the folder last chosen, whatever row is selected. With -overwrite_original
    // ExifTool leaves no copy of the former files, so the deleted tags cannot be brought back from
    // the folder.
    showAll(Outils_Photo::resultText(Outils_Photo::run(
        {QStringLiteral("-gps:all="), QDir::cleanPath(folder), QStringLiteral("-overwrite_original")},
        Outils_Photo::DeleteFolderTimeoutMs)));
}

void W_ImgExif::Bv_FullImg_Action()
{
    Load_Full_Img(c.LsbImg->selectedRow());
}

void W_ImgExif::Load_Full_Img(int row)
{
    loadFullImage(app().Images_Tb, row);
}

void W_ImgExif::Display_Map()
{
    App &a = app();
    // Row and path are both noted because the list can change while the map is open; Geo_SelPhoto
    // compares the two before writing.
    CurrRow = c.LsbImg->selectedRow();
    const auto photo = photoAt(CurrRow);
    CurrPath = photo ? photo->sPath : QString();
    // Each coordinate falls back on its own to the Finder value when it is empty. A value out of
    // range becomes 0, so a latitude of 95 opens the map at the equator, while exactly 90 is kept.
    double lat = leadingNumber(ImgLat.isEmpty() ? a.FinderLat : ImgLat);
    double lon = leadingNumber(ImgLong.isEmpty() ? a.FinderLong : ImgLong);
    if (lat > 90 || lat < -90)
        lat = 0;
    if (lon > 180 || lon < -180)
        lon = 0;
    openPositionPicker(lat, lon, QStringLiteral("W_ImgExif"));
}

void W_ImgExif::Geo_SelPhoto(const Position &p)
{
    App &a = app();
    if (!noteWithTwoButtons(QString(), a.T(TextGeotag) + QStringLiteral(" ?"), QStringLiteral("OK"), a.T(TextCancel)))
        return;
    // Looked up only after the question is answered, so the checks below see the list as it is
    // now. A job still running gives null here and nothing is written.
    const auto photo = photoAt(CurrRow);
    // The list may have changed while the map was open: only the photo the map was opened for
    // is ever written.
    if (!photo || CurrPath.isEmpty() || photo->sPath != CurrPath || !QFileInfo(photo->sPath).isFile())
        return;
    const QString report = Hyphens51 + QLatin1Char('\n') + QFileInfo(photo->sPath).fileName() + QLatin1Char('\n')
        + Hyphens51 + QLatin1Char('\n') + a.T(TextLatitude) + QStringLiteral(" : ") + plainNumber(p.Latitude)
        + QLatin1Char('\n') + a.T(TextLongitude) + QStringLiteral(" : ") + plainNumber(p.Longitude) + QLatin1Char('\n')
        + a.T(TextElevation) + QStringLiteral(" : ") + QString::number(p.Altitude) + QLatin1Char('\n') + Hyphens51
        + QLatin1Char('\n');
    // The tool's answer is needed to build this text, so the report appears only when the write
    // has ended, whether it worked or not.
    showAll(report + Outils_Photo::Exif_Ecrit_GPS(photo->sPath, p));
}

void W_ImgExif::Bv_CopieImg_Action()
{
    // Missing coordinates are no obstacle, only a question: OK copies the photo all the same.
    if (ImgLat.isEmpty() || ImgLong.isEmpty()) {
        if (!noteWithTwoButtons(QString(), app().T(TextNoCoordinates), QStringLiteral("OK"), app().T(TextCancel)))
            return;
    }
    Copy_Photo();
}

void W_ImgExif::Copy_Photo()
{
    App &a = app();
    if (a.Wpath.isEmpty())
        return;
    // The copy needs a "Photos" folder already present under Wpath; it is not created here, and
    // without it the method ends with no message.
    const QString photos = QDir(a.Wpath).filePath(QStringLiteral("Photos"));
    if (!QFileInfo(photos).isDir())
        return;
    // Taken before the chooser opens, so the photo copied is the one that was selected when the
    // copy was asked for.
    const auto photo = photoAt(c.LsbImg->selectedRow());
    if (!photo)
        return;
    const QString chosen = chooseFlightFolder ? chooseFlightFolder(photos) : QString();
    if (chosen.isEmpty())
        return;
    QString error;
    switch (copyPhotoInto(photo->sPath, chosen, &error)) {
    case CopyResult::Copied:
        showAll(QFileInfo(photo->sPath).fileName() + QLatin1Char('\n') + a.T(TextCopyMade));
        break;
    // A photo that is already in the chosen folder gets the same message as a fresh copy.
    case CopyResult::SameFile:
        showAll(QFileInfo(photo->sPath).fileName() + QLatin1Char('\n') + a.T(TextCopyMade));
        break;
    case CopyResult::Failed:
        showAll(a.T(TextCopyError) + QStringLiteral(" : ") + error);
        break;
    case CopyResult::Missing:
        break;
    }
}

// The constructor sets no captions, so code that opens the window has to call this too, as
// imgExifStep does.
void W_ImgExif::Traduction()
{
    const App &a = app();
    c.Lb1->setText(a.T(TextSelectImages));
    c.Bv_DelAllGPS->setToolTip(a.T(TextDeleteAll));
    c.Bv_GeoTag->setToolTip(a.T(TextGeotag));
    c.Bv_DelGPS->setToolTip(a.T(TextDeleteOne));
    c.Bv_FullImg->setToolTip(a.T(TextFullScreen));
    c.Bv_Copie->setToolTip(a.T(TextCopyCoordinates));
    c.Bv_CopieImg->setToolTip(a.T(TextCopyImage));
}

void W_ImgExif::closeEvent(QCloseEvent *event)
{
    // Only the display is emptied; the records stay in App::Images_Tb.
    c.LsbImg->clearContents();
    c.LsbImg->setRowCount(0);
    c.tx_Res->clear();
    event->accept();
}

void imgExifStep()
{
    const App &a = app();
    // A newly built window shows itself from its constructor, so it is on screen with the folder
    // name even when the message below says there are no images. In that case Ini_Liste does not
    // run, and the list and buttons stay as they were.
    W_ImgExif *w = W_ImgExif::instance();
    w->Traduction();
    w->Lb_Folder()->setText(QDir::toNativeSeparators(a.Images_Vig_Folder));
    w->Lb_Folder()->show();
    if (Outils_Photo::Exiftool_Erreur() == 0 && !a.Images_Tb.empty()) {
        w->Ini_Liste();
        w->show();
        w->raise();
        w->activateWindow();
    } else {
        Message_OK(a.T(TextNoImages));
    }
}
