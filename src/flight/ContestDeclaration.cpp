/*
 * Turns a flight's IGC text into a file on disk or into a form for a web service, then sorts and
 * unpacks the service's JSON answer. For a file, the chosen folder goes to the writer, which
 * cleans the name itself. For the service, an address is built and tested before a login goes out,
 * and the answer is judged before its members are read. Nothing here sends a request or keeps
 * state between calls, so the caller carries each result to the next function.
 */
#include "flight/ContestDeclaration.h"

#include "common/FileWriting.h"
#include "mail/SupportForm.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QString contestExportFolder(const QString &contestPath, const QString &desktop, const QString &home)
{
    // The empty test matters because QDir takes an empty path as the current directory. Home is
    // returned without a check, as nothing is left to fall back on.
    for (const QString &folder : {contestPath, desktop})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir(folder).absolutePath();
    return QDir(home).absolutePath();
}

QString contestFileName(const QString &suggestedName)
{
    QString name = suggestedName;
    // Separators are replaced before the leading dot is looked at, so "../a:b" becomes ".._a_b"
    // and then "_._a_b.igc".
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\<>:\"|?*").contains(c))
            c = u'_';
    }
    // No hidden file and no ".." as the whole name.
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return name + QStringLiteral(".igc");
}

QString writeContestExport(const TraceIGC &track, const QString &folder)
{
    const QDir dir(folder);
    const QString path = dir.absoluteFilePath(contestFileName(track.SuggNomTrace()));
    // The name has no separator left, so the file lies in the folder itself.
    if (QFileInfo(path).absoluteDir() != dir)
        throw FileWriteError(path, QStringLiteral("outside the contest folder"));
    writeWholeFile(path, track.ficIGC.toUtf8());
    return path;
}

QUrl cfdRequestAddress(const QString &serviceBase)
{
    QString base = serviceBase.trimmed();
    // Every trailing slash goes, otherwise a base ending in "/" would give "//cfdAPI".
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + QStringLiteral("/cfdAPI"));
}

bool cfdAddressCarriesSecrets(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    // QUrl stores scheme and host in lower case, so these exact comparisons also match an address
    // typed in capitals.
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(address.host());
    return address.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

QByteArray cfdRequestBody(const QString &name, const QString &pass, const QString &igcText)
{
    return supportFormBody({{QStringLiteral("name"), name}, {QStringLiteral("pass"), pass}, {QStringLiteral("track"), igcText}});
}

bool cfdScalar(const QJsonObject &o, const QString &key, QString &out)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd() || it->isObject() || it->isArray() || it->isUndefined())
        return false;
    // Numbers are written with up to 15 significant digits, so 12 gives "12" and 0.1 gives "0.1".
    // A JSON null counts as present and gives an empty text. `out` is untouched when the function
    // returns false.
    out = it->isDouble() ? QString::number(it->toDouble(), 'g', 15) : it->toVariant().toString();
    return true;
}

CfdVerdict judgeCfdAnswer(const QByteArray &body)
{
    CfdVerdict v;
    if (body.isEmpty())
        return v;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return v;
    QString result;
    QString nom;
    if (!cfdScalar(doc.object(), QStringLiteral("result"), result) || !cfdScalar(doc.object(), QStringLiteral("nom"), nom))
        return v;
    // Past this point the service did answer, so anything but "OK" with a name is a refusal rather
    // than silence. A null "nom" reads as empty and is refused too.
    v.kind = result == QLatin1String("OK") && !nom.isEmpty() ? CfdVerdict::Accepted : CfdVerdict::Refused;
    v.answer = doc.object();
    return v;
}

CfdAnswerFields readCfdAnswer(const QJsonObject &answer, const CfdAnswerFields &before)
{
    CfdAnswerFields f = before;
    const auto object = [](const QJsonObject &o, const char *key, QJsonObject &out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isObject())
            return false;
        out = v.toObject();
        return true;
    };
    // Each step reads its members into these locals and copies them to `f` only once all were
    // found, so a step never leaves half of its fields updated.
    QString a;
    QString b;
    // 1: the pilot.
    if (!cfdScalar(answer, QStringLiteral("nom"), a) || !cfdScalar(answer, QStringLiteral("prenom"), b))
        return f;
    f.nom = a;
    f.prenom = b;
    f.stepsDone = 1;
    // 2: the track taken or not; a button once shown stays.
    QJsonObject track;
    if (!object(answer, "track", track) || !cfdScalar(track, QStringLiteral("result"), a))
        return f;
    // Any other result still completes the step and leaves the flag as `before` had it.
    if (a == QLatin1String("OK"))
        f.trackAccepted = true;
    f.stepsDone = 2;
    // 3: the service's count and file name.
    if (!cfdScalar(track, QStringLiteral("IGC_NBPOINTS"), a) || !cfdScalar(track, QStringLiteral("IGC_FILENAME"), b))
        return f;
    f.nbPoints = a;
    f.fileName = b;
    f.stepsDone = 3;
    // 4: the signature check.
    if (!cfdScalar(track, QStringLiteral("IGC_VALICHECK"), a))
        return f;
    // The comparison is on text, so the number 0 and the string "0" both mean an invalid
    // signature.
    f.signatureValid = a != QLatin1String("0");
    f.stepsDone = 4;
    // 5: the page that completes the declaration.
    QJsonObject cfd;
    if (!object(answer, "cfd", cfd) || !cfdScalar(cfd, QStringLiteral("url"), a))
        return f;
    f.url = a;
    f.stepsDone = 5;
    // 6: the optimised score.
    QJsonObject optim;
    QString c;
    QString d;
    // "optim" is looked up inside "cfd", so this step depends on the object found by step 5.
    if (!object(cfd, "optim", optim) || !cfdScalar(optim, QStringLiteral("distance"), a)
        || !cfdScalar(optim, QStringLiteral("multiplier"), b) || !cfdScalar(optim, QStringLiteral("score"), c)
        || !cfdScalar(optim, QStringLiteral("name"), d))
        return f;
    f.distance = a;
    f.multiplier = b;
    f.score = c;
    f.flightType = d;
    f.stepsDone = 6;
    // 7: the service's messages, one after the other.
    QJsonObject messages;
    if (!object(answer, "messages", messages) || !messages.value(QLatin1String("error")).isArray())
        return f;
    // Collected apart from `f`, because one nested element abandons the whole list. Texts are
    // joined without a separator: ["a","b"] gives "ab", and an empty array completes the step with
    // an empty text.
    QString errors;
    for (const QJsonValue &e : messages.value(QLatin1String("error")).toArray()) {
        if (e.isObject() || e.isArray())
            return f;
        errors += e.isDouble() ? QString::number(e.toDouble(), 'g', 15) : e.toVariant().toString();
    }
    f.errors = errors;
    f.stepsDone = 7;
    return f;
}

bool isWebAddress(const QString &address)
{
    // Strict parsing rejects a malformed address instead of repairing it. A text without a scheme,
    // such as a bare host name, has no host for QUrl and is refused below.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
