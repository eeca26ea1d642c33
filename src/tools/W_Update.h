#pragma once

#include "common/SingleWindow.h"

#include <QDialog>
#include <QUrl>

class InstallerDownload;
class QLabel;
class QProgressBar;

// Downloads the installer with a progress bar. When it arrived whole (status 200) and its
// signature matches the configured key, it is handed to the desktop's installer and the
// program quits; otherwise it is deleted, the user is told and the program goes on.
// Closing the window stops the transfer.
class W_Update : public QDialog, public SingleWindow<W_Update>
{
    Q_OBJECT

public:
    void startDownload(const QUrl &address);

    QLabel *Lb_Wait() const { return wait; }
    QProgressBar *ProgressBar1() const { return bar; }
    InstallerDownload *download() const { return transfer; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_Update>;
    W_Update();

    void downloadEnded(bool ok, const QString &why);

    QLabel *wait;
    QProgressBar *bar;
    InstallerDownload *transfer;
};

// The installer's address on the program site.
QUrl installerAddress();
// Shows the download window and starts fetching the installer into the run's private
// temporary folder.
void startInstallerDownload();
