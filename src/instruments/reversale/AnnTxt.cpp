/*
 * Translates the yearly logbook between bytes and structures, by fixed columns for the totals and
 * by semicolons for the flights. parseAnnTxt and buildAnnTxt must agree on the column positions,
 * so a change to a label or a number format in one has to be matched in the other. keptFlightLine
 * turns a line that was read into the form buildAnnTxt writes, and writeAnnTxt puts the finished
 * bytes on disk.
 */
#include "instruments/reversale/AnnTxt.h"

#include "common/FileWriting.h"
#include "common/LeadingNumber.h"

#include <QFileInfo>

namespace {

// Each label is exactly 12 characters, which puts the flight count at column 13, where parseAnnTxt
// reads it.
const char *const monthLabels[12] = {"-JANVIER   =", "-FEVRIER   =", "-MARS      =", "-AVRIL     =",
                                     "-MAI       =", "-JUIN      =", "-JUILLET   =", "-AOUT      =",
                                     "-SEPTEMBRE =", "-OCTOBRE   =", "-NOVEMBRE  =", "-DECEMBRE  ="};

// Columns count from 1 and both ends are included: 13 to 16 becomes four characters from index 12.
int column(const QString &line, int first, int last)
{
    return leadingInt(QStringView(line).mid(first - 1, last - first + 1));
}

// The columns hold four digits at most; anything else is no count the card wrote.
bool fitsColumn(int value)
{
    return value >= 0 && value <= 9999;
}

// One number out of range discards the whole set, so that no partial total is kept. In range, 3
// hours and 45 minutes give a Total_Minutes of 225.
Month_Total totals(int flights, int hours, int minutes)
{
    if (!fitsColumn(flights) || !fitsColumn(hours) || !fitsColumn(minutes))
        return {};
    return {flights, hours, minutes, hours * 60 + minutes};
}

// Removes only blanks, unlike QString::trimmed, which would also take tabs and line ends.
QString blanksTrimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

// Minutes are not limited to 59: "1:30" gives 90 and "1:75" gives 135. The range test also keeps
// the multiplication far from overflow.
std::optional<int> cardDurationMinutes(const QString &duration)
{
    const int hours = leadingInt(duration.section(u':', 0, 0).trimmed());
    const int minutes = leadingInt(duration.section(u':', 1, 1).trimmed());
    if (!fitsColumn(hours) || !fitsColumn(minutes))
        return std::nullopt;
    return hours * 60 + minutes;
}

QString annFileName(const QString &year)
{
    return QStringLiteral("ANN") + year + QStringLiteral(".TXT");
}

QString Comp_Lig_Ann_Txt(const QString &line)
{
    QString out = line;
    if (out.size() < 98)
        out += QString(98 - out.size(), u' ');
    return out + QStringLiteral("\r\n");
}

AnnYear parseAnnTxt(const QByteArray &bytes)
{
    AnnYear out;
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype n = 0; n < raw.size(); ++n) {
        QByteArray bytesOfLine = raw.at(n);
        if (bytesOfLine.endsWith('\r'))
            bytesOfLine.chop(1);
        // Latin-1 maps each byte to one character, so column numbers equal byte positions and NUL
        // bytes survive.
        const QString line = QString::fromLatin1(bytesOfLine);
        if (n == 0) {
            out.year = totals(column(line, 32, 35), column(line, 37, 40), column(line, 42, 43));
            continue;
        }
        // Only lines 2 to 13 can be months; a stray "-" further down is no month.
        if (n <= 12 && line.startsWith(u'-')) {
            // The second line of the file has n = 1 and fills months[0], January.
            out.months[std::size_t(n - 1)] = totals(column(line, 13, 16), column(line, 18, 20), column(line, 22, 23));
            continue;
        }
        if (line.count(u';') == 13)
            out.flightLines << line;
    }
    return out;
}

QByteArray buildAnnTxt(const QString &year, const Month_Total &yearTotal, const std::array<Month_Total, 12> &months,
                       const QList<AnnFlightLine> &lines)
{
    QString text = Comp_Lig_Ann_Txt(QStringLiteral("CARNET DE VOL DE L'ANNEE ") + year
                                    + QString::asprintf(" =%04d-%04d:%02d", yearTotal.Nb_Vols, yearTotal.Heures,
                                                        yearTotal.Minutes));
    for (std::size_t m = 0; m < 12; ++m) {
        const Month_Total &t = months[m];
        QString line = QLatin1String(monthLabels[m]) + QString::asprintf("%04d-%03d:%02d", t.Nb_Vols, t.Heures, t.Minutes);
        // At the usual widths the NUL lands in column 24, just after the minutes; it is added
        // before the padding so that it counts towards the 98 characters.
        if (t.Nb_Vols >= 1)
            line += QChar(u'\0');
        text += Comp_Lig_Ann_Txt(line);
    }
    for (const AnnFlightLine &l : lines) {
        // Fields of 94 characters, the device, the NUL and two blanks make 98, the width that the
        // padded lines have.
        text += l.fields;
        text += l.device;
        text += QChar(u'\0');
        text += QStringLiteral("  \r\n");
    }
    return text.toLatin1();
}

AnnFlightLine keptFlightLine(const QString &line)
{
    const QString trimmed = blanksTrimmed(line);
    const qsizetype last = trimmed.lastIndexOf(u';');
    AnnFlightLine out;
    // Without a semicolon the index is -1, left(0) is empty and the fields are a single blank.
    out.fields = QStringLiteral(" ") + trimmed.left(last + 1);
    // In the usual layout the device column is the one right after the last ";".
    const qsizetype lastInLine = line.lastIndexOf(u';');
    if (lastInLine >= 0 && lastInLine + 1 < line.size() && line.at(lastInLine + 1).isDigit())
        out.device = line.at(lastInLine + 1);
    return out;
}

bool writeAnnTxt(const QString &path, const QByteArray &bytes, bool mayCreate)
{
    if (!mayCreate && !QFileInfo(path).isFile())
        return false;
    writeWholeFile(path, bytes);
    return true;
}
