/*
 * Sends one mail in a single blocking libcurl transfer and turns the result into an SmtpOutcome.
 * Addresses and attachments are checked first, so unfit input ends as NotSent before a connection
 * is opened. Then the connection options, the envelope, the header lines and the MIME parts are
 * set on one easy handle made for this call. While the transfer runs, the debug callback gathers
 * the relay's refusal in a Transcript, which afterwards helps to tell Refused from
 * ConnectionFailed.
 */
#include "mail/SmtpSend.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace {

// Has to run before a handle is made. Several worker threads may arrive together: one does the
// work and the others wait for it.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// Takes the list over and gives back the longer one. The head stays the same once the list has an
// element, so the old owner must let go of it or it would be freed twice. When the append fails,
// the old list is freed with the parameter and an empty pointer comes back.
CurlPtr<curl_slist> append(CurlPtr<curl_slist> list, const QString &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.toUtf8().constData());
    if (grown)
        (void)list.release();
    return CurlPtr<curl_slist>(grown);
}

// A header value on one line: a line break in a subject would start a header of its own.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return text;
}

// RFC 2047 encoded words for a subject that is not plain ASCII, cut on character boundaries.
QString headerText(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return text;
    QStringList words;
    QString piece;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair moves as one step of two units, since half of it has no UTF-8 form of
        // its own.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString next = text.mid(i, width);
        // 45 bytes give 60 base64 characters, and the wrapper's 12 make 72, within RFC 2047's
        // limit of 75 for one word. Of a two-byte "é", 22 fit (44 bytes) and the 23rd starts a new
        // word.
        if ((piece + next).toUtf8().size() > 45) {
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(piece.toUtf8().toBase64()) + QStringLiteral("?=");
            piece.clear();
        }
        piece += next;
        i += width - 1;
    }
    if (!piece.isEmpty())
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(piece.toUtf8().toBase64()) + QStringLiteral("?=");
    // A line break followed by a space folds the header, so the next word still belongs to the
    // subject.
    return words.join(QStringLiteral("\r\n "));
}

// RFC 5322's date with the local offset, "+0100" or "-0500". The sign is a QChar: a char16_t
// would go to arg()'s integer overload and write its code ("43").
QString rfc5322Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Minutes east of UTC: 330 becomes "+0530" and -300 becomes "-0500".
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps the day and month names English, as the mail format demands, whatever the
    // user's language.
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone;
}

// What the relay answered: libcurl hands every response line to the debug callback. The first
// refusal is kept whole (a reply may run over several "550-" lines): after it libcurl still
// says QUIT, and the relay's "221 Bye" must not stand for the reason.
struct Transcript
{
    QByteArray refusal;
    bool refusalComplete = false;
};

// Joins the lines of the first 4xx or 5xx reply: "550-Rejected" and then "550 No such user" become
// "550 Rejected No such user". The three digits and the space stay in front, and sendMail relies
// on that layout to split code and text again.
int collectReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *t = static_cast<Transcript *>(user);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    const bool refusing = line.size() >= 3 && (line.at(0) == '4' || line.at(0) == '5') && std::isdigit(uchar(line.at(1)))
                          && std::isdigit(uchar(line.at(2)));
    if (refusing && !t->refusalComplete) {
        const QByteArray text = line.mid(4).trimmed();
        if (t->refusal.isEmpty())
            t->refusal = line.left(3) + ' ' + text;
        else
            t->refusal += ' ' + text;
        // "550-..." goes on; "550 ..." ends the reply.
        t->refusalComplete = line.size() < 4 || line.at(3) != '-';
    }
    return 0;
}

// Prefers the error buffer, which is more exact, and falls back on the general text for the code
// when libcurl left the buffer empty.
QString curlReason(CURLcode code, const char *detail)
{
    const QString text = QString::fromUtf8(detail).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

} // namespace

SmtpOutcome sendMail(const SmtpRelay &relay, const MailMessage &message)
{
    initialiseCurlOnce();
    SmtpOutcome outcome;
    outcome.kind = SmtpOutcome::Kind::NotSent;
    // No relay: the windows say so before; nothing is tried with an address that names none.
    if (relay.host.trimmed().isEmpty())
        return outcome;
    // Nothing leaves with an address that could add a line to the conversation or the header.
    if (const auto bad = firstBadAddress(message)) {
        outcome.text = *bad;
        return outcome;
    }
    for (const MailAttachment &a : message.attachments) {
        if (!QFileInfo(a.path).isFile()) {
            outcome.text = a.path;
            return outcome;
        }
    }

    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl) {
        outcome.kind = SmtpOutcome::Kind::ConnectionFailed;
        outcome.text = QStringLiteral("libcurl");
        return outcome;
    }
    CURL *c = curl.get();

    QUrl url;
    url.setScheme(relay.secure ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(relay.host);
    url.setPort(relay.port);
    const QByteArray urlText = url.toEncoded();
    curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!relay.secure)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(relay.account.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // The first option checks the certificate's chain, the second that it names this host; without
    // the second, a valid certificate for another host would pass.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = relay.caFile.toUtf8();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const QByteArray account = relay.account.toUtf8();
    const QByteArray password = relay.password.toUtf8();
    if (!account.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, account.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMin(relay.timeoutMs, 15000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(relay.timeoutMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds below 1 byte a second before the transfer is ended: 30000 ms give 30. Shorter
    // values are raised to 1, because 0 would switch the check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, relay.silenceMs / 1000)));

    const QByteArray from = QStringLiteral("<%1>").arg(message.from).toUtf8();
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    CurlPtr<curl_slist> recipients;
    for (const QString &to : message.recipients)
        recipients = append(std::move(recipients), QStringLiteral("<%1>").arg(to));
    // libcurl keeps a pointer to the list and makes no copy, so the recipients, like the headers
    // below, must live until the transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    CurlPtr<curl_slist> headers;
    headers = append(std::move(headers), QStringLiteral("Date: ") + rfc5322Date());
    headers = append(std::move(headers), QStringLiteral("From: <%1>").arg(message.from));
    if (!message.recipients.isEmpty())
        headers = append(std::move(headers), QStringLiteral("To: <%1>").arg(message.recipients.first()));
    // oneLine comes first; after headerText it would wipe out the folding between encoded words.
    headers = append(std::move(headers), QStringLiteral("Subject: ") + headerText(oneLine(message.subject)));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    QString body = message.body;
    // Every line end becomes "\n" before any becomes "\r\n"; otherwise an existing "\r\n" would
    // end up as "\r\r\n".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bodyBytes = body.toUtf8();
    curl_mime_data(text, bodyBytes.constData(), size_t(bodyBytes.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const MailAttachment &a : message.attachments) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        const QByteArray path = QFile::encodeName(a.path);
        curl_mime_filedata(part, path.constData());
        const QByteArray name = QFileInfo(a.path).fileName().toUtf8();
        curl_mime_filename(part, name.constData());
        curl_mime_type(part, "application/base64");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Transcript transcript;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, collectReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transcript);
    // The debug callback is called only in verbose mode, so without this no refusal would be
    // collected.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    const CURLcode result = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    if (result == CURLE_OK) {
        outcome.kind = SmtpOutcome::Kind::Sent;
        outcome.code = int(code);
        return outcome;
    }
    // A refusal carries the relay's own words; anything else is the connection's fault.
    const int refusedCode = transcript.refusal.isEmpty() ? int(code) : transcript.refusal.left(3).toInt();
    // With "550 No such user" collected, the code is 550 and the text what follows the fourth
    // character. A time-out counts as a connection failure even when a refusal came before it.
    if (refusedCode >= 400 && refusedCode < 600 && result != CURLE_OPERATION_TIMEDOUT) {
        outcome.kind = SmtpOutcome::Kind::Refused;
        outcome.code = refusedCode;
        const QString reply = QString::fromUtf8(transcript.refusal.mid(4)).trimmed();
        outcome.text = reply.isEmpty() ? curlReason(result, detail) : reply;
        return outcome;
    }
    outcome.kind = SmtpOutcome::Kind::ConnectionFailed;
    outcome.code = int(code);
    outcome.text = curlReason(result, detail);
    return outcome;
}
