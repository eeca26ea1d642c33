#include "flight/W_Score.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "track/TraceIGC.h"

#include <QPlainTextEdit>

namespace {
enum : int { TextScorerAnswerIncorrect = 588 };
}

W_Score::W_Score()
{
    setObjectName(QStringLiteral("W_Score"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    MenuBar1::instance().installOn(this);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Tx_JSON"));
    setCentralWidget(text);
    resize(600, 400);
    show();
}

void W_Score::Ini_Score()
{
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
