/*
 * Connects the photo features to the main window's buttons, the Tools menu and the wait window.
 * registerPhotos files the handlers under their opener and step names, so it has to run before
 * they can be reached. A handler checks its conditions, then either finishes the work itself or
 * starts a job under a step name; the step registered under that name shows the result once the
 * job has ended. The two halves exchange data through the application object, mainly Images_Tb and
 * the folder fields.
 */
#include "photos/PhotoEntries.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "app/seams/FolderChooser.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "jobs/W_Wait.h"
#include "main/FlightListWidget.h"
#include "main/W_Main.h"
#include "photos/ExifTool.h"
#include "photos/FlightPhoto.h"
#include "photos/PhotoFiles.h"
#include "photos/PhotoJobs.h"
#include "photos/PhotoWidgets.h"
#include "photos/W_ImgExif.h"
#include "photos/W_ImgSelect.h"
#include "tools/W_Html.h"
#include "tools/W_HtmlFull.h"
#include "track/TraceIGC.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace {
FlightPhotoChooser &photoChooser()
{
    // Returned by reference so that setFlightPhotoChooser can replace the stored function; while
    // it is empty, chooseFlightPhoto falls back to the system dialog.
    static FlightPhotoChooser chooser;
    return chooser;
}

QString chooseFlightPhoto(const QString &start)
{
    if (photoChooser())
        return photoChooser()(start);
    return QFileDialog::getOpenFileName(W_Main::ifOpen(), QString(), start, QStringLiteral("photo/jpg (*.jpg *.JPG)"));
}

void showFlightPhotos()
{
    // The list is empty in several cases: the tool was not found, the read failed, or none of the
    // photos has a GPS position. The same message covers them.
    if (app().Images_Tb.empty())
        Message_OK(app().T(TextNoImages));
    else
        openPhotoMap();
}
} // namespace

void setFlightPhotoChooser(FlightPhotoChooser chooser)
{
    photoChooser() = std::move(chooser);
}

void Bv_Img_Find_Action()
{
    W_Main *m = W_Main::ifOpen();
    if (!m || m->Id_Vol.isEmpty())
        return;
    App &a = app();
    const QString file = chooseFlightPhoto(a.Wpath);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QImageReader reader(file);
    // Applies the orientation recorded in the file now, because the reduced picture is drawn into
    // a new image that does not keep it.
    reader.setAutoTransform(true);
    const QImage source = reader.read();
    if (source.isNull()) {
        Message_OK(a.T(TextImageError));
        return;
    }
    CanvasPhoto p;
    if (!Load_Img_Mini(source, m->Canvas1()->size(), p))
        return; // too small: the flight keeps its photo
    m->PictCanvas = p.picture;
    m->PictCanvasW = p.x;
    m->PictCanvasH = p.y;
    m->Canvas1()->update();
    // What is stored is the picture already reduced to this canvas, not the chosen file, so a
    // later display cannot bring back the original size.
    const QString error = Db_Img_Mini(a.db, m->Id_Vol, photoText(m->PictCanvas));
    if (!error.isEmpty())
        Message_OK(error);
    m->Maj_Carnet(m->Lst_Vol()->selectedRow());
}

void Bv_Img_Del_Action()
{
    W_Main *m = W_Main::ifOpen();
    if (!m || m->Id_Vol.isEmpty())
        return;
    App &a = app();
    if (!Question_OK_Annuler(a.T(TextRemovePhoto) + QStringLiteral(" ?")))
        return;
    m->PictCanvas = QImage();
    const QString error = Db_Img_Mini(a.db, m->Id_Vol, QString());
    if (!error.isEmpty())
        Message_OK(error);
    m->Canvas1()->update();
    m->Maj_Carnet(m->Lst_Vol()->selectedRow());
}

void Bv_Photo_Action()
{
    W_Main *m = W_Main::ifOpen();
    if (!m || !m->CurrTrace)
        return;
    App &a = app();
    // The tool is looked for before the disk is touched, so without it no flight folder or track
    // copy is made.
    if (!Outils_Photo::Exiftool_Present()) {
        Message_OK(a.T(TextNoExiftool));
        return;
    }
    // This call also sets Images_Folder, which the constructor of Photos_Tb copies, so it has to
    // come before the job is made.
    const int n = Dossier_Photos_Vol(a.Wpath, m->CurrTrace->SuggNomTrace(), m->CurrTrace->ficIGC, a.Images_Folder);
    if (n < 0) {
        Message_OK(a.T(TextAccessProblem));
        return;
    }
    a.Thread_Trace = m->CurrTrace;
    // A folder without photos opens the selection window and starts no job. Otherwise the
    // positions are read, and showFlightPhotos later decides between the map and a message.
    if (n == 0) {
        W_ImgSelect *w = W_ImgSelect::instance();
        w->resize(435, w->height());
        w->setFlightLine(flightLine());
        w->Traduction();
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    // The step name has to match one registered in registerPhotos, since that is how the job's
    // result reaches the screen.
    W_Wait::start(std::make_unique<Photos_Tb>(), QStringLiteral("Img_Slide"), TextDownloadImages);
}

bool OutilsMnu_Photos_Action()
{
    App &a = app();
    chooseImagesFolder();
    // Tested after the choice because Vignette_Tb copies the folder when it is made; an empty
    // folder starts no job.
    if (!a.Images_Vig_Folder.isEmpty())
        W_Wait::start(std::make_unique<Vignette_Tb>(), QStringLiteral("Img_Exif"), TextDownloadImages);
    return true;
}

void registerPhotos()
{
    Openers::add(MainOpeners::ImgFind, std::function<void()>(Bv_Img_Find_Action));
    Openers::add(MainOpeners::ImgDel, std::function<void()>(Bv_Img_Del_Action));
    Openers::add(MainOpeners::Photo, std::function<void()>(Bv_Photo_Action));
    Openers::add(MainOpeners::PhotoExplorer, [](const QString &) { return OutilsMnu_Photos_Action(); });

    CompletionSteps::add(QStringLiteral("Img_Slide"), [](WaitWindow &) { showFlightPhotos(); });
    CompletionSteps::add(QStringLiteral("Img_Slide_Select"), [](WaitWindow &) {
        // Without a located photo the selection window stays open, so the user can go on from
        // there; it is closed just before the map opens.
        if (app().Images_Tb.empty()) {
            Message_OK(app().T(TextNoImages));
            return;
        }
        if (W_ImgSelect *w = W_ImgSelect::ifOpen())
            w->close();
        openPhotoMap();
    });
    CompletionSteps::add(QStringLiteral("Img_Exif"), [](WaitWindow &) { imgExifStep(); });
    CompletionSteps::add(QStringLiteral("Img_Select"), [](WaitWindow &) {
        W_ImgSelect *w = W_ImgSelect::instance();
        // Bv_Photo_Action opens this window 435 pixels wide; it is widened here before its list is
        // filled.
        w->resize(815, w->height());
        w->Ini_Liste();
        w->show();
        w->raise();
    });
    CompletionSteps::Options byStep;
    // Closing the wait window is left to this step, which is why Geo_Retour receives it while the
    // other steps ignore theirs.
    byStep.closing = CompletionSteps::Closing::ByStep;
    CompletionSteps::add(
        QStringLiteral("Exif_Geo"), [](WaitWindow &wait) { W_ImgSelect::instance()->Geo_Retour(&wait); }, byStep);

    // The map picker hands a picked position to the photo explorer that asked for it; a closed
    // explorer is not made again (its photo list may no longer be the one the map was for).
    W_Html::setPhotoReceiver([](const Position &p) {
        if (W_ImgExif *w = W_ImgExif::ifOpen()) {
            w->Geo_SelPhoto(p);
            w->show();
            w->raise();
        }
    });
}
