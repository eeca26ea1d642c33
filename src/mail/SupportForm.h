#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The support request goes to the support page as a web form. This is the part without
// widgets: the form's body, its transfer and the judgement of the page's answer.

using FormPairs = QList<QPair<QString, QString>>;

// "name=value&name=value" with every name and value percent-encoded from UTF-8. Only letters,
// digits and "-._~" stay as they are, so a "+" or "&" in a value reaches the page unchanged.
QByteArray supportFormBody(const FormPairs &pairs);

// What came back from one post.
struct FormAnswer
{
    bool failed = false;   // no connection, a broken or timed-out transfer, an HTTP error status
    int status = 0;        // the HTTP status, 0 when none came
    QByteArray body;       // the page's text, as it came
    QString errorText;     // what went wrong, when failed
    bool timedOut = false; // given up by the poster's time-out
};

struct SupportVerdict
{
    bool taken = false;    // the page took the request
    QString message;       // the box to show
};

// The page answers a request it has taken with an empty page and a 2xx status: the message is
// row 278. Anything else is a failure: row 279, a line end and the page's text, or, when the
// page sent none, what went wrong; so a refused connection, a time-out or an error status never
// passes for a request taken.
SupportVerdict judgeSupportAnswer(const FormAnswer &answer);

// Posts a form and reports the answer once. A new post gives up the one under way, whose
// answer is then never reported; so does the poster's end. A post that has not finished within
// the time-out is given up and reported as failed.
class FormPoster : public QObject
{
    Q_OBJECT

public:
    explicit FormPoster(QObject *parent = nullptr);
    ~FormPoster() override;

    void setTimeoutMs(int ms) { timeoutMs = ms; }
    int timeout() const { return timeoutMs; }

    // Sends `body` as "application/x-www-form-urlencoded" and returns at once.
    void post(const QUrl &url, const QByteArray &body);
    bool isPosting() const { return !reply.isNull(); }

signals:
    void answered(const FormAnswer &answer);

private:
    void giveUp();
    void finished();
    void timedOut();

    QNetworkAccessManager *manager;
    QPointer<QNetworkReply> reply;
    QTimer *clock;
    int timeoutMs = 30000;
};
