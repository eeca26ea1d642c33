/*
 * Builds the bytes, framing, time-out and byte cap of commands for the serial instruments, and
 * maps between instrument codes, families and request names. A request name is a stem plus a
 * family ending, such as "lvol" and "620"; the ending picks the family, and the whole name is then
 * compared. Fixed requests go through requestCommand(), downloads through downloadCommand() with a
 * reference, and waypoint lines through one function per family. Where a sentence has a checksum,
 * it goes in before the line end; nothing is sent here.
 */
#include "instruments/SerialRequests.h"

#include <algorithm>

namespace {
constexpr int IdentTimeoutMs = 500;
constexpr int FlymasterIdentTimeoutMs = 1000;
// No figure is given for the lists: an answer ends with its end mark long before this.
constexpr int ListTimeoutMs = 7000;
constexpr int WaypointReadTimeoutMs = 7000;
constexpr int Waypoint615TimeoutMs = 1000;
constexpr int WaypointFlyTimeoutMs = 2100;

const QByteArray CrLf = QByteArrayLiteral("\r\n");

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QByteArray withChecksum(const QString &sentence)
{
    return Ajoute_Checksum(sentence).toLatin1();
}

SerialCommand text(QByteArray bytes, int timeoutMs, Framing framing = Framing::Brau, qint64 maxBytes = AnswerCapBytes)
{
    return {std::move(bytes), framing, timeoutMs, maxBytes};
}

// A B record takes about 37 bytes; a Flymaster packet less. Room for several fixes a second.
constexpr qint64 DownloadBytesPerSecond = 256;

QString suffix(SerialFamily family)
{
    switch (family) {
    case SerialFamily::Flytec6020: return QStringLiteral("620");
    case SerialFamily::Flytec6015: return QStringLiteral("615");
    case SerialFamily::Flymaster: return QStringLiteral("Fly");
    case SerialFamily::None: break;
    }
    return {};
}

// None has no ending, so it gives an empty name instead of the bare stem.
QString named(const char *stem, SerialFamily family)
{
    const QString end = suffix(family);
    return end.isEmpty() ? QString() : QLatin1String(stem) + end;
}
} // namespace

// Takes the exclusive or of what lies between $ and *, and appends it as two upper-case hex
// digits. No star is added, so the sentence must already end with one: "$PBRSNP,*" becomes
// "$PBRSNP,*21".
QString Ajoute_Checksum(const QString &sentence)
{
    QStringView body(sentence);
    if (body.startsWith(u'$'))
        body = body.mid(1);
    if (body.endsWith(u'*'))
        body.chop(1);
    unsigned char sum = 0;
    for (QChar c : body)
        sum ^= static_cast<unsigned char>(c.unicode() & 0xff);
    return sentence + QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

// Code 3 and other unlisted codes give None, which codeOfFamily() turns back into 0.
SerialFamily familyOfCode(int instrumentCode)
{
    switch (instrumentCode) {
    case 1: return SerialFamily::Flytec6020;
    case 2: return SerialFamily::Flytec6015;
    case 4: return SerialFamily::Flymaster;
    default: return SerialFamily::None;
    }
}

int codeOfFamily(SerialFamily family)
{
    switch (family) {
    case SerialFamily::Flytec6020: return 1;
    case SerialFamily::Flytec6015: return 2;
    case SerialFamily::Flymaster: return 4;
    case SerialFamily::None: break;
    }
    return 0;
}

// Looks at the ending alone, so any stem passes; isTestRequest() and its siblings therefore
// rebuild the full name and compare it.
SerialFamily familyOfRequest(const QString &request)
{
    if (request.endsWith(QLatin1String("620"), Qt::CaseInsensitive))
        return SerialFamily::Flytec6020;
    if (request.endsWith(QLatin1String("615"), Qt::CaseInsensitive))
        return SerialFamily::Flytec6015;
    // "lvolFlySD" ends otherwise; "volFly", "lvolFly", "TestFly", "RwaypFly", "WwaypFly" end so.
    if (request.endsWith(QLatin1String("Fly"), Qt::CaseInsensitive))
        return SerialFamily::Flymaster;
    return SerialFamily::None;
}

QString testRequest(SerialFamily family)
{
    return named("Test", family);
}

QString listRequest(SerialFamily family)
{
    return named("lvol", family);
}

QString downloadRequest(SerialFamily family)
{
    return named("vol", family);
}

// "lvol" with the 6015 gives "lvol615"; a request that already has an ending matches no stem and
// gives empty text.
QString familyRequest(const QString &callerRequest, SerialFamily family)
{
    for (const char *caller : {"lvol", "Rwayp", "Wwayp"})
        if (same(callerRequest, caller))
            return named(caller, family);
    return {};
}

bool isTestRequest(const QString &request)
{
    const SerialFamily f = familyOfRequest(request);
    // The None test matters: testRequest() is then empty and would equal an empty request.
    return f != SerialFamily::None && request.compare(testRequest(f), Qt::CaseInsensitive) == 0;
}

bool isListRequest(const QString &request)
{
    const SerialFamily f = familyOfRequest(request);
    return f != SerialFamily::None && request.compare(listRequest(f), Qt::CaseInsensitive) == 0;
}

bool isDownloadRequest(const QString &request)
{
    const SerialFamily f = familyOfRequest(request);
    return f != SerialFamily::None && request.compare(downloadRequest(f), Qt::CaseInsensitive) == 0;
}

// Download names, "Wwayp615" and "WwaypFly" give nothing here: their commands need a reference or
// a waypoint line.
std::optional<SerialCommand> requestCommand(const QString &request)
{
    const QByteArray ident = withChecksum(QStringLiteral("$PBRSNP,*")) + CrLf;
    if (same(request, "Test620"))
        return text(ident, IdentTimeoutMs);
    if (same(request, "Test615"))
        return text(QByteArrayLiteral("ACT_BD_00") + CrLf, IdentTimeoutMs);
    if (same(request, "TestFly"))
        return text(ident, FlymasterIdentTimeoutMs);
    if (same(request, "lvol620"))
        return text(withChecksum(QStringLiteral("$PBRTL,*")) + CrLf, ListTimeoutMs);
    if (same(request, "lvol615"))
        return text(QByteArrayLiteral("ACT_20_00") + CrLf, ListTimeoutMs);
    if (same(request, "lvolFly"))
        return text(withChecksum(QStringLiteral("$PFMDNL,LST,*")) + CrLf, ListTimeoutMs);
    if (same(request, "Rwayp620"))
        return text(withChecksum(QStringLiteral("$PBRWPS,*")) + CrLf, WaypointReadTimeoutMs);
    if (same(request, "Rwayp615"))
        return text(QByteArrayLiteral("ACT_31_00") + CrLf, WaypointReadTimeoutMs);
    if (same(request, "RwaypFly"))
        return text(withChecksum(QStringLiteral("$PFMWPL,*")) + CrLf, WaypointReadTimeoutMs);
    if (same(request, "Wwayp620"))
        return text(ident, IdentTimeoutMs);
    return std::nullopt;
}

int downloadTimeoutSeconds(SerialFamily family, int durationMinutes)
{
    const double factor = family == SerialFamily::Flymaster ? 1.2 : 0.45;
    // The fraction is dropped: 90 minutes at 0.45 is 40.5, so 40 s; 30 minutes give 13, raised to
    // 15.
    const int seconds = static_cast<int>(durationMinutes * factor);
    return std::clamp(seconds, 15, 500);
}

qint64 downloadCapBytes(int durationMinutes, int timerLong)
{
    // Widened to 64 bits before multiplying. With timerLong 1, a 60-minute flight gives 60 * 60 *
    // 256 = 921600 bytes; a negative duration counts as 0.
    const qint64 listed = qint64(std::max(0, durationMinutes)) * 60 * DownloadBytesPerSecond * std::max(1, timerLong);
    return std::max(AnswerCapBytes, listed);
}

std::optional<SerialCommand> downloadCommand(const QString &request, const QString &reference, int durationMinutes,
                                             int timerLong)
{
    // An empty reference, as Ref_Vol() gives for a Flymaster row without a tag, yields no command.
    if (!isDownloadRequest(request) || reference.isEmpty())
        return std::nullopt;
    const SerialFamily family = familyOfRequest(request);
    // timerLong scales the already clamped time, so 500 s with a factor of 2 becomes 1000000 ms.
    const int timeoutMs = downloadTimeoutSeconds(family, durationMinutes) * std::max(1, timerLong) * 1000;
    const qint64 cap = downloadCapBytes(durationMinutes, timerLong);
    switch (family) {
    case SerialFamily::Flytec6020:
        return text(withChecksum(QStringLiteral("$PBRTR,") + reference + QLatin1Char('*')) + CrLf, timeoutMs,
                    Framing::Brau, cap);
    case SerialFamily::Flytec6015:
        return text(QByteArrayLiteral("ACT_21_") + reference.toLatin1() + CrLf, timeoutMs, Framing::Brau, cap);
    case SerialFamily::Flymaster:
        // This one command ends with a carriage return alone.
        return text(withChecksum(QStringLiteral("$PFMDNL,") + reference + QStringLiteral(",*")) + '\r', timeoutMs,
                    Framing::Fly, cap);
    case SerialFamily::None: break;
    }
    return std::nullopt;
}

// Keeps the Brau framing, so the answer is complete at the end mark and a line feed does not end
// it.
SerialCommand waypointLine620(const QString &line)
{
    return text(withChecksum(line) + CrLf, IdentTimeoutMs);
}

SerialCommand waypointLine615(const QString &line)
{
    // Command and waypoint line go out in one write and share one answer, which under W615 may
    // also end at a line feed.
    return text(QByteArrayLiteral("ACT_32_00") + CrLf + line.toLatin1() + CrLf, Waypoint615TimeoutMs, Framing::W615);
}

SerialCommand waypointLineFly(const QString &line)
{
    return text(withChecksum(line) + CrLf, WaypointFlyTimeoutMs, Framing::FlyW);
}

QByteArray flymasterTransferEnd()
{
    // Plain bytes without checksum or time-out, since nothing is awaited;
    // SerialEngine::writeOnly() takes them in this form.
    return QByteArrayLiteral(" $PFMSNP,\n\n");
}
