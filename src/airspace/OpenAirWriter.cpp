/*
 * Gathers the OpenAir records of the zones marked visible in the open zone database and writes
 * them to one file. The whole text is built in memory first, as a banner, the stored records and
 * an optional addition, then encoded in one piece and handed over in one call. A bad floor limit,
 * a failed query or an empty result therefore ends the work before the file is touched.
 */
#include "airspace/OpenAirWriter.h"

#include "airspace/OpenAirLib.h"
#include "airspace/ZoneDatabase.h"
#include "app/Texts.h"
#include "common/Cp1252.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"

#include <QSqlQuery>
#include <QVariant>

QString openAirBanner(const QDateTime &when, const QLocale &locale)
{
    const QString stars(70, u'*');
    const QString empty = QStringLiteral("*") + QString(68, u' ') + QStringLiteral("*");
    QString out;
    out += stars + QStringLiteral("\r\n");
    out += empty + QStringLiteral("\r\n");
    out += QStringLiteral("*                       FICHIER OPEN AIR                             *\r\n");
    out += QStringLiteral("*                      GENERE AVEC VANTIL                            *\r\n");
    out += QStringLiteral("*") + QString(23, u' ') + locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), QLocale::LongFormat) + QString(28, u' ') + QStringLiteral("*\r\n");
    out += empty + QStringLiteral("\r\n");
    out += stars + QStringLiteral("\r\n");
    out += u"\r\n";
    return out;
}

QByteArray openAirBytes(const QString &text)
{
    // Windows-1252 keeps the files older instruments read; a name it cannot hold (Polish,
    // Czech) would come back as "?", so such a text is written in UTF-8, which the reader reads
    // too.
    QByteArray bytes = encodeCp1252(text);
    // The round trip finds the loss: a character without a place comes back as "?" and the texts
    // differ, while a real "?" comes back unchanged. A single such character moves the whole text
    // to UTF-8.
    if (decodeCp1252(bytes) != text)
        bytes = text.toUtf8();
    return bytes;
}

bool OpenAirLib::Ecrit_OpenAir(const QString &file, bool selection, const QString &floorLimit, const QString &added)
{
    const QDateTime now = QDateTime::currentDateTime();
    double limit = 0;
    if (!floorLimitValue(floorLimit, limit) || !hasZones())
        return false;
    QString text;
    {
        QSqlQuery q(Db_Zones());
        // Has to be set before prepare(); the rows are read once, front to back, so the driver
        // need not keep them.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT Z_ID, Openair FROM ") + zoneSource(selection)
                  + QStringLiteral(" WHERE Visu = '1' AND ") + floorFilterSql(Db_Zones()));
        q.addBindValue(limit);
        if (!q.exec())
            return false;
        int rows = 0;
        while (q.next()) {
            if (rows++ == 0)
                text = openAirBanner(now);
            text += q.value(1).toString();
            text += u"\r\n";
        }
        if (rows == 0)
            return false;
    }
    // Reached only when at least one zone passed the filter, so an addition alone makes no file.
    if (!added.isEmpty()) {
        text += added;
        text += u"\r\n";
    }
    try {
        writeWholeFile(file, openAirBytes(text));
    } catch (const FileWriteError &) {
        Message_OK(T(321));
        return false;
    }
    return true;
}
