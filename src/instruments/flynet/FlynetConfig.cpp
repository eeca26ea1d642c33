/*
 * Reads and writes the CONFIG.TXT of a Flynet vario for two record types, Flynet_Config and
 * FNConf. A table of keys for each type ties a name in the file to a field of the record, and the
 * same templates use it in both directions. Reading splits the text into lines and applies those
 * whose key is known; writing produces the table's keys in order. The GPS_Usb functions at the end
 * work on one shared Flynet_Config and the folder found for the Flynet. Failures come back as
 * false.
 */
#include "instruments/flynet/FlynetConfig.h"

#include "common/FileWriting.h"
#include "instruments/VolumeInstruments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <variant>
#include <vector>

namespace {

const QString FileName = QStringLiteral("CONFIG.TXT");

// One key of a model: where it lives in the record and what a line without "=" gives.
template <class Record>
struct Key
{
    // Matched without regard to case when reading, and written exactly as spelled here.
    const char *name;
    // A pointer to a member, either text or number. Which of the two it holds decides how a value
    // is parsed and written.
    std::variant<FlynetText Record::*, int Record::*> field;
    int fallback = 0;
};

// Only declared for the general case: each record type needs its own specialisation below.
template <class Record>
const std::vector<Key<Record>> &keys();

template <>
const std::vector<Key<Flynet_Config>> &keys()
{
    using R = Flynet_Config;
    // The order here is the order of the lines in the written file. A new field needs only an
    // entry here to be both read and written.
    static const std::vector<Key<R>> table{
        {"FirmwareRev", &R::FirmwareRev},
        {"VarioName", &R::VarioName},
        {"PilotName", &R::PilotName},
        {"GliderType", &R::GliderType},
        {"SoundVolume", &R::SoundVolume, 2},
        {"SoundEnableConnected", &R::SoundEnableConnected},
        {"SoundEnableCharging", &R::SoundEnableCharging},
        {"GpsRate", &R::GpsRate, 5},
        {"TakeOffSpeed", &R::TakeOffSpeed, 8},
        {"SendGPSInfo", &R::SendGPSInfo},
        {"SendPressureInfo", &R::SendPressureInfo},
    };
    return table;
}

template <>
const std::vector<Key<FNConf>> &keys()
{
    using R = FNConf;
    // This model has no pilot, glider, GPS or take-off keys. Such lines in its file match nothing
    // and are ignored.
    static const std::vector<Key<R>> table{
        {"FirmwareRev", &R::FirmwareRev},
        {"VarioName", &R::VarioName},
        {"SoundVolume", &R::SoundVolume, 2},
        {"SoundEnableConnected", &R::SoundEnableConnected},
        {"SoundEnableCharging", &R::SoundEnableCharging},
        {"SendPressureInfo", &R::SendPressureInfo},
    };
    return table;
}

// The whole number a value begins with: an optional sign and decimal digits, clamped to 32 bits;
// 0 when it begins with anything else.
int leadingInteger(const QString &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+'))
        negative = value[i++] == u'-';
    // The running value stops at 2147483648, one above INT_MAX, so that the lowest negative number
    // can still be reached and further digits cannot overflow. "-9999999999" gives -2147483648,
    // "9999999999" gives 2147483647, and "12abc" gives 12.
    long long n = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        n = std::min(n * 10 + (value[i].unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    n = negative ? -n : std::min(n, static_cast<long long>(INT_MAX));
    return int(n);
}

// Sets at most one field. Blank lines, lines without a key and unknown keys leave the record
// alone.
template <class Record>
void applyLine(const QString &line, Record &record)
{
    const QStringList parts = line.split(u'=');
    const QString key = parts.first().trimmed();
    if (key.isEmpty())
        return;
    for (const Key<Record> &k : keys<Record>()) {
        if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) != 0)
            continue;
        // A line without "=" is not the same as one with an empty value: "GpsRate" alone gives the
        // fallback 5, whereas "GpsRate=" gives 0. A text field becomes empty in both cases.
        const bool bare = parts.size() == 1;
        const QString value = bare ? QString() : parts[1].trimmed();
        if (auto text = std::get_if<FlynetText Record::*>(&k.field))
            (record.*(*text)).set(value);
        else
            record.*std::get<int Record::*>(k.field) = bare ? k.fallback : leadingInteger(value);
        return;
    }
}

// Fields whose key does not occur in the file keep the value they had, so the caller's record
// supplies the defaults. True means the file was opened, not that a key was recognised.
template <class Record>
bool readConfig(const QString &folder, Record &record)
{
    if (folder.isEmpty())
        return false;
    QFile file(QDir(folder).filePath(FileName));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // A line ends at CR LF, LF or CR.
    QString normalised = text;
    // CR LF must be replaced first. Replacing single CRs before it would make two line ends out of
    // each pair.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString &line : normalised.split(u'\n'))
        applyLine(line, record);
    return true;
}

// The content comes from the record and its table alone. With tightNames, a pilot "Jo" is written
// as "PilotName =Jo" and an empty one as "PilotName = "; every other key has a space on both
// sides.
template <class Record>
QByteArray configText(const Record &record, bool tightNames)
{
    QByteArray out;
    for (const Key<Record> &k : keys<Record>()) {
        const QByteArray key(k.name);
        if (auto text = std::get_if<FlynetText Record::*>(&k.field)) {
            const QString value = (record.*(*text)).get();
            // The XC file writes a pilot's name or glider that is not blank right after "=".
            const bool tight = tightNames && (key == "PilotName" || key == "GliderType")
                               && !value.trimmed().isEmpty();
            out += key + (tight ? " =" : " = ") + value.toUtf8();
        } else {
            out += key + " = " + QByteArray::number(record.*std::get<int Record::*>(k.field));
        }
        out += "\r\n";
    }
    return out;
}

// An error while writing arrives as an exception and is turned into false here, so callers have
// only the return value to test.
template <class Record>
bool writeConfig(const QString &folder, const Record &record, bool tightNames)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(FileName);
    if (!QFileInfo(path).isFile())
        return false; // the vario makes the file; we never create it
    try {
        writeWholeFile(path, configText(record, tightNames));
    } catch (const FileWriteError &) {
        return false;
    }
    return true;
}

} // namespace

// Keeps at most Bytes bytes of UTF-8, which can be fewer characters than that.
void FlynetText::set(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > Bytes) {
        // utf8[cut] is the first byte to be dropped. If it continues a character, that character
        // began earlier and has to go whole: when the limit falls between the two bytes of "é",
        // the cut moves back by one.
        qsizetype cut = Bytes;
        // Never split a character: step back over continuation bytes.
        while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    bytes = utf8;
}

bool readFlynetConfig(const QString &folder, Flynet_Config &record) { return readConfig(folder, record); }
bool readFlynetConfig(const QString &folder, FNConf &record) { return readConfig(folder, record); }
// The two overloads differ in the spacing of names: tight for Flynet_Config, ordinary for FNConf.
// flynetConfigText makes the same choice, so it returns just what would be written.
bool writeFlynetConfig(const QString &folder, const Flynet_Config &record) { return writeConfig(folder, record, true); }
bool writeFlynetConfig(const QString &folder, const FNConf &record) { return writeConfig(folder, record, false); }
QByteArray flynetConfigText(const Flynet_Config &record) { return configText(record, true); }
QByteArray flynetConfigText(const FNConf &record) { return configText(record, false); }

namespace GPS_Usb {

// The one record that reading fills and writing saves, created on the first call. It is handed out
// by reference, so a change made through it is what Ecrit_Config_Flynet writes.
Flynet_Config &flynetConfig()
{
    static Flynet_Config config;
    return config;
}

// Depends on the volume search having set fFlynet; while that is empty it returns false and the
// shared record is untouched.
bool Lit_Config_Flynet()
{
    return readFlynetConfig(folders().fFlynet, flynetConfig());
}

bool Ecrit_Config_Flynet()
{
    return writeFlynetConfig(folders().fFlynet, flynetConfig());
}

} // namespace GPS_Usb
