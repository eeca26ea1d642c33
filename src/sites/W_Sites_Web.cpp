/*
 * Fetches the index of downloadable site lists, shows it, and downloads and imports the list the
 * user picks. The constructor ends with DownListe; its answer goes through takeIndex, which either
 * explains the failure over the list or keeps the text in sListe for Decode_Liste to turn into
 * rows. A double-click leads through Download to downloadComplete, which checks the answer, writes
 * the file and starts the import. One download runs at a time, tracked by running.
 */
#include "sites/W_Sites_Web.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/FileWriting.h"
#include "common/HttpGet.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "imports/ImportStarters.h"
#include "sites/SiteIndex.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProgressBar>
#include <QTreeWidget>

namespace {
// Keeps a row's file name on its first column, unseen by the user.
constexpr int FileRole = Qt::UserRole;
}

W_Sites_Web::W_Sites_Web()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Sites_Web"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(450, 391);
    progress = new QProgressBar(this);
    progress->setGeometry(20, 351, 410, 20);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->hide();
    downloader = new QNetworkAccessManager(this);
    // Downloads go straight out, past any proxy set for the application.
    downloader->setProxy(QNetworkProxy::NoProxy);
    list = new QTreeWidget(this);
    list->setGeometry(20, 63, 410, 273);
    list->setColumnCount(3);
    list->setRootIsDecorated(false);
    list->setHeaderHidden(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each column as wide as its longest name (a federation's full name is long); the list
    // scrolls sideways when they do not fit together.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    label3 = new QLabel(this);
    label3->setGeometry(20, 8, 410, 20);
    label1 = new QLabel(this);
    label1->setGeometry(20, 31, 410, 20);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { Lsb_Down_DoubleClick(); });

    // What the list cannot show (waiting, offline, an unreachable index) is said over it.
    notice = placer.label(this, "lb_Notice", {list->geometry().adjusted(12, 12, -12, -12)});
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    // The text can contain a URL, which must appear as written and not be read as markup.
    notice->setTextFormat(Qt::PlainText);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);

    label1->setText(app().T(618));
    label3->setText(app().T(617));
    // Last, because it writes into the notice built above.
    DownListe();
}

void W_Sites_Web::DownListe()
{
    const App &a = app();
    if (!a.internetAvailable) {
        // Still asked: the check box may not know yet, and the index answers for itself.
        notice->setText(a.T(OwnText::siteListsNeedConnection));
    } else {
        notice->setText(a.T(OwnText::siteListIndexLoading));
    }
    notice->show();
    // A repeated call drops the context of the request before it, so that only the newest answer
    // is awaited.
    delete indexRequest;
    indexRequest = new QObject(this);
    const QUrl url = siteIndexUrl(a.urlSite);
    httpGet(url, indexRequest, [this, url](const QByteArray &body) { takeIndex(url, QString::fromUtf8(body)); },
            HttpWait{5000, 10000});
}

// The list is emptied first, so a refused index leaves no rows of an earlier one behind the
// notice. An HTML page is refused even if it came as a normal answer.
bool W_Sites_Web::takeIndex(const QUrl &url, const QString &text)
{
    const App &a = app();
    list->clear();
    if (looksLikeHtml(text) || !acceptSiteIndex(text)) {
        sListe.clear();
        // User name and password are taken out of the address before it is shown.
        notice->setText(a.internetAvailable ? a.T(OwnText::siteListIndexUnreachable) + QLatin1Char('\n')
                                                  + url.toString(QUrl::RemoveUserInfo)
                                            : a.T(OwnText::siteListsNeedConnection));
        notice->show();
        emit indexTaken(false);
        return false;
    }
    sListe = text;
    notice->hide();
    Decode_Liste();
    emit indexTaken(true);
    return true;
}

// Reads sListe, so takeIndex must have stored the text first. The headings appear only once there
// are rows.
void W_Sites_Web::Decode_Liste()
{
    const QList<SiteIndexRow> rows = parseSiteIndex(sListe);
    if (rows.isEmpty())
        return;
    list->setHeaderHidden(false);
    list->setHeaderLabels({app().T(61), app().T(615), app().T(616)});
    for (const SiteIndexRow &r : rows) {
        auto *item = new QTreeWidgetItem(list, {r.country, r.area, r.origin});
        item->setData(0, FileRole, r.file);
    }
}

void W_Sites_Web::Lsb_Down_DoubleClick()
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    // A row without a usable file name (the empty row of a final line end) downloads nothing.
    const std::optional<SiteListDownload> target = siteListDownload(app().urlSite, item->data(0, FileRole).toString());
    if (!target)
        return;
    progress->show();
    Download(target->url, target->localName);
}

void W_Sites_Web::Download(const QUrl &url, const QString &localName)
{
    // abort() emits finished at once, so downloadComplete runs for the old reply before the new
    // one starts; it sees the cancellation and leaves without a message. running is a QPointer and
    // empties itself when its reply is deleted.
    if (running)
        running->abort();
    const QString target = QDir(app().Wpath).filePath(localName);
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = downloader->get(request);
    running = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 while the size is unknown, and the bar then stays put. 50 of 200 bytes
        // show as 25.
        if (total > 0)
            progress->setValue(static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, target] { downloadComplete(reply, target); });
}

void W_Sites_Web::downloadComplete(QNetworkReply *reply, const QString &target)
{
    // Deleted later, not here: the reply is still emitting the signal that led to this call.
    reply->deleteLater();
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return; // replaced by a newer download
    progress->setValue(progress->maximum());
    progress->hide();
    // Without an HTTP answer the attribute is empty and the status 0, which the range check below
    // refuses.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // A failed transfer or an error answer is no site list.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        Message_OK(app().T(OwnText::siteListNotDownloaded));
        emit downloadEnded(false);
        return;
    }
    try {
        writeWholeFile(target, body);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        emit downloadEnded(false);
        return;
    }
    // An error page sent with a success status passes the check above; it is caught here, before
    // the import.
    if (looksLikeHtml(QString::fromUtf8(body))) {
        Message_OK(app().T(OwnText::siteListNotDownloaded));
        emit downloadEnded(false);
        return;
    }
    // An origin that is already set is kept.
    if (app().Fen_Origine.isEmpty())
        app().Fen_Origine = QStringLiteral("W_Sites_Web");
    const bool started = Lance_Import_CSV(target, Import_CSV::Source::Downloaded);
    emit downloadEnded(started);
}
