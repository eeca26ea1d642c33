// The flight view's contest score: scoring, drawing, storing and declaring.
#include "flight/W_HTMLVisu.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/seams/CredentialStore.h"
#include "app/seams/Paths.h"
#include "app/seams/UrlOpener.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "flight/ContestDeclaration.h"
#include "flight/ScoreDisplay.h"
#include "flight/W_FFVL.h"
#include "flight/W_Score.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "jobs/Scoring_Points.h"
#include "jobs/W_Wait.h"
#include "mail/SupportForm.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "track/TraceIGC.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {
// None gives a null image. Add_Score tests for None before it calls this, so in that case the
// label keeps the picture it has instead of going blank.
QImage scorePicture(ScorePicture p)
{
    App &a = app();
    switch (p) {
    case ScorePicture::France:
        return a.fr();
    case ScorePicture::Switzerland:
        return a.fl_ch();
    case ScorePicture::XContest:
        return a.Fl_xc();
    case ScorePicture::FaiTriangle:
        return a.s_trianglefai24();
    case ScorePicture::FlatTriangle:
        return a.s_triangle24();
    case ScorePicture::Distance:
        return a.s_distance24();
    case ScorePicture::None:
        break;
    }
    return {};
}

// The rectangle is x, y, width and height inside the parent. Plain text is set because the panel
// later shows texts decoded from the scorer's answer: with Qt's default format, a text that looks
// like markup would be rendered as rich text.
QLabel *panelLabel(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    QLabel *l = Placer().label(parent, name, r, text);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

// Returned by reference, so that a caller can put another base in its place; CFD_Declaration reads
// it anew for each declaration.
QString &W_HTMLVisu::cfdServiceBase()
{
    static QString base = QStringLiteral("https://parapente.ffvl.fr");
    return base;
}

// In milliseconds, so 30000 is 30 seconds. CFD_Declaration reads it when it creates a post.
int &W_HTMLVisu::cfdTimeoutMs()
{
    static int ms = 30000;
    return ms;
}

// Needs scorePanel, the parent of these labels. The texts set here for the league, shape,
// distance, points and speed only hold the place until Add_Score overwrites them. The labels must
// exist before Add_Score runs, since it reads their current texts as well as setting new ones.
void W_HTMLVisu::buildScorePanel()
{
    leagueImage = panelLabel(scorePanel, "ImgLeague", QString(), {4, 6, 16, 11});
    leagueLabel = panelLabel(scorePanel, "dLeague", QStringLiteral("zCoupe Federale Distance"), {24, 2, 196, 16});
    QFont bold = leagueLabel->font();
    bold.setBold(true);
    leagueLabel->setFont(bold);
    shapeImage = panelLabel(scorePanel, "ImgShape", QString(), {4, 22, 24, 24});
    shapeLabel = panelLabel(scorePanel, "dShape", QStringLiteral("zDistance trois points"), {32, 20, 188, 16});
    kmLabel = panelLabel(scorePanel, "dRouteKm", QStringLiteral("z45.78 km"), {32, 38, 90, 16});
    pointsLabel = panelLabel(scorePanel, "dRouteScore", QStringLiteral("z36.45 pts"), {124, 38, 96, 16});
    speedLabel = panelLabel(scorePanel, "dMoyenne", QStringLiteral("16.8"), {32, 56, 90, 16});
    speedUnit = panelLabel(scorePanel, "lbUnitVitMax1", QStringLiteral("km/h"), {124, 56, 60, 16});
}

// Only ever enables the button; Add_Score is what disables it, once a score is drawn. The
// comparison is with the league of the last request, kept in the track, not with Curr_League.
void W_HTMLVisu::PopLeague_Change()
{
    const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
    if (trace && leagues->currentText().trimmed() != trace->Score_Type)
        scoreButton->setEnabled(true);
}

void W_HTMLVisu::Bv_Score_Action()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    // While another job runs the track keeps its score: the wait window would refuse the job.
    if (!trace || JobRunner::running())
        return;
    // The league is fixed in the track before the job starts. Retour_Scoring stores the index from
    // the track, so choosing another league in the list while the job runs does not change what is
    // stored.
    trace->Score_Type = leagues->currentText().trimmed();
    trace->Score_Idx_League = leagues->currentIndex();
    // Without this, a job that brings no answer would leave the former score to be drawn again as
    // if it were new. An empty text has no brace, so the completion step shows it instead of
    // drawing.
    trace->ScoreJSON.clear();
    // "Scoring3" must stay the same as the key in registerFlightScoring, which ties the end of
    // this job to its completion step.
    W_Wait::start(std::make_unique<Scoring_Points>(), QStringLiteral("Scoring3"), TextScoreEvaluation);
}

// Stores first, then draws. A failed store is reported but does not stop the drawing, so the user
// still sees the score.
void W_HTMLVisu::Retour_Scoring()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (!trace)
        return;
    // The flight's id is kept as text. When it is empty or not a number, isId becomes false and
    // the score is drawn without being stored.
    bool isId = false;
    const qint64 id = trace->db_Id_Vol.toLongLong(&isId);
    if (isId && a.db.isOpen()) {
        const QString error = storeFlightScore(a.db, id, trace->Score_Idx_League, trace->ScoreJSON);
        if (!error.isEmpty())
            Message_OK(error);
    }
    Add_Score();
}

bool W_HTMLVisu::Add_Score()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (!trace)
        return false;
    ScoreDecoding d;
    QString page;
    // Everything that can throw ScoreTextError runs here and fills only the locals d and page. The
    // labels and members change after the block, so a text that cannot be read leaves the old
    // score whole.
    try {
        ScorePanel shown{leagueLabel->text(),        static_cast<ScorePicture>(leagueFlag), shapeLabel->text(),
                         static_cast<ScorePicture>(shapeIcon), kmLabel->text(), pointsLabel->text(),
                         speedLabel->text()};
        d = decodeScore(trace->ScoreJSON, trace->Tb_Calcul, shown, [&a](int row) { return a.T(row); }, QLocale());
        // The panel needs no map: without a page (offline) the score still shows, and its
        // layers are drawn when the page comes (drawMap calls this again).
        if (!HTML_NoScore.isEmpty()) {
            // The layers go onto HTML_NoScore, never onto HTML_Page, so a second score replaces
            // the first instead of being drawn on top of it.
            LeafMap map;
            map.LeafTrace = trace;
            page = map.Html_Add_Score(HTML_NoScore);
        }
    } catch (const ScoreTextError &) {
        // Nothing of it is drawn: the user sees the text as it came.
        showScorerAnswer(trace->ScoreJSON);
        return false;
    }
    if (!page.isEmpty()) {
        HTML_Page = page;
        viewer->showPage(page);
        viewer->show();
    }
    leagueLabel->setText(d.panel.league);
    shapeLabel->setText(d.panel.shape);
    kmLabel->setText(d.panel.distance);
    pointsLabel->setText(d.panel.points);
    speedLabel->setText(d.panel.speed);
    if (d.panel.leagueFlag != ScorePicture::None)
        leagueImage->setPixmap(QPixmap::fromImage(scorePicture(d.panel.leagueFlag)));
    if (d.panel.shapeIcon != ScorePicture::None)
        shapeImage->setPixmap(QPixmap::fromImage(scorePicture(d.panel.shapeIcon)));
    // A pixmap cannot tell which ScorePicture it came from, so both values are kept as numbers and
    // handed to decodeScore at the next call.
    leagueFlag = static_cast<int>(d.panel.leagueFlag);
    shapeIcon = static_cast<int>(d.panel.shapeIcon);
    // A score that names no league leaves Curr_League as it was. CFD_Declaration depends on this
    // value.
    if (d.league)
        Curr_League = *d.league;
    // The same score drawn again when the page comes adds nothing to the report.
    if (!sReportScore.endsWith(d.report))
        sReportScore += d.report;
    scorePanel->show();
    reportButton->show();
    declarationButton->show();
    // Stays disabled until PopLeague_Change sees a league other than the one just scored.
    scoreButton->setEnabled(false);
    return true;
}

// The choice follows the league selected in the list, but CFD_Declaration also checks Curr_League.
// With "FR" selected while the drawn score belongs to another league, nothing is posted.
void W_HTMLVisu::Bv_Declaration_Action()
{
    if (leagues->currentText().trimmed() == QLatin1String("FR")) {
        CFD_Declaration();
        return;
    }
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (!trace)
        return;
    try {
        // When the file cannot be written, the user gets the message and the contest page is not
        // opened.
        writeContestExport(*trace, contestExportFolder(a.Contest_Path, a.paths.desktop, QDir::homePath()));
    } catch (const std::exception &) {
        Message_OK(a.T(TextCopyError));
        return;
    }
    if (a.urlOpener)
        a.urlOpener->openUrl(QUrl(a.Contest_URL));
}

bool W_HTMLVisu::declaring() const
{
    return poster != nullptr;
}

void W_HTMLVisu::CFD_Declaration()
{
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (Curr_League != QLatin1String("FR") || !trace || declaring())
        return;
    // The password in the settings is the fallback; one read from the credential store wins when
    // the read succeeds and the value is not empty.
    QString pass = a.Id_Pass;
    if (a.credentials) {
        const CredentialStore::Result stored = a.credentials->read(CredentialEntry::ContestPassword);
        if (stored.status == CredentialStore::Status::Ok && !stored.value.isEmpty())
            pass = stored.value;
    }
    if (a.Id_Pilote.isEmpty() || pass.isEmpty()) {
        Message_OK(a.T(TextCredentials) + QStringLiteral(" [") + a.T(TextConfiguration) + QStringLiteral("]"));
        return;
    }
    // The address is checked before the poster exists and before the body holding the password is
    // built, so a rejected address is sent nothing.
    const QUrl address = cfdRequestAddress(cfdServiceBase());
    if (!cfdAddressCarriesSecrets(address)) {
        Message_OK(a.T(OwnText::contestServiceNotSecure) + QStringLiteral("\n") + address.toString());
        return;
    }
    auto *post = new FormPoster(this);
    // From here declaring() is true, which blocks a second declaration until the answer handler
    // clears the pointer.
    poster = post;
    post->setTimeoutMs(cfdTimeoutMs());
    declarationButton->setEnabled(false);
    // Connected before post() is called, so that no answer can be missed. The poster is still
    // emitting when this runs, hence deleteLater and not delete. The waiting state ends before
    // cfdAnswered opens a message or window.
    connect(post, &FormPoster::answered, this, [this, post](const FormAnswer &answer) {
        post->deleteLater();
        poster = nullptr;
        declarationButton->setEnabled(true);
        cfdAnswered(answer.failed && answer.body.isEmpty() ? QByteArray() : answer.body);
    });
    post->post(address, cfdRequestBody(a.Id_Pilote, pass, trace->ficIGC));
}

void W_HTMLVisu::cfdAnswered(const QByteArray &body)
{
    const CfdVerdict verdict = judgeCfdAnswer(body);
    if (verdict.kind == CfdVerdict::Refused) {
        Message_OK(app().T(TextAccessDenied));
        return;
    }
    if (verdict.kind != CfdVerdict::Accepted)
        return;
    W_FFVL *w = W_FFVL::instance();
    w->ffvlJson = verdict.answer;
    w->Traduction();
    w->Decodage();
    w->raise();
}

void registerFlightScoring()
{
    // The scorer's answer: a score is stored and drawn in the view that asked; any other text
    // is shown as it came, and nothing is stored.
    CompletionSteps::add(QStringLiteral("Scoring3"), [](WaitWindow &) {
        const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
        if (!trace)
            return;
        // The brace is only a first sorting. A text that has one but still cannot be decoded is
        // caught in Add_Score, which shows it in the same way.
        if (!trace->ScoreJSON.contains(u'{')) {
            showScorerAnswer(trace->ScoreJSON);
            return;
        }
        // The view may have been closed while the job ran; the answer then stays in the track,
        // neither stored nor drawn.
        if (W_HTMLVisu *view = W_HTMLVisu::ifOpen())
            view->Retour_Scoring();
    });
}
