/*
 * Answers, for one numeric field at a time, which keys it takes and whether its text is in range.
 * The rule table drives both: its decimal flag picks the key set and how the text is read, and its
 * limits close the range test.
 */
#include "instruments/reversale/ReversaleFieldChecks.h"

#include "common/LeadingNumber.h"

namespace ReversaleFieldChecks {
namespace {

const QString Controls = QString() + QChar(3) + QChar(8) + QChar(9) + QChar(13) + QChar(28) + QChar(29);

} // namespace

const Rule &rule(Field field)
{
    // Indexed by the enumerator's value, so the rows must stay in the order of Field.
    static const Rule rules[] = {
        {true, -30, -0.5, "-30 <--> -0.5", 303},
        {false, 400, 2000, "400 <--> 2000", 306},
        {true, 0.05, 4, "0,05 <--> 4m/s", 315},
        {false, 1, 50, "1s <--> 50s ", 305},
        {false, 1, 240, "1s <--> 240s ", 299},
        {false, 1, 240, "1s <--> 240s ", 301},
        {false, 0, 10000, "0 - 10000m", 311},
    };
    return rules[int(field)];
}

QString CaracNumeriques()
{
    return QStringLiteral("0123456789.,-") + Controls;
}

QString CaracNumEntier()
{
    return QStringLiteral("0123456789") + Controls;
}

QString keySet(Field field)
{
    return rule(field).decimal ? CaracNumeriques() : CaracNumEntier();
}

bool movesOn(QChar key)
{
    return key == QChar(3) || key == QChar(13) || key == QChar(9);
}

double value(Field field, const QString &text)
{
    if (!rule(field).decimal)
        return leadingInt(text);
    QString read = text;
    // The number reader is given a point: "1,5" is read as 1.5. A second comma is left as it
    // stands.
    const qsizetype comma = read.indexOf(QLatin1Char(','));
    if (comma >= 0)
        read[comma] = QLatin1Char('.');
    return leadingNumber(read);
}

bool inRange(Field field, const QString &text)
{
    const double v = value(field, text);
    return v >= rule(field).low && v <= rule(field).high;
}

} // namespace ReversaleFieldChecks
