#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The requests the download window sends to a serial instrument: their bytes, the framing of
// the answer each one expects and its time-out. Request words are compared without letter case.

// The three instrument families that answer over the serial line.
enum class SerialFamily {
    None,
    Flytec6020, // 6020/6030, instrument code 1
    Flytec6015, // 6015 and IQ-Basic, code 2
    Flymaster,  // older Flymaster, code 4
};

// How the end of an answer is recognised (the window's TypeGPS).
enum class Framing {
    Brau, // text up to and including the end mark DC1 (17)
    W615, // a 6015 waypoint acknowledgement: text up to DC1 or a line feed
    FlyW, // a Flymaster waypoint acknowledgement: text up to DC1 or a line feed
    Fly,  // binary packets, acknowledged one by one, up to the end packet A3A3
};

inline constexpr char EndMark = 17;   // DC1: the last byte of a text answer
inline constexpr char StartMark = 19; // DC3: the first byte of a text answer

// The most an answer to a list, waypoint or identification request may hold. A device that
// sends faster than its nominal rate (a USB serial adapter ignores the baud rate) would
// otherwise fill memory until the time-out.
inline constexpr qint64 AnswerCapBytes = 4 * 1024 * 1024;

struct SerialCommand
{
    QByteArray bytes;
    Framing framing = Framing::Brau;
    int timeoutMs = 0;
    qint64 maxBytes = AnswerCapBytes; // past this the request ends as failed
};

// The most a flight download may hold: far more than a track of the listed duration at one
// fix a second takes, and never less than AnswerCapBytes.
qint64 downloadCapBytes(int durationMinutes, int timerLong);

// The sentence with its checksum appended: two upper-case hexadecimal digits of the exclusive
// or of its character codes, leaving out a leading "$" and a trailing "*", which stay in place.
QString Ajoute_Checksum(const QString &sentence);

SerialFamily familyOfCode(int instrumentCode);
int codeOfFamily(SerialFamily family);
// The family a request word belongs to by its ending ("620", "615", "Fly"); None for the
// others ("lvolSD" and "lvolFlySD" included).
SerialFamily familyOfRequest(const QString &request);

// The request words of a family.
QString testRequest(SerialFamily family);     // "Test620", "Test615", "TestFly"
QString listRequest(SerialFamily family);     // "lvol620", "lvol615", "lvolFly"
QString downloadRequest(SerialFamily family); // "vol620", "vol615", "volFly"
// A caller's request ("lvol", "Rwayp", "Wwayp") named for a family: "lvol620", "RwaypFly", ...;
// empty for any other request.
QString familyRequest(const QString &callerRequest, SerialFamily family);

bool isTestRequest(const QString &request);
bool isListRequest(const QString &request);     // one of the three serial list words
bool isDownloadRequest(const QString &request); // one of the three serial download words

// The command of an identification, list or waypoint-read request, or of the identification
// that opens a 6020/6030 waypoint upload ("Wwayp620"); nothing for any other word.
std::optional<SerialCommand> requestCommand(const QString &request);

// The download of one flight: `reference` is the flight's identifier in the instrument's list.
// Nothing for a word that is no download or an empty reference.
std::optional<SerialCommand> downloadCommand(const QString &request, const QString &reference, int durationMinutes,
                                             int timerLong);

// The download time-out in seconds before the retry factor: the whole part of the listed
// minutes times 0.45 (times 1.2 for the Flymaster), kept within 15 to 500.
int downloadTimeoutSeconds(SerialFamily family, int durationMinutes);

// One waypoint line of an upload.
SerialCommand waypointLine620(const QString &line); // checksummed, CR LF
SerialCommand waypointLine615(const QString &line); // "ACT_32_00" CR LF, the line, CR LF
SerialCommand waypointLineFly(const QString &line); // checksummed, CR LF
// What ends a Flymaster waypoint transfer (it starts with a blank).
QByteArray flymasterTransferEnd();
