#pragma once

#include "common/SingleWindow.h"
#include "flight/ManualFlight.h"
#include "sites/SiteQueries.h"

#include <QDate>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

// The manual flight window: a new flight without track (mode 1), the correction of one
// (mode 0), or the flight that a merge keeps (mode 2). Modal. Every close but a successful OK
// rolls the logbook connection back, so that a merge's deletions never outlive the window.
class W_VolManu : public QMainWindow, public SingleWindow<W_VolManu>
{
    Q_OBJECT

public:
    int ModeEdit = 0;
    QDate dVol;
    int pListeIndex = 0;
    // The flight of modes 0 and 2, and the merge's figures, set by the opener.
    qint64 Id_Vol = 0;
    int Fusion_Duree = 0;
    QString Fusion_Comment;
    // The characters the latitude and longitude fields take from the keyboard.
    static const QString CaracNumeriques;

    // The date picker and the site chooser the window calls; tests put their own in.
    std::function<std::optional<QDate>(const QDate &start)> pickDate;
    // The site comes as its fields, read by its id: a "%" in its name cannot shift them.
    std::function<std::optional<SiteRecord>()> chooseSite;

    void Ini_VolManu(int mode);
    // Checks the sheet; on a refusal shows text row 162 and focuses the field to mend.
    bool Verifie_Saisie();
    // Checks, then writes the flight; a merge is committed here. False leaves the window open.
    bool Db_Vol();
    void Traduction();
    void Clear_Site();

    void Bt_Calendar_Action();
    void BevelButton2_Action();
    void Bt_OK_Action();
    void Bt_Cancel_Action();

    // The sheet as typed.
    ManualFlightFields fields() const;

    QLabel *lb_DateVol() const { return dateLabel; }
    QToolButton *Bt_Calendar() const { return calendarButton; }
    QLineEdit *tx_Deco_H() const { return decoH; }
    QLineEdit *tx_Deco_Mn() const { return decoMn; }
    QLineEdit *tx_D_H() const { return durH; }
    QLineEdit *tx_D_Mn() const { return durMn; }
    QLineEdit *Tx_Engin() const { return glider; }
    QLineEdit *tx_Nom() const { return site; }
    QLineEdit *tx_Pays() const { return country; }
    QLineEdit *tx_Alt() const { return alt; }
    QLineEdit *tx_Lat() const { return lat; }
    QLineEdit *tx_Long() const { return lon; }
    QTextEdit *Tx_Comment() const { return comment; }
    QPushButton *BevelButton2() const { return sitesButton; }
    QPushButton *Bt_OK() const { return ok; }
    QPushButton *Bt_Cancel() const { return cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_VolManu>;
    W_VolManu();

    QLabel *label(QWidget *parent, const QRect &place, const QString &text, Qt::Alignment align = Qt::AlignLeft);
    QLineEdit *field(QWidget *parent, const QRect &place);
    void showDate();

    QLabel *label17, *label1, *label2, *label3, *label9, *label13, *label25, *label10, *label12, *label11,
        *label14, *lbEngin;
    QLabel *dateLabel;
    QLabel *minuteUnits[2] = {};
    QToolButton *calendarButton;
    QLineEdit *decoH, *decoMn, *durH, *durMn, *glider, *site, *country, *alt, *lat, *lon;
    QTextEdit *comment;
    QPushButton *sitesButton, *cancel, *ok;
    bool dateChosen = false;
    bool saved = false;
};
