/*
 * Reads coordinates typed in one of three notations into a Position and writes a Position back in
 * all three: decimal degrees, degrees with decimal minutes, and degrees, minutes and seconds.
 * readForm takes the fields of one notation and stops at the first that is not a number;
 * fillFields rewrites all twelve fields, so that the notations agree. Numbers are written with a
 * decimal point, the form fieldNumber accepts, and the key filter admits the same characters. The
 * clipboard text copies the fields as they stand.
 */
#include "tools/CoordinateConverter.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <limits>

namespace {

QString hemisphere(int index, const char *first, const char *second)
{
    // An index other than 0 or 1, such as the -1 of an empty pop-up, gives an empty text.
    if (index == 0)
        return QLatin1String(first);
    if (index == 1)
        return QLatin1String(second);
    return {};
}

// The pop-up index a hemisphere letter selects; nullopt leaves the pop-up as it is.
std::optional<int> popupIndex(const QString &letter, const char *first, const char *second)
{
    if (letter == QLatin1String(first))
        return 0;
    if (letter == QLatin1String(second))
        return 1;
    return std::nullopt;
}

// Reads the numbers of `numbers` (field numbers) into `out`; the first field that holds no
// number, or 0.
int readNumbers(const ConverterFields &f, std::initializer_list<int> numbers, bool withSign, double *out)
{
    // `out` needs room for as many values as there are fields. After a failure it is only partly
    // filled, so the caller must not use it. Field numbers start at 1, which leaves 0 free to mean
    // success.
    for (const int n : numbers) {
        const std::optional<double> v = fieldNumber(f.TextField(n), withSign);
        if (!v)
            return n;
        *out++ = *v;
    }
    return 0;
}

int carried(int whole)
{
    // Stops at the largest int, since adding one there would overflow.
    return whole < std::numeric_limits<int>::max() ? whole + 1 : whole;
}

bool writtenAsSixty(const QString &text)
{
    // Tests the written text because the rounding happens in the writing: 59.99996 is below 60 but
    // reads "60.0000" with four decimals.
    return text.toDouble() >= 60;
}

// Whole degrees and decimal minutes as written.
void writeDegreesMinutes(int degrees, double minutes, QString &degreesText, QString &minutesText)
{
    // Written before the degrees, which depend on how the minutes round: 45 and 59.99996 become
    // "46" and "0.0000". Minutes that are really 60 or more are written unchanged.
    minutesText = maskedNumber(minutes, 4);
    if (minutes < 60 && writtenAsSixty(minutesText)) {
        degrees = carried(degrees);
        minutesText = maskedNumber(0, 4);
    }
    degreesText = QString::number(degrees);
}

// Whole degrees, whole minutes and decimal seconds as written.
void writeDegreesMinutesSeconds(int degrees, int minutes, double seconds, QString &degreesText, QString &minutesText,
                                QString &secondsText)
{
    secondsText = maskedNumber(seconds, 3);
    if (seconds < 60 && writtenAsSixty(secondsText)) {
        secondsText = maskedNumber(0, 3);
        // The carry can run through both units: 10, 59 and 59.9996 become "11", "0" and "0.000",
        // while 10, 12 and 59.9996 become "10", "13" and "0.000".
        if (minutes == 59) {
            minutes = 0;
            degrees = carried(degrees);
        } else {
            minutes = carried(minutes);
        }
    }
    degreesText = QString::number(degrees);
    minutesText = QString::number(minutes);
}

// The character code a key gives in the converter's sets, or a null character.
QChar keyCode(const QKeyEvent &key)
{
    // These keys get fixed codes because their own text may be empty, as with the arrows. The
    // codes must match those that converterKeySet adds, or the key is refused.
    switch (key.key()) {
    case Qt::Key_Enter:
        return QChar(3);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Return:
        return QChar(13);
    case Qt::Key_Left:
        return QChar(28);
    case Qt::Key_Right:
        return QChar(29);
    default:
        break;
    }
    const QString text = key.text();
    return text.size() == 1 ? text.at(0) : QChar();
}

} // namespace

std::optional<double> fieldNumber(const QString &text, bool withSign)
{
    // Takes "12", "12." and ".5", but not a lone point, a plus sign or a comma.
    static const QRegularExpression signedNumber(QStringLiteral("\\A-?(\\d+(\\.\\d*)?|\\.\\d+)\\z"));
    static const QRegularExpression unsignedNumber(QStringLiteral("\\A(\\d+(\\.\\d*)?|\\.\\d+)\\z"));
    const QString t = text.trimmed();
    // An empty field counts as zero, so minutes or seconds may be left out.
    if (t.isEmpty())
        return 0.0;
    if (!(withSign ? signedNumber : unsignedNumber).match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Digits alone can still fail here, when the number is too large for a double.
    if (!ok)
        return std::nullopt;
    return v;
}

FormReading readForm(const ConverterFields &f, int form)
{
    FormReading r;
    Position &p = r.position;
    double n[6] = {};
    switch (form) {
    case FormDD:
        // Only decimal degrees may carry a sign; in the other two forms the pop-ups give the
        // direction. The position is set only after every field has been read.
        if ((r.badField = readNumbers(f, {1, 2}, true, n)) != 0)
            return r;
        p.SetLatitudeDd(n[0]);
        p.SetLongitudedeDd(n[1]);
        break;
    case FormDMm:
        if ((r.badField = readNumbers(f, {3, 4, 5, 6}, false, n)) != 0)
            return r;
        p.SetLatitudeDMm(n[0], n[1], latitudeItem(f.pop_Hmm));
        p.SetLongitudeDMm(n[2], n[3], longitudeItem(f.pop_Mmm));
        break;
    case FormDMS:
        if ((r.badField = readNumbers(f, {7, 8, 9, 10, 11, 12}, false, n)) != 0)
            return r;
        p.SetLatitudeDMS(n[0], n[1], n[2], latitudeItem(f.pop_Hms));
        p.SetLongitudeDMS(n[3], n[4], n[5], longitudeItem(f.pop_Mms));
        break;
    default:
        break;
    }
    return r;
}

void fillFields(ConverterFields &f, const Position &p)
{
    f.TextField(1) = maskedNumber(p.Latitude, 4);
    // Each notation rounds and carries for itself, on copies of the degrees. With 45 degrees and
    // 59.99996 minutes, fields 3 and 4 show "46" and "0.0000", while fields 7 to 9 show "45", "59"
    // and "59.998".
    writeDegreesMinutes(p.LatDegres, p.LatMin_mm, f.TextField(3), f.TextField(4));
    writeDegreesMinutesSeconds(p.LatDegres, p.LatMin_ms, p.LatSec_ms, f.TextField(7), f.TextField(8), f.TextField(9));
    if (const auto i = popupIndex(p.Hemisphere, "N", "S"))
        f.pop_Hmm = f.pop_Hms = *i;

    f.TextField(2) = maskedNumber(p.Longitude, 4);
    writeDegreesMinutes(p.LongDegres, p.LongMin_mm, f.TextField(5), f.TextField(6));
    writeDegreesMinutesSeconds(p.LongDegres, p.LongMin_ms, p.LongSec_ms, f.TextField(10), f.TextField(11),
                               f.TextField(12));
    if (const auto i = popupIndex(p.Meridien, "E", "W"))
        f.pop_Mmm = f.pop_Mms = *i;
}

QString maskedNumber(double value, int decimals)
{
    // The 'f' format uses a point whatever the locale, so fieldNumber can read the result again.
    QString text = QString::number(value, 'f', decimals);
    // -0.00001 written with four decimals is zero, and zero has no sign.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString latitudeItem(int index)
{
    return hemisphere(index, "N", "S");
}

QString longitudeItem(int index)
{
    return hemisphere(index, "E", "W");
}

QString converterClipboardText(const ConverterFields &f, const std::function<QString(int)> &text)
{
    // `text` supplies the captions by number. With captions A and B for 71 and 72, the first line
    // of values reads "A=45.5000   B=7.2500" after four spaces.
    const QString indent(4, QLatin1Char(' '));
    const QString gap(3, QLatin1Char(' '));
    const QString lat = text(71) + QLatin1Char('=');
    const QString lon = text(72) + QLatin1Char('=');
    const QString deg = QStringLiteral("°");
    const QString min = QStringLiteral("'");
    const QString sec = QStringLiteral("''");
    const QString end = QStringLiteral("\n");
    return text(146) + end
        + indent + lat + f.TextField(1) + gap + lon + f.TextField(2) + end
        + text(148) + end
        + indent + lat + f.TextField(3) + deg + f.TextField(4) + min + latitudeItem(f.pop_Hmm)
        + gap + lon + f.TextField(5) + deg + f.TextField(6) + min + longitudeItem(f.pop_Mmm) + end
        + text(149) + end
        + indent + lat + f.TextField(7) + deg + f.TextField(8) + min + f.TextField(9) + sec + latitudeItem(f.pop_Hms)
        + gap + lon + f.TextField(10) + deg + f.TextField(11) + min + f.TextField(12) + sec
        + longitudeItem(f.pop_Mms) + end;
}

QString converterKeySet(bool withSign)
{
    QString set = withSign ? QStringLiteral("0123456789.-") : QStringLiteral("0123456789.");
    // The control codes of keyCode: Enter, Backspace, Tab, Return and the two arrows.
    for (const int code : {3, 8, 9, 13, 28, 29})
        set += QChar(code);
    return set;
}

ConverterKey converterKey(const QKeyEvent &key, bool withSign)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return ConverterKey::Types; // a modifier alone types nothing
    default:
        break;
    }
    // Shortcuts (copy, paste, undo ...) type nothing themselves; the field serves them.
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return ConverterKey::Types;
    // A minus sign is refused in a field without a sign, and so is a key that gives no single
    // character.
    const QChar code = keyCode(key);
    if (code.isNull() || !converterKeySet(withSign).contains(code))
        return ConverterKey::Refused;
    // Enter, Tab and Return end the entry and ask for the conversion; the other accepted keys only
    // edit the field.
    if (code == QChar(3) || code == QChar(9) || code == QChar(13))
        return ConverterKey::Converts;
    return ConverterKey::Types;
}
