#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The logbook export: the flights of the chosen year, or of all years, as one ";"-separated
// file in the work folder's "Export" folder and, when asked, each flight's track as an IGC file
// in a folder beside it. Both are named after the logbook, the year and the moment of export.
class W_Export : public QMainWindow, public SingleWindow<W_Export>
{
    Q_OBJECT

public:
    QCheckBox *ch_Carnet() const { return logbook; }
    QCheckBox *ch_IGC() const { return tracks; }
    QPushButton *pb_Export() const { return exportButton; }
    QComboBox *PopupYear() const { return year; }
    QLabel *lb_Transfert1() const { return transfer1; }
    QLabel *lb_Transfert() const { return transfer; }

    void Traduction();
    // One export, with the progress labels and the wait pointer while it runs.
    void pb_Export_Action();
    // The export itself; the message that ends it says whether it was written.
    void Export();

private:
    friend class SingleWindow<W_Export>;
    W_Export();
    void showProgress(bool on);

    QCheckBox *logbook;
    QCheckBox *tracks;
    QPushButton *exportButton;
    QComboBox *year;
    QLabel *transfer1;
    QLabel *transfer;
};

// Registers the main window's export entry: the window with its captions and its years.
void registerExport();
