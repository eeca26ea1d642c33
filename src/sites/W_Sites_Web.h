#pragma once

#include "common/SingleWindow.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QTreeWidget;

// The site list download window: lists the site lists that the program's web site offers
// (Liste_Sites.txt), and on a double-click downloads the chosen list into the work folder and
// starts its import. The index is asked for once per opening, without holding the window.
class W_Sites_Web : public QWidget, public SingleWindow<W_Sites_Web>
{
    Q_OBJECT

public:
    QTreeWidget *Lsb_Down() const { return list; }
    QProgressBar *DownloadProgress() const { return progress; }
    QLabel *Label1() const { return label1; }
    QLabel *Label3() const { return label3; }
    QString sListe;

    QLabel *Lb_Notice() const { return notice; }

    // Asks for the index without waiting; the list fills when it comes, and the window says
    // when it cannot (offline, silent, an error page or no index).
    void DownListe();
    // Adds a row per index line.
    void Decode_Liste();
    void Lsb_Down_DoubleClick();

signals:
    // The index answered: listed, or not.
    void indexTaken(bool listed);
    // A download ended: imported (an import job started) or not.
    void downloadEnded(bool importStarted);

private:
    friend class SingleWindow<W_Sites_Web>;
    W_Sites_Web();
    void Download(const QUrl &url, const QString &localName);
    void downloadComplete(QNetworkReply *reply, const QString &target);
    bool takeIndex(const QUrl &url, const QString &text);

    QLabel *label3;
    QLabel *label1;
    QLabel *notice;
    QObject *indexRequest = nullptr; // context of the index answer awaited
    QTreeWidget *list;
    QProgressBar *progress;
    QNetworkAccessManager *downloader;
    QPointer<QNetworkReply> running;
};
