#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

class TraceIGC;

// Declaring a scored flight to a distance contest, without widgets: the IGC export for the
// leagues whose page takes a file, and the federation's request and answer for "FR".

// The folder of the export: the contest folder when it exists, else the Desktop, else home.
QString contestExportFolder(const QString &contestPath, const QString &desktop, const QString &home);

// The export's file name: the track's suggested name, in which every character that could leave
// the folder or trouble a file system (separators, control characters, <>:"|?*) is "_", then
// ".igc".
QString contestFileName(const QString &suggestedName);

// Writes the track's IGC text, unchanged, as the export file in `folder`, replacing an older
// one. Returns the file's path; throws FileWriteError when it cannot be written whole.
QString writeContestExport(const TraceIGC &track, const QString &folder);

// The federation's service: the address of the request, the service's base followed by
// "/cfdAPI".
QUrl cfdRequestAddress(const QString &serviceBase);
// The login and the password go out only over https, or to this computer.
bool cfdAddressCarriesSecrets(const QUrl &address);
// The form: name, pass and track, each percent-encoded.
QByteArray cfdRequestBody(const QString &name, const QString &pass, const QString &igcText);

// What the service's answer calls for.
struct CfdVerdict
{
    enum Kind {
        Silent,   // no answer, not a JSON object, "result" or "nom" missing: nothing is shown
        Refused,  // the login was refused ("result" not "OK" or "nom" empty): row 672
        Accepted, // the answer window shows `answer`
    };
    Kind kind = Silent;
    QJsonObject answer;
};
CfdVerdict judgeCfdAnswer(const QByteArray &body);

// A member of the answer as text: any value that is neither an object nor an array, as the
// JSON reader writes it. False when the member is missing or is an object or an array.
bool cfdScalar(const QJsonObject &o, const QString &key, QString &out);

// What the answer window shows, filled in its seven steps; the first step whose member is
// missing or of the wrong kind stops the filling and the later fields keep what they held.
struct CfdAnswerFields
{
    QString nom, prenom;
    bool trackAccepted = false; // shows the button that completes the declaration
    QString nbPoints, fileName;
    bool signatureValid = true;
    QString url;
    QString distance, multiplier, score, flightType;
    QString errors;
    int stepsDone = 0; // 7 when the whole answer was read
};
CfdAnswerFields readCfdAnswer(const QJsonObject &answer, const CfdAnswerFields &before);

// Only web pages are handed to the browser.
bool isWebAddress(const QString &address);
