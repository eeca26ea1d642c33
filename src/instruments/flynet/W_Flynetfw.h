#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QString>

class FileDownload;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The firmware update of a Flynet vario: the archive is downloaded into the run's private
// folder and unpacked, its firmware file replaces "update.hex" on the vario's volume, the
// volume is unmounted and the notice shown. Every step and every failure is told in the text
// area; once the procedure has ended, the button closes the window (and, after a copy, the
// window that opened it).
class W_Flynetfw : public QMainWindow, public SingleWindow<W_Flynetfw>
{
    Q_OBJECT

public:
    QString urlFw;        // the archive's address
    QString fFlynetCible; // the vario's volume root
    QString FenOrigine;   // "W_ComGPS", "W_Flynet" or "W_FlynetFN"
    QString fwFile;
    QString infoFile;
    bool MajOK = false;

    ~W_Flynetfw() override;

    // Sets the captions and starts the download.
    void Traduction();
    void bt_Cancel_Action();

    QTextEdit *TextArea1() const { return text; }
    QProgressBar *DownloadProgress() const { return progress; }
    QPushButton *bt_Cancel() const { return cancel; }
    QPushButton *bt_Update() const { return update; }
    // The procedure has ended, well or not: the button then closes the window.
    bool ended() const { return done; }

signals:
    void finishedSteps();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_Flynetfw>;
    W_Flynetfw();

    void downloaded(bool ok, const QString &why);
    void examine(const QString &folder);
    void UpdateFlynet();
    void setText(const QString &message);
    void finish(const QString &message = {});

    QTextEdit *text;
    QProgressBar *progress;
    QPushButton *cancel;
    QPushButton *update;
    FileDownload *download;
    QString archivePath;
    bool done = false;
};
