/*
 * Runs a GET on Qt's event loop, with two timers that can end it early. The reply's finish, the
 * idle timeout and the cap timeout all lead to one closure, which hands over the body once. The
 * blocking overload wraps the callback one, using its local event loop as the context.
 */
#include "common/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

void httpGet(const QUrl &url, QObject *context, std::function<void(const QByteArray &body)> done, HttpWait wait)
{
    // The client, its reply and its timers live under one object that goes once the answer is
    // handed over, or with the context.
    auto *request = new QObject;
    QObject::connect(context, &QObject::destroyed, request, [request] { delete request; });
    auto *manager = new QNetworkAccessManager(request);
    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager->get(get);
    reply->setParent(request);
    auto *idle = new QTimer(request);
    idle->setSingleShot(true);
    idle->setInterval(wait.idleMs);
    auto *cap = new QTimer(request);
    cap->setSingleShot(true);
    cap->setInterval(wait.capMs);

    const QPointer<QObject> alive(context);
    const auto finish = [request, reply, alive, done = std::move(done)] {
        // The flag lives on the request because each connection holds its own copy of this
        // closure. It is set before abort(), which emits finished and so enters here again.
        if (request->property("done").toBool())
            return;
        request->setProperty("done", true);
        QByteArray body;
        if (reply->isFinished())
            body = reply->readAll();
        else
            reply->abort();
        // Deferred, since the reply or timer now emitting its signal is a child of this object.
        request->deleteLater();
        if (alive)
            done(body);
    };
    const auto stillAlive = [idle] { idle->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, stillAlive);
    QObject::connect(reply, &QNetworkReply::readyRead, idle, stillAlive);
    QObject::connect(reply, &QNetworkReply::finished, request, finish);
    QObject::connect(idle, &QTimer::timeout, request, finish);
    QObject::connect(cap, &QTimer::timeout, request, finish);
    idle->start();
    cap->start();
}

QByteArray httpGet(const QUrl &url, HttpWait wait)
{
    QEventLoop loop;
    QByteArray body;
    bool answered = false;
    httpGet(url, &loop, [&](const QByteArray &b) {
        body = b;
        answered = true;
        loop.quit();
    }, wait);
    // A quit() before exec() has no effect, so a loop entered after the answer would not end.
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return body;
}
