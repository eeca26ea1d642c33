/*
 * Turns name and value pairs into a web form, posts it and judges the answer. FormPoster follows
 * one reply at a time, and three events can end it: the reply finishes, the clock runs out, or
 * giveUp drops it. The first two lead to one answered signal, the last to none.
 */
#include "mail/SupportForm.h"

#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/Texts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

QByteArray supportFormBody(const FormPairs &pairs)
{
    QByteArray body;
    for (const auto &[name, value] : pairs) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

SupportVerdict judgeSupportAnswer(const FormAnswer &answer)
{
    const bool success = !answer.failed && answer.status >= 200 && answer.status < 300;
    // Success needs an empty page as well: status 200 with the text "Name missing" is a failure
    // that shows that text.
    if (success && answer.body.isEmpty())
        return {true, T(TextSent)};
    QString detail = QString::fromUtf8(answer.body);
    if (detail.isEmpty()) {
        if (answer.timedOut)
            detail = T(OwnText::supportPageSilent);
        else if (!answer.errorText.isEmpty())
            detail = answer.errorText;
        else
            detail = QStringLiteral("HTTP %1").arg(answer.status);
    }
    return {false, T(OwnText::supportFormFailed) + QStringLiteral("\n") + detail};
}

FormPoster::FormPoster(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)), clock(new QTimer(this))
{
    clock->setSingleShot(true);
    connect(clock, &QTimer::timeout, this, [this] { timedOut(); });
}

FormPoster::~FormPoster()
{
    giveUp();
}

void FormPoster::post(const QUrl &url, const QByteArray &body)
{
    giveUp();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    reply = manager->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
    clock->start(timeoutMs);
}

// Lets go of the reply before aborting it, because abort() emits finished at once and the dropped
// post would otherwise be reported.
void FormPoster::giveUp()
{
    clock->stop();
    if (QNetworkReply *r = reply.data()) {
        reply.clear();
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void FormPoster::finished()
{
    clock->stop();
    QNetworkReply *r = reply.data();
    if (!r)
        return;
    // Cleared before the signal, so that a slot sees isPosting() as false and may post again.
    reply.clear();
    FormAnswer answer;
    answer.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.failed = r->error() != QNetworkReply::NoError;
    if (answer.failed)
        answer.errorText = r->errorString();
    answer.body = r->readAll();
    r->deleteLater();
    emit answered(answer);
}

void FormPoster::timedOut()
{
    if (reply.isNull())
        return;
    giveUp();
    FormAnswer answer;
    answer.failed = true;
    answer.timedOut = true;
    emit answered(answer);
}
