#include "common/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

QByteArray httpGet(const QUrl &url, HttpWait wait)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(wait.idleMs);
    QTimer cap;
    cap.setSingleShot(true);
    cap.setInterval(wait.capMs);
    const auto stillAlive = [&idle] { idle.start(); };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &idle, stillAlive);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &idle, stillAlive);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&idle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);

    if (!reply->isFinished()) {
        idle.start();
        cap.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!reply->isFinished()) {
        reply->abort();
        return {};
    }
    return reply->readAll();
}
