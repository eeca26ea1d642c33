/*
 * Shows plain text in a window with a single read-and-copy area: either the ScoreJSON of the track
 * in App::Thread_Trace or an answer handed to showScorerAnswer. The constructor shows the window
 * itself, so callers fill it afterwards and need not call show().
 */
#include "flight/W_Score.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "common/Placer.h"
#include "track/TraceIGC.h"

#include <QPlainTextEdit>

W_Score::W_Score()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Score"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    MenuBar1::instance().installOn(this);
    // The text area keeps its place and size when the window is resized.
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    text = placer.make<QPlainTextEdit>(panel, "Tx_JSON", {20, 12, 560, 306});
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setTabChangesFocus(true);
    // 600 x 338 below the menu bar.
    resize(600, 338 + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    show();
}

void W_Score::Ini_Score()
{
    // The local shared pointer holds the track while its text is read; with no track the area is
    // emptied.
    const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
    text->setPlainText(trace ? trace->ScoreJSON : QString());
}

void showScorerAnswer(const QString &answer)
{
    W_Score *w = W_Score::instance();
    w->setWindowTitle(app().T(TextScorerAnswerIncorrect));
    w->Tx_JSON()->setPlainText(answer);
    w->raise();
}
