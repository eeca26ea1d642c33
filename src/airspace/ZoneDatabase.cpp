#include "airspace/ZoneDatabase.h"

#include "common/LeadingNumber.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cstdio>

namespace {

QString sqlNumber(double v)
{
    return QString::number(v, 'f', 10);
}

// Writes the table into `file`; false with the reason on any failure.
bool fillDatabase(const QList<ZA> &zones, const QString &file, QString &error)
{
    const QString name = QStringLiteral("airspace_dbz_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            ok = db.transaction();
            QSqlQuery q(db);
            if (ok && !q.exec(QString::fromLatin1(ZonesTableSql)))
                ok = false;
            if (ok)
                ok = q.prepare(QStringLiteral(
                    "INSERT INTO Zones ( Openair, Geojson, Name, Classe, Floor, Ceiling, LatMini, LatMaxi, "
                    "LongMini, LongMaxi, Visu ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"));
            for (const ZA &z : zones) {
                if (!ok)
                    break;
                if (z.Name.isEmpty())
                    continue;
                q.bindValue(0, z.Code_Ascii);
                q.bindValue(1, z.Geojson);
                q.bindValue(2, z.Name);
                q.bindValue(3, z.Classe);
                q.bindValue(4, z.Floor);
                q.bindValue(5, z.Ceiling);
                q.bindValue(6, z.LatMini);
                q.bindValue(7, z.LatMaxi);
                q.bindValue(8, z.LongMini);
                q.bindValue(9, z.LongMaxi);
                ok = q.exec();
            }
            if (!ok)
                error = q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text();
            q.finish();
            if (ok && !db.commit()) {
                ok = false;
                error = db.lastError().text();
            }
            if (!ok)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool Cree_Dbz(const QList<ZA> &zones, const QString &path, QString *error)
{
    QString why;
    bool anyNamed = false;
    for (const ZA &z : zones)
        anyNamed = anyNamed || !z.Name.isEmpty();
    if (!anyNamed) {
        if (error)
            *error = QStringLiteral("no zone");
        return false;
    }
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    bool ok = fillDatabase(zones, part, why);
    if (ok && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        why = QStringLiteral("rename failed");
    }
    if (!ok) {
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
    }
    if (error)
        *error = why;
    return ok;
}

bool Decodage_Selection(const QString &text, ZoneBounds &bounds)
{
    const QStringList parts = text.split(u',');
    if (parts.size() < 4)
        return false;
    bounds.LatMini = leadingNumber(parts[0]);
    bounds.LongMini = leadingNumber(parts[1]);
    bounds.LatMaxi = leadingNumber(parts[2]);
    bounds.LongMaxi = leadingNumber(parts[3]);
    return true;
}

QString selectionViewSql(const ZoneBounds &r)
{
    const QString s = sqlNumber(r.LatMini);
    const QString n = sqlNumber(r.LatMaxi);
    const QString w = sqlNumber(r.LongMini);
    const QString e = sqlNumber(r.LongMaxi);
    return QStringLiteral("CREATE VIEW SELECT_VIEW AS SELECT Z_ID,Name, Geojson, Openair, Classe,Floor,Ceiling,Visu "
                          "FROM Zones WHERE Visu = '1' AND %1 <= %2 AND %3 <= %4 AND LatMini <= %2 AND LatMaxi >= %1 "
                          "AND LongMini <= %4 AND LongMaxi >= %3")
        .arg(s, n, w, e);
}

bool floorLimitValue(const QString &text, double &limit)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    limit = t.toDouble();
    return true;
}
