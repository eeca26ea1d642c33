#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class QPlainTextEdit;

// The scorer's answer as plain text, when it is no score: the user can read, select and copy it.
class W_Score : public QMainWindow, public SingleWindow<W_Score>
{
    Q_OBJECT

public:
    // Puts App::Thread_Trace's ScoreJSON into the text area, unchanged.
    void Ini_Score();

    QPlainTextEdit *Tx_JSON() const { return text; }

private:
    friend class SingleWindow<W_Score>;
    W_Score();

    QPlainTextEdit *text;
};

// The score window titled with row 588, showing `answer`.
void showScorerAnswer(const QString &answer);
