#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TraceIGC;

// The flight sheet: seventeen figures of a flight with a track, and its site, country, comment
// and glider to correct. It saves into the flight it was filled for, whatever the main list
// shows meanwhile.
class W_Vol : public QMainWindow, public SingleWindow<W_Vol>
{
    Q_OBJECT

public:
    // The row of the flight in the main list when the sheet was opened.
    int pListeIndex = 0;

    // Fills the figures from `trace` and the four texts from flight `flightId`, which OK saves.
    void IniTrace(const TraceIGC &trace, qint64 flightId);
    qint64 flightId() const { return editedId; }

    void Traduction();
    void Bt_OK_Action();
    void Bt_Cancel_Action();

    QTableWidget *Listbox1() const { return figures; }
    QLineEdit *Tx_Site() const { return site; }
    QLineEdit *Tx_Pays() const { return country; }
    QTextEdit *Tx_Comment() const { return comment; }
    QLineEdit *Tx_Engin() const { return glider; }
    QPushButton *Bt_OK() const { return ok; }
    QPushButton *Bt_Cancel() const { return cancel; }

private:
    friend class SingleWindow<W_Vol>;
    W_Vol();

    QTableWidget *figures;
    QLabel *label1;
    QLabel *label2;
    QLabel *label4;
    QLabel *lbEngin;
    QLineEdit *site;
    QLineEdit *country;
    QTextEdit *comment;
    QLineEdit *glider;
    QPushButton *cancel;
    QPushButton *ok;
    qint64 editedId = -1; // none until filled
};
