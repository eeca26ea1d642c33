/*
 * Lets the user choose how a flight's document is made, and drives the steps that lead to it.
 * Validating goes through Gen_CFD(), which either continues straight to Gen_Kml() or starts the
 * scorer; in that case the "Kml_Scoring2" step registered at the end picks up the answer and calls
 * Gen_Kml() itself. The flight, the writer and the mail choice are shared through the App object,
 * not passed along. The controls are read only when Gen_Kml() runs, so they are the single source
 * of the choices until then.
 */
#include "export/W_Kml.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_Score.h"
#include "jobs/CompletionSteps.h"
#include "jobs/KmlGen.h"
#include "jobs/Scoring_Points.h"
#include "jobs/W_Wait.h"
#include "jobs/W_Wait2.h"
#include "kml/Kml.h"
#include "track/TraceIGC.h"
#include "common/WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace {
// Serves any widget class that has setText(), so labels, ticks, radio buttons and push buttons
// share one way of being made.
template <class T>
T *placed(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *w = Placer().make<T>(parent, name, geometry);
    w->setText(text);
    return w;
}

QLineEdit *cameraField(QWidget *parent, const char *name, const char *text, int top)
{
    // The field is 22 high and starts one pixel above `top`, which centres it on its 20-high
    // label: for 258 it covers 257 to 279, the label 258 to 278.
    QLineEdit *field = Placer().field(parent, name, {286, top - 1, 60, 22}, QLatin1String(text));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

QFrame *greyBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = Placer().make<QFrame>(parent, name, geometry);
    // The selector names this one box because QLabel is itself a QFrame: a plain QFrame rule would
    // also draw the border and background on the labels inside. The object name must therefore be
    // the same as `name`.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #e6e6e6; border: 1px solid black; }").arg(QLatin1String(name)));
    return box;
}

QString systemSaveChooser(QWidget *parent, const QString &title, const QString &folder, const QString &name,
                          const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(name), filter);
}
} // namespace

W_Kml::SaveChooser W_Kml::saveChooser = systemSaveChooser;

// The parent is the flight view when one is open, else none. Qt::Window keeps this a window of its
// own despite the parent, but it is still destroyed with it. The constructor ends by showing the
// window, so callers need no show().
W_Kml::W_Kml()
    : QWidget(W_HTMLVisu::ifOpen(), Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Kml"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // A little wider than laid out, so that the German captions of the right column keep clear
    // of the window's edge.
    resize(468, 538);

    // Created in this order, each box before what it holds.
    Rectangle2 = greyBox(this, "Rectangle2", {20, 372, 408, 116});
    // Positions inside a box count from the box: {10, 32} here lies at {30, 404} in the window.
    lbKml_Path = placed<QLabel>(Rectangle2, "lbKml_Path", QString(), {10, 32, 388, 18});
    QFont small = lbKml_Path->font();
    small.setPixelSize(10);
    lbKml_Path->setFont(small);
    lbKml_Path->setStyleSheet(QStringLiteral("color: #00ff00;"));
    // Stays hidden until showPath() has a file to show.
    lbKml_Path->hide();
    Ch_Save_Kml = placed<QCheckBox>(Rectangle2, "Ch_Save_Kml", QStringLiteral("Sauvegarder le fichier Google Earth"),
                                    {10, 8, 352, 20});
    bvFolder = placer.make<QToolButton>(Rectangle2, "bvFolder", {372, 7, 24, 22});
    bvFolder->setText(QStringLiteral("..."));
    // A click on it leaves the keyboard focus where it was.
    bvFolder->setFocusPolicy(Qt::NoFocus);
    Ch_Mail = placed<QCheckBox>(Rectangle2, "Ch_Mail", QStringLiteral("Envoyer par mail"), {10, 56, 388, 20});
    Ch_Run_GE = placed<QCheckBox>(Rectangle2, "Ch_Run_GE", QStringLiteral("Lancer Google Earth"), {10, 84, 388, 20});
    Ch_Run_GE->setChecked(true);

    Ch_Trace_Simple = placed<QCheckBox>(this, "Ch_Trace_Simple", QStringLiteral("Trace Simple"), {20, 118, 154, 20});
    Ch_Trace_Deg_Alti = placed<QCheckBox>(this, "Ch_Trace_Deg_Alti", QString::fromUtf8("Trace colorée par altitude"), {176, 118, 288, 20});
    Ch_Trace_Deg_Speed = placed<QCheckBox>(this, "Ch_Trace_Deg_Speed", QString::fromUtf8("Trace colorée par vitesse"), {176, 144, 288, 20});
    Ch_Trace_Deg_Vario = placed<QCheckBox>(this, "Ch_Trace_Deg_Vario", QString::fromUtf8("Trace colorée par vario"), {176, 170, 288, 20});
    Ch_Trace_CFD = placed<QCheckBox>(this, "Ch_Trace_CFD", QStringLiteral("Score CFD"), {20, 144, 154, 20});
    // The score tick is left out on purpose of this list: it starts unticked, as in KmlChoices,
    // because it can require a scorer run first.
    for (QCheckBox *c : {Ch_Trace_Simple, Ch_Trace_Deg_Alti, Ch_Trace_Deg_Speed, Ch_Trace_Deg_Vario})
        c->setChecked(true);
    bt_Cancel = placed<QPushButton>(this, "bt_Cancel", QStringLiteral("Annuler"), {116, 500, 104, 26});
    bt_Valid = placed<QPushButton>(this, "bt_Valid", QStringLiteral("Valider"), {228, 500, 104, 26});
    for (QPushButton *b : {bt_Cancel, bt_Valid}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Radio buttons exclude each other among those with the same parent, so both must stay direct
    // children of the window.
    rd_AltGPS = placed<QRadioButton>(this, "rd_AltGPS", QStringLiteral("Alt GPS"), {20, 62, 200, 20});
    rd_AltBaro = placed<QRadioButton>(this, "rd_AltBaro", QStringLiteral("Alt Baro"), {228, 62, 200, 20});
    rd_AltGPS->setChecked(true);
    Ch_Trace_Thermique = placed<QCheckBox>(this, "Ch_Trace_Thermique", QStringLiteral("Thermiques"), {20, 170, 154, 20});
    Ch_Trace_Replay = placed<QCheckBox>(this, "Ch_Trace_Replay", QStringLiteral("Replay"), {20, 196, 154, 20});
    Ch_Trace_Thermique->setChecked(true);
    Ch_Trace_Replay->setChecked(true);

    // The texts given to the five camera fields repeat the defaults of KmlChoices; change both
    // together.
    txCamDessus = cameraField(this, "txCamDessus", "50", 258);
    lbAudessus = placed<QLabel>(this, "lbAudessus", QStringLiteral("Au dessus de la trace"), {20, 258, 262, 20});
    txCamTimer = cameraField(this, "txCamTimer", "5", 284);
    lbTimer = placed<QLabel>(this, "lbTimer", QStringLiteral("Timer de la camera"), {20, 284, 262, 20});
    txCamRecul = cameraField(this, "txCamRecul", "100", 310);
    lbRecul = placed<QLabel>(this, "lbRecul", QString::fromUtf8("Recul de la caméra"), {20, 310, 262, 20});
    txCamIncli = cameraField(this, "txCamIncli", "70", 336);
    lbInclinaison = placed<QLabel>(this, "lbInclinaison", QString::fromUtf8("Inclinaison de la caméra"), {20, 336, 262, 20});
    txCamStep = cameraField(this, "txCamStep", "120", 232);
    lbEchantillonnage = placed<QLabel>(this, "lbEchantillonnage", QStringLiteral("Echantillonage points"), {20, 232, 262, 20});
    Label9 = placed<QLabel>(this, "Label9", QStringLiteral("s"), {352, 232, 30, 20});
    Label10 = placed<QLabel>(this, "Label10", QStringLiteral("m"), {352, 258, 30, 20});
    Label11 = placed<QLabel>(this, "Label11", QStringLiteral("m"), {352, 310, 30, 20});
    Label12 = placed<QLabel>(this, "Label12", QString::fromUtf8("°"), {352, 336, 30, 20});

    Rectangle1 = greyBox(this, "Rectangle1", {20, 12, 408, 38});
    lbPilote = placed<QLabel>(Rectangle1, "lbPilote", QStringLiteral("Pilote"), {10, 9, 180, 20});
    // A sample text, as are the pilot and the duration beside it; Traduction() replaces them when
    // there is a current flight.
    lbDate = placed<QLabel>(Rectangle1, "lbDate", QStringLiteral("27/07/2012"), {200, 9, 100, 20});
    lbDuree = placed<QLabel>(Rectangle1, "lbDuree", QStringLiteral("1h30mn"), {310, 9, 90, 20});
    Ch_Reduc = placed<QCheckBox>(this, "Ch_Reduc", QStringLiteral("Reduction du nombre de points"), {20, 88, 408, 20});
    Ch_Reduc->setChecked(true);

    connect(bvFolder, &QToolButton::clicked, this, &W_Kml::bvFolder_Action);
    connect(bt_Cancel, &QPushButton::clicked, this, &W_Kml::bt_Cancel_Action);
    connect(bt_Valid, &QPushButton::clicked, this, &W_Kml::bt_Valid_Action);

    // Centred over the flight view it is opened from.
    centreOnParentWhenShown(this, parentWidget());
    // Must follow the centring request, which acts on the first showing only.
    show();
}

void W_Kml::Traduction()
{
    Ch_Trace_Replay->setText(app().T(OwnText::kmlReplay));
    App &a = app();
    // The local pointer keeps the flight alive while its fields are read. Without a flight the
    // three labels keep their texts.
    if (const std::shared_ptr<TraceIGC> t = a.Thread_Trace) {
        lbPilote->setText(t->sPilote);
        // A flight without a date shows an empty label; the date is tested before it is read.
        lbDate->setText(t->Date_Vol ? QLocale().toString(t->Date_Vol->date(), QLocale::ShortFormat) : QString());
        lbDuree->setText(t->sDuree_Vol);
    }
    rd_AltBaro->setText(a.T(TextAltBaro));
    rd_AltGPS->setText(a.T(TextAltGps));
    Ch_Reduc->setText(a.T(TextReduction));
    Ch_Trace_Simple->setText(a.T(TextTrackWithProfile));
    Ch_Trace_CFD->setText(a.T(TextScore));
    Ch_Trace_Thermique->setText(a.T(TextThermals));
    Ch_Trace_Deg_Alti->setText(a.T(TextColouredAltitude));
    Ch_Trace_Deg_Vario->setText(a.T(TextColouredClimb));
    Ch_Trace_Deg_Speed->setText(a.T(TextColouredSpeed));
    lbEchantillonnage->setText(a.T(TextSampling));
    lbAudessus->setText(a.T(TextAbove));
    lbTimer->setText(a.T(TextCameraTimer));
    lbInclinaison->setText(a.T(TextCameraTilt));
    lbRecul->setText(a.T(TextCameraRange));
    Ch_Save_Kml->setText(a.T(TextExportFile));
    Ch_Mail->setText(a.T(TextSendByMail));
    Ch_Run_GE->setText(a.T(TextRunViewer));
    bt_Cancel->setText(a.T(TextCancel));
    bt_Valid->setText(a.T(TextGenerate));
    Kml_Path.clear();
}

void W_Kml::bvFolder_Action()
{
    // A cancelled dialog leaves Kml_Path as it was, so the return below is taken only when no file
    // is chosen at all; an earlier choice is ticked and shown again.
    Export_KML();
    if (Kml_Path.isEmpty())
        return;
    // Choosing a file implies saving it, and kmlFromChoices() passes the path on only when this is
    // ticked.
    Ch_Save_Kml->setChecked(true);
    showPath();
}

// The text is fitted to the label's width less 4 pixels, 384 for the 388 laid out. The label was
// hidden by the constructor, so it is shown here.
void W_Kml::showPath()
{
    // A long path is shortened in its middle; the whole one is the label's tip.
    lbKml_Path->setText(lbKml_Path->fontMetrics().elidedText(Kml_Path, Qt::ElideMiddle, lbKml_Path->width() - 4));
    lbKml_Path->setToolTip(Kml_Path);
    lbKml_Path->show();
}

void W_Kml::Export_KML()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> t = a.Thread_Trace;
    // Without a flight the dialog opens with no suggested name.
    const QString name = t ? suggestedKmlName(t->sPilote, t->Date_Vol_SQL) : QString();
    // The document is written as one KMZ archive with its pictures, so only that type is offered.
    const QString chosen = saveChooser(this, a.T(TextExportFile), a.Wpath, name, QStringLiteral("KMZ (*.kmz)"));
    // An empty answer means the dialog was cancelled. Otherwise the ending is made uniform before
    // it is kept: "vol.kml" is held, shown and written as "vol.kmz".
    if (!chosen.isEmpty())
        Kml_Path = kmlPathForChoice(chosen);
}

void W_Kml::bt_Cancel_Action()
{
    // Closing also destroys the window (WA_DeleteOnClose), so its choices are lost.
    close();
}

void W_Kml::bt_Valid_Action()
{
    // The save box can be ticked by hand without going through bvFolder_Action(), so a tick alone
    // does not prove that a file was chosen.
    if (Ch_Save_Kml->isChecked() && Kml_Path.isEmpty()) {
        Message_OK(app().T(TextChooseOutput));
        return;
    }
    Gen_CFD();
}

void W_Kml::Gen_CFD()
{
    const std::shared_ptr<TraceIGC> t = app().Thread_Trace;
    // With the score box unticked the document starts at once. Ticked with an answer kept, the
    // answer is decoded first and the scorer is not run again. Ticked with an empty ScoreJSON, the
    // scorer is started below and this function returns before the document exists.
    if (!t || !kmlNeedsScoring(Ch_Trace_CFD->isChecked(), t->ScoreJSON)) {
        // A score kept from an earlier run: its figures and points for the contest section.
        if (t && Ch_Trace_CFD->isChecked() && !prepareKmlScore(*t)) {
            // The kept answer does not decode into a score: it is shown, no document is made and
            // the options window stays open.
            showScorerAnswer(t->ScoreJSON);
            return;
        }
        Gen_Kml();
        return;
    }
    // The scorer first; its "Kml_Scoring2" step goes on with Gen_Kml or shows its answer.
    W_Wait2::start(std::make_unique<Scoring_Points>(), QStringLiteral("Kml_Scoring2"), TextScoreEvaluation);
}

KmlChoices W_Kml::choices() const
{
    KmlChoices c;
    c.altGps = rd_AltGPS->isChecked();
    c.reduc = Ch_Reduc->isChecked();
    c.simple = Ch_Trace_Simple->isChecked();
    c.cfd = Ch_Trace_CFD->isChecked();
    c.thermique = Ch_Trace_Thermique->isChecked();
    c.replay = Ch_Trace_Replay->isChecked();
    c.degAlti = Ch_Trace_Deg_Alti->isChecked();
    c.degSpeed = Ch_Trace_Deg_Speed->isChecked();
    c.degVario = Ch_Trace_Deg_Vario->isChecked();
    c.save = Ch_Save_Kml->isChecked();
    c.mail = Ch_Mail->isChecked();
    c.runGE = Ch_Run_GE->isChecked();
    // Camera texts are passed as typed; cameraValue() turns them into numbers later, so "7.9"
    // leaves here unchanged and becomes 7 in the writer.
    c.camStep = txCamStep->text();
    c.camDessus = txCamDessus->text();
    c.camTimer = txCamTimer->text();
    c.camRecul = txCamRecul->text();
    c.camIncli = txCamIncli->text();
    // Passed even when save is unticked; kmlFromChoices() decides whether it counts.
    c.path = Kml_Path;
    return c;
}

void W_Kml::Gen_Kml()
{
    App &a = app();
    const KmlChoices c = choices();
    // A new writer for each run, so nothing carries over from an earlier document, and later
    // changes in the window do not reach it. It is put in App before the job is started.
    a.Thread_Kml = kmlFromChoices(c, a.Thread_Trace);
    // kmlFromChoices() does not take the mail choice into the writer, so it travels separately.
    a.Thread_Kml_Mail = c.mail;
    W_Wait::start(std::make_unique<KmlGen>(), QStringLiteral("Kml_Gen"), TextFileGeneration);
}

void openKmlWindow()
{
    // A new window shows itself in its constructor; raise() and activateWindow() bring forward one
    // that was already open.
    W_Kml *w = W_Kml::instance();
    w->Traduction();
    w->raise();
    w->activateWindow();
}

void registerKmlWindow()
{
    // Hands over the function itself, so the flight view can open this window without knowing its
    // class.
    W_HTMLVisu::setGlobeViewOpener(openKmlWindow);
    // After the scorer: a score goes on to the document; any other answer is shown as it came,
    // and the options window stays open.
    CompletionSteps::add(
        QStringLiteral("Kml_Scoring2"),
        [](WaitWindow &window) {
            // Closing::ByStep below leaves the closing of the wait window to this step. It is done
            // first, so that the early returns cannot leave it open.
            window.closeWindow();
            const std::shared_ptr<TraceIGC> t = app().Thread_Trace;
            if (!t)
                return;
            // A brace is taken as the mark of a JSON answer. A text without one, an empty text
            // included, goes to the score window at the end.
            if (t->ScoreJSON.contains(u'{')) {
                // Decoding must succeed before Gen_Kml(), as on the path in Gen_CFD() that uses a
                // kept answer.
                if (!prepareKmlScore(*t)) {
                    showScorerAnswer(t->ScoreJSON);
                    return;
                }
                // The options window may have been closed while the scorer ran. The score is then
                // decoded into the flight, but no document is started, since the choices went with
                // the window. When it is still open, its controls are read now, not as they stood
                // at validation.
                if (W_Kml *w = W_Kml::ifOpen())
                    w->Gen_Kml();
                return;
            }
            W_Score *score = W_Score::instance();
            score->setWindowTitle(app().T(TextScorerAnswerIncorrect));
            score->Ini_Score();
        },
        CompletionSteps::Options{.wait2Only = true, .closing = CompletionSteps::Closing::ByStep});
}
