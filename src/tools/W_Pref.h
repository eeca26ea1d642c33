#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The preferences window, as far as the start-up needs it: it shows the work folder and the
// logbook, says what is missing, lets the user choose the work folder and saves the settings
// on confirmation. Opened without waiting; 500 ms after opening it checks the folders itself.
class W_Pref : public QDialog, public SingleWindow<W_Pref>
{
    Q_OBJECT

public:
    // Sets the captions from the text table in that language (0 German, 1 English, 2 French).
    void Traduction(int lang);
    // Shows the folders and what is missing among them; Timer1 runs it once after opening.
    void Verif_Dossiers();
    // Makes `folder` the work folder; refused (false, after a message) when it is not a
    // folder or its path holds a line break, which the settings file cannot carry.
    bool Choisir_Dossier(const QString &folder);
    // Saves the settings and closes; with no work folder the settings step asks first.
    void bt_Valid_Action();

    QLabel *lb_Dossier() const { return workFolder; }
    QLabel *lb_Carnet() const { return logbook; }
    QLabel *lb_Etat() const { return state; }
    QPushButton *bt_Dossier() const { return chooseFolder; }
    QPushButton *bt_Valid() const { return confirm; }
    QTimer *Timer1() const { return timer; }

private:
    friend class SingleWindow<W_Pref>;
    W_Pref();

    void showFolders();

    QLabel *workFolderCaption;
    QLabel *workFolder;
    QLabel *logbookCaption;
    QLabel *logbook;
    QLabel *state;
    QPushButton *chooseFolder;
    QPushButton *confirm;
    QTimer *timer;
};
