#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The settings of a Skytraxx 2 ("SETUP/setupdata.txt") and its pilot header
// ("SETUP/igcheader.txt", and the ".cfg" copies the settings window keeps). Both files are read
// by position, never by key.

// The settings record. The numbers carry the names of their keys in setupdata.txt. The four
// header texts are fixed-width byte fields: a stored text keeps its first 4 or 22 bytes, and a
// field reads up to its first zero byte. Names are kept in ISO-8859-1, so that a cut never
// splits a character.
struct Sky_Param
{
    int32_t Lautstaerke = 0;
    double Sinkton = 0;
    double Steigton = 0;
    int32_t VarioMaxToneFreq = 0;
    int32_t TonePitch = 0;
    int32_t ToneDistance = 0;
    int32_t Integralzeit = 0;
    int32_t VarioDamping = 0;
    int32_t AutoSilent = 0;
    int32_t Contrast = 0;
    int32_t Trackinterval = 0;
    int32_t Timeoffset = 0;
    int32_t Unit = 0;
    int32_t CoordinateFormat = 0;
    int32_t Feld1 = 0;
    int32_t Feld2 = 0;
    int32_t Feld3 = 0;
    int32_t Sprache = 0;
    int32_t AirspaceWarnDistanceV = 0;
    int32_t AirspaceWarnDistanceH = 0;
    int32_t TOffset = 0;
    int32_t SensorAging = 0;
    int32_t MapProjection = 0;

    static constexpr int IdWidth = 4;
    static constexpr int TextWidth = 22;

    QString ID() const { return field(id); }
    QString Pilote() const { return field(pilote); }
    QString Voile() const { return field(voile); }
    QString Classe_Compet() const { return field(classe); }
    void setID(const QString &text) { id = stored(text, IdWidth); }
    void setPilote(const QString &text) { pilote = stored(text, TextWidth); }
    void setVoile(const QString &text) { voile = stored(text, TextWidth); }
    void setClasse_Compet(const QString &text) { classe = stored(text, TextWidth); }

    friend bool operator==(const Sky_Param &, const Sky_Param &) = default;

private:
    static QByteArray stored(const QString &text, int width);
    static QString field(const QByteArray &bytes);
    QByteArray id, pilote, voile, classe;
};

// The 24 CR LF lines of setupdata.txt: "Key:value;" for the 23 settings in the file's order,
// two decimals with "." for the two tone thresholds whatever the user's locale, then
// "EndConfig".
QByteArray Make_Setup(const Sky_Param &param);
// Reads a settings text by position: items cut at ";", the value of item i (0 to 22) between its
// first and second ":", read as a leading number (integers drop the fraction toward zero).
// True once item 22 was stored; a text of fewer items, or an item without ":", stops there and
// gives false, the fields stored before it keeping their new values.
bool Decodage_Param(QByteArrayView text, Sky_Param &param);

// The six LF lines of igcheader.txt: "ID" and the identifier, the pilot, glider and class
// lines with their texts brought to 22 characters, then the two constant lines.
QByteArray Make_Header(const Sky_Param &param);
// Reads a header text by line: line 0 gives the identifier after its "ID", lines 1 to 3 the
// pilot, glider and class (the text after the line's first colon, up to a second one). A CR
// before a line feed is dropped. True once line 3 was stored; fewer lines, or one of lines 1
// to 3 without ":", give false with the fields stored before kept.
bool Decodage_IGCHeader(QByteArrayView text, Sky_Param &param);

// The firmware and serial number of SYSTEM/system.txt: field 2 (between the first and second
// ":") of lines 1 and 3, lines cut at CR LF only. True once line 3 was decoded; the firmware
// taken from line 1 stays when line 3 fails.
bool Decodage_Serial(QByteArrayView text, QString &firmware, QString &serialNo);
