#pragma once

#include "common/SingleWindow.h"
#include "instruments/reversale/ReversaleFieldChecks.h"
#include "instruments/reversale/ReversaleParamForm.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Rever_Acces;

// The Reversale's settings window. It keeps no copy of the settings: it shows the record of the
// shared card's parameter file and, at validation, encodes its controls back into that record
// and block and has a job write the block to the card. Modal; opened by `openReverParam`.
class W_ReverParam : public QDialog, public SingleWindow<W_ReverParam>
{
    Q_OBJECT

public:
    // The characters the decimal and whole-number fields accept (built at the opening).
    QString CaracNumeriques;
    QString CaracNumEntier;
    // The system beep; tests count it.
    std::function<void()> beep;
    // How long the write job leaves the card alone before it writes (tests shorten it).
    static inline int writePauseMs = 2000;

    void Event_Open();
    void Traduction();
    void Affichage();
    void Encodage();
    // Writes PARAM.BAK beside the parameter file; a failure is told and gives false.
    bool Sauvegarde();
    void Prepa_Envoi();
    QString Prepa_Texte() const;

    void bt_Valid_Action();
    void bt_Cancel_Action();
    void bt_Recup_Action();
    void bt_Envoi_Action() { Prepa_Envoi(); }
    void bv_Add_Action();
    void bv_Del_Action();

    // The controls' values as plain data, and back.
    ReversaleParamForm form() const;
    void showForm(const ReversaleParamForm &form);

    // Controls, by the names the settings use.
    QLineEdit *vAlarmeDesc() const { return fields[0]; }
    QLineEdit *vFrequence() const { return fields[1]; }
    QLineEdit *vSeuilBeep() const { return fields[2]; }
    QLineEdit *vIntegration() const { return fields[3]; }
    QLineEdit *gInterPoints() const { return fields[4]; }
    QLineEdit *gInterFinesse() const { return fields[5]; }
    QLineEdit *cRdefaut() const { return fields[6]; }
    QLineEdit *numericField(ReversaleFieldChecks::Field f) const { return fields[int(f)]; }
    QLabel *numericCaption(ReversaleFieldChecks::Field f) const { return fieldCaptions[int(f)]; }
    QLineEdit *pPilote() const { return pilote; }
    QLineEdit *pVoile() const { return voile; }
    QLineEdit *pTxAppareil() const { return txAppareil; }
    QLineEdit *cCodeComp() const { return codeComp; }
    QLabel *pLbAppareil1() const { return lbAppareil1; }
    QComboBox *pAppareil() const { return appareil; }
    QComboBox *gUTC() const { return utc; }
    QToolButton *bt_Recup() const { return recup; }
    QToolButton *bt_Envoi() const { return envoi; }
    QToolButton *bv_Add() const { return add; }
    QToolButton *bv_Del() const { return del; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }
    QLabel *lb_Reversale() const { return title; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_ReverParam>;
    W_ReverParam();
    void CreateControls();
    // The layout's pieces (W_ReverParamLayout.cpp).
    QFrame *rectangle(const char *name, int x, int y, int w, int h);
    QLabel *label(const char *name, int x, int y, int w, int h, const QString &caption);
    QLabel *header(const char *name, int x, int y, int w, int h, const QString &caption);
    QLineEdit *field(const char *name, int x, int y, int w, int h, const QString &text, int maxLength, bool right);
    QComboBox *popup(const char *name, int x, int y, int w, int h, const QStringList &items, int selected);
    QToolButton *bevel(const char *name, int x, int y, int w, int h);
    QPushButton *push(const char *name, int x, int y, int w, int h, const QString &caption);
    void setTabOrder();

    // The shared card object (App::Thread_Rever); null while no card has been read.
    Rever_Acces *card() const;
    // Key filter and focus handling of the fields (true: the event is dropped).
    bool numericKey(ReversaleFieldChecks::Field f, QChar key);
    bool nameKey(QChar key, bool swallow);
    void numericFocusIn(ReversaleFieldChecks::Field f);
    void numericFocusOut(ReversaleFieldChecks::Field f);
    void deviceEntryLeft();
    // Runs the range test of every numeric field; the first field out of range takes the focus.
    bool allInRange();
    void setCaption(QLabel *label, const QString &text, const QColor &colour);
    void upperCase(QLineEdit *field);

    QLineEdit *fields[7] = {};
    QLabel *fieldCaptions[7] = {};
    QLineEdit *pilote = nullptr, *voile = nullptr, *txAppareil = nullptr, *codeComp = nullptr;
    QLabel *lbAppareil1 = nullptr, *title = nullptr;
    QComboBox *appareil = nullptr, *utc = nullptr;
    QComboBox *memo = nullptr, *gps = nullptr, *formatTrace = nullptr, *cap = nullptr, *volume = nullptr,
              *amortissement = nullptr, *evolFrequence = nullptr, *interBeep = nullptr, *alti = nullptr,
              *rayonVar = nullptr, *signal = nullptr, *vol = nullptr;
    QToolButton *recup = nullptr, *envoi = nullptr, *add = nullptr, *del = nullptr;
    QPushButton *valid = nullptr, *cancel = nullptr;
    // The field that is being given the focus back after a refused value.
    QLineEdit *returningTo = nullptr;
};

// The flight window's settings button: opens the settings window modally when the shared card's
// parameter file has been read, else does nothing.
void openReverParam();

// Registers the completion steps of the settings' write job ("ReversP_Write") and of the card
// archive ("Revers_Zip").
void registerReverParam();
