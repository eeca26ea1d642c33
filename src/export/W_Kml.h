#pragma once

#include "common/SingleWindow.h"
#include "export/KmlRequest.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The KML options window of the flight the flight view shows (App::Thread_Trace): the
// altitude source, the sections, the replay camera and what becomes of the document. Validating
// has the flight scored first when the score section needs it, then starts the document job
// under the wait window; the job's "Kml_Gen" step closes this window.
class W_Kml : public QWidget, public SingleWindow<W_Kml>
{
    Q_OBJECT

public:
    // The save dialog: title, starting folder, suggested name, filter; the chosen path or the
    // empty text. Tests put their own in place.
    using SaveChooser = std::function<QString(QWidget *parent, const QString &title, const QString &folder,
                                              const QString &name, const QString &filter)>;
    static SaveChooser saveChooser;

    // The chosen output file; empty in a new window and after Traduction.
    QString Kml_Path;

    // Shows the current flight's pilot, date and duration, the captions of the current
    // language, and forgets the chosen file.
    void Traduction();

    void bvFolder_Action();
    // Shows Kml_Path in the path label.
    void showPath();
    void Export_KML();
    void bt_Cancel_Action();
    void bt_Valid_Action();
    // Scores the flight first when the score section needs it, else runs Gen_Kml.
    void Gen_CFD();
    // A new writer from the window's choices into App::Thread_Kml, and the document job.
    void Gen_Kml();

    // What the controls hold, as the request takes it.
    KmlChoices choices() const;

    QLabel *lbPilote, *lbDate, *lbDuree;
    QRadioButton *rd_AltGPS, *rd_AltBaro;
    QCheckBox *Ch_Reduc, *Ch_Trace_Simple, *Ch_Trace_CFD, *Ch_Trace_Thermique, *Ch_Trace_Replay;
    QCheckBox *Ch_Trace_Deg_Alti, *Ch_Trace_Deg_Speed, *Ch_Trace_Deg_Vario;
    QLabel *lbEchantillonnage, *lbAudessus, *lbTimer, *lbRecul, *lbInclinaison;
    QLineEdit *txCamStep, *txCamDessus, *txCamTimer, *txCamRecul, *txCamIncli;
    QLabel *Label9, *Label10, *Label11, *Label12;
    QCheckBox *Ch_Save_Kml, *Ch_Mail, *Ch_Run_GE;
    QToolButton *bvFolder;
    QLabel *lbKml_Path;
    QPushButton *bt_Cancel, *bt_Valid;
    QFrame *Rectangle1, *Rectangle2;

private:
    friend class SingleWindow<W_Kml>;
    W_Kml();
};

// Opens the options window for App::Thread_Trace (the flight view's globe button), with its
// captions; an open one keeps its choices.
void openKmlWindow();

// Makes the flight view's globe button live and registers the "Kml_Scoring2" step.
void registerKmlWindow();
