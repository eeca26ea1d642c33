/*
 * Takes drawn zones from the rows of a table to an OpenAir text file. Verif_Lsz copies names,
 * classes and heights into the zone records and tells whether anything is missing, drawnZonesText
 * writes the records out, and writeDrawnZonesFile stores that text. Heights stay in whole metres
 * in the records and become feet only in the text. Code_Ascii must already hold the geometry.
 */
#include "airspace/DrawnZoneFile.h"

#include "airspace/AirspaceFiles.h"
#include "common/FileWriting.h"
#include "common/LeadingNumber.h"

const QStringList &drawnZoneClasses()
{
    static const QStringList classes{QStringLiteral("GP"), QStringLiteral("CTR"), QStringLiteral("A"),
                                     QStringLiteral("B"),  QStringLiteral("C"),   QStringLiteral("D"),
                                     QStringLiteral("E"),  QStringLiteral("F"),   QStringLiteral("G"),
                                     QStringLiteral("P"),  QStringLiteral("W"),   QStringLiteral("TMZ")};
    return classes;
}

namespace {

// An empty cell or "..." counts as not filled in and leaves metres as it was.
bool readMetres(const QString &cell, int &metres)
{
    const QString t = cell.trimmed();
    if (t.isEmpty() || t == u"...")
        return false;
    metres = leadingInt(t);
    return true;
}

} // namespace

bool Verif_Lsz(const QList<DrawnZoneRow> &rows, QList<ZA> &zones)
{
    bool complete = true;
    // Rows and zones pair by position. The loop goes on after a gap, so usable cells reach their
    // zones even when the result is false.
    for (qsizetype i = 0; i < rows.size() && i < zones.size(); ++i) {
        const DrawnZoneRow &row = rows[i];
        ZA &zone = zones[i];
        if (row.name.trimmed().isEmpty())
            complete = false;
        else
            zone.Name = row.name;
        zone.Classe = row.classe;
        if (!readMetres(row.floor, zone.Floor))
            complete = false;
        if (!readMetres(row.ceiling, zone.Ceiling))
            complete = false;
    }
    return complete && rows.size() == zones.size();
}

int metresToFeet(int metres)
{
    // The cast cuts towards zero: 1000 m is 3280.84 feet and gives 3280.
    return static_cast<int>(metres / 0.3048);
}

QString drawnZonesText(const QList<ZA> &zones, const QDateTime &when, const QLocale &locale)
{
    // Built once, so the zones of one text carry the same time.
    const QString comment = QStringLiteral("** TEST VANTIL ") + locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), QLocale::LongFormat) + QStringLiteral(" **\r\n");
    QString out;
    for (const ZA &z : zones) {
        out += comment;
        out += QStringLiteral("AC ") + z.Classe.trimmed() + QStringLiteral("\r\n");
        out += QStringLiteral("AN ") + z.Name + QStringLiteral("\r\n");
        out += QStringLiteral("AH ") + QString::number(metresToFeet(z.Ceiling)) + QStringLiteral("\r\n");
        out += QStringLiteral("AL ") + QString::number(metresToFeet(z.Floor)) + QStringLiteral("\r\n");
        out += z.Code_Ascii + QStringLiteral("\r\n");
    }
    return out;
}

QString writeDrawnZonesFile(const QString &chosen, const QString &text)
{
    // The database goes first, so one decoded from earlier text does not outlive the rewrite; it
    // is gone even if the write then fails.
    removeSiblingDbz(chosen);
    const QString path = withTxtWhenNoExtension(chosen);
    writeWholeFile(path, (text + u'\n').toUtf8());
    return path;
}
