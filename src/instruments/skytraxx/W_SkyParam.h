#pragma once

#include "common/SingleWindow.h"
#include "instruments/skytraxx/SkySettingsView.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class QPushButton;
class Sky_Acces;

// The settings and pilot header of a Skytraxx 2: a modal dialog without a title bar that edits
// the settings record of a reading in place (its edits stay in the record after a cancel or a
// failed write) and writes it back to the instrument with Apply. The pilot header can also be
// kept in, and loaded from, ".cfg" files.
class W_SkyParam : public QDialog, public SingleWindow<W_SkyParam>
{
    Q_OBJECT

public:
    // Shows the dialog on a reading's record, not waiting for it to close.
    static W_SkyParam *openOn(std::shared_ptr<Sky_Acces> reading);

    // The file dialogs and the beep; tests put their own in place. A chooser gets the title,
    // the start folder and the filter and returns the chosen path, or "" for a cancel.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &folder,
                                              const QString &filter)>;
    static FileChooser openChooser;
    static FileChooser saveChooser;
    static std::function<void()> beep;

    // The characters the two integer fields accept: digits, Enter (3), Backspace (8), Tab (9),
    // Return (13) and the left (28) and right (29) arrows.
    QString CaracNumEntier;

    // The controls, by their names (pmVolume, sTonDescente, txTonDesc, ...).
    template <class T> T *control(const char *name) const { return findChild<T *>(QLatin1String(name)); }

    void Event_Open();
    void Traduction();
    void Affichage();
    void Affichage_HeaderIGC();
    void Encodage_Param();
    void Encodage_Header();
    // What the controls show, as plain values.
    SkySettingsView shown() const;

    void bt_Open_Action();
    void bt_Save_Action();
    void bt_Valid_Action();
    void bt_Cancel_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class SingleWindow<W_SkyParam>;
    W_SkyParam();
    void buildControls();
    void sliderMoved(QSlider *slider);
    bool integerKey(QKeyEvent *key);
    void integerFocusOut(QLineEdit *field, QLabel *hint, int maximum, Qt::FocusReason reason);
    void showRecordMessage(bool written);

    std::shared_ptr<Sky_Acces> sky;
    QSlider *sink, *climb, *maxFreq, *pitch, *gap;
    QLineEdit *sinkText, *climbText, *maxFreqText, *pitchText, *gapText;
    QLineEdit *integration, *interval, *id, *pilot, *glider, *compClass;
    QLabel *integrationHint, *intervalHint, *serial, *firmware;
    QComboBox *volume, *damping, *autoSilent, *utc, *units, *coords, *orientation;
    bool refocusing = false;
    bool closing = false;
};
