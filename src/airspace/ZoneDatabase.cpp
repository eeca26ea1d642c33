/*
 * Keeps decoded airspace zones in an SQLite file and prepares the SQL that reads them back.
 * Writing goes through a temporary file that is renamed into place and can carry a record of the
 * source file's size, time and hash; that record is read later to tell whether the database still
 * fits its source. A selection rectangle or floor limit given as text is parsed here, and other
 * functions build the view and the floor filter. Each function that opens a database does so on
 * its own uniquely named connection, while the column check works on the caller's.
 */
#include "airspace/ZoneDatabase.h"

#include "common/LeadingNumber.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cstdio>

namespace {

// Fixed notation with 10 decimals, so that the value enters the statement with a point and no
// exponent: 45.5 becomes 45.5000000000.
QString sqlNumber(double v)
{
    return QString::number(v, 'f', 10);
}

// Writes the tables into `file`; false with the reason on any failure.
bool fillDatabase(const QList<ZA> &zones, const QString &file, const DbzSource &source, QString &error)
{
    const QString name = QStringLiteral("airspace_dbz_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // The inner block ends the life of the handle and the query before removeDatabase, which
        // must not be called while either still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            ok = db.transaction();
            QSqlQuery q(db);
            if (ok && !q.exec(QString::fromLatin1(ZonesTableSql)))
                ok = false;
            // A size below 0 means that no source was given; table Source is then not created, and
            // readDbzSource will report -1.
            if (ok && source.size >= 0) {
                ok = q.exec(QStringLiteral("CREATE TABLE Source( FileName TEXT, Size INTEGER, Modified INTEGER, "
                                           "Sha256 TEXT)"))
                    && q.prepare(QStringLiteral("INSERT INTO Source VALUES (?, ?, ?, ?)"));
                if (ok) {
                    q.addBindValue(source.fileName);
                    q.addBindValue(source.size);
                    q.addBindValue(source.modified);
                    q.addBindValue(QString::fromLatin1(source.sha256.toHex()));
                    ok = q.exec();
                }
            }
            if (ok)
                ok = q.prepare(QStringLiteral(
                    "INSERT INTO Zones ( Openair, Geojson, Name, Classe, Floor, Ceiling, LatMini, LatMaxi, "
                    "LongMini, LongMaxi, Visu, FloorRef, CeilingRef ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?)"));
            // The statement is prepared once and its bindings are replaced for each named zone.
            // Visu is the literal '1' in it, so the references follow at positions 10 and 11.
            // Geojson and the bounds are stored as they stand and must have been computed before.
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
                q.bindValue(10, z.FloorRef);
                q.bindValue(11, z.CeilingRef);
                ok = q.exec();
            }
            if (!ok)
                error = q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text();
            // Releases the statement so that it does not hinder the commit or rollback; the error
            // text has to be read before this.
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

bool Cree_Dbz(const QList<ZA> &zones, const QString &path, QString *error, const DbzSource &source)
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
    // A file left by an interrupted run would make CREATE TABLE Zones fail.
    QFile::remove(part);
    bool ok = fillDatabase(zones, part, source, why);
    // Reached only after the commit and close. On POSIX systems std::rename replaces an existing
    // target in one step, whereas QFile::rename refuses one.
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

// The parts alternate latitude and longitude: "45,5,46,7" gives latitudes 45 to 46 and longitudes
// 5 to 7.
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

QString selectionViewSql(const ZoneBounds &r, bool withReferences)
{
    const QString s = sqlNumber(r.LatMini);
    const QString n = sqlNumber(r.LatMaxi);
    const QString w = sqlNumber(r.LongMini);
    const QString e = sqlNumber(r.LongMaxi);
    // SQLite allows no bound parameters in a view, so the numbers are written into the text. Two
    // ranges meet when each starts before the other ends: for a rectangle from 45 to 46, a zone
    // from 45.9 to 47 is kept, since 45.9 <= 46 and 47 >= 45.
    return QStringLiteral("CREATE VIEW SELECT_VIEW AS SELECT Z_ID,Name, Geojson, Openair, Classe,Floor,Ceiling,Visu%5 "
                          "FROM Zones WHERE Visu = '1' AND %1 <= %2 AND %3 <= %4 AND LatMini <= %2 AND LatMaxi >= %1 "
                          "AND LongMini <= %4 AND LongMaxi >= %3")
        .arg(s, n, w, e, withReferences ? QStringLiteral(",FloorRef,CeilingRef") : QString());
}

bool floorLimitValue(const QString &text, double &limit)
{
    // Accepts "1500", "12." and ".5"; refuses a sign, an exponent or a comma, and limit then keeps
    // its value.
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    limit = t.toDouble();
    return true;
}

DbzSource dbzSourceOf(const QString &file, const QByteArray &bytes)
{
    const QFileInfo info(file);
    DbzSource source;
    source.fileName = info.fileName();
    source.size = bytes.size();
    source.modified = info.lastModified().toMSecsSinceEpoch();
    source.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return source;
}

DbzSource readDbzSource(const QString &dbz)
{
    DbzSource source;
    if (!QFileInfo(dbz).isFile())
        return source;
    const QString name = QStringLiteral("airspace_source_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbz);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // The query fails when the database has no table Source, which leaves source at its
            // defaults.
            if (q.exec(QStringLiteral("SELECT FileName, Size, Modified, Sha256 FROM Source")) && q.next()) {
                source.fileName = q.value(0).toString();
                source.size = q.value(1).toLongLong();
                source.modified = q.value(2).toLongLong();
                source.sha256 = QByteArray::fromHex(q.value(3).toString().toLatin1());
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return source;
}

// The cheap comparisons come first; the file is read and hashed only if size and time agree. A
// file saved again later with the same content therefore counts as changed.
bool dbzIsCurrent(const QString &dbz, const QString &file)
{
    const DbzSource kept = readDbzSource(dbz);
    if (kept.size < 0)
        return false;
    const QFileInfo info(file);
    if (info.size() != kept.size || info.lastModified().toMSecsSinceEpoch() != kept.modified)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return dbzSourceOf(file, f.readAll()).sha256 == kept.sha256;
}

bool hasLimitReferences(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    // table_info gives one row per column of the table, with the column's name at index 1.
    if (!q.exec(QStringLiteral("PRAGMA table_info(Zones)")))
        return false;
    int found = 0;
    while (q.next()) {
        const QString column = q.value(1).toString();
        if (column == QStringLiteral("FloorRef") || column == QStringLiteral("CeilingRef"))
            ++found;
    }
    return found == 2;
}

// Both forms hold a single placeholder, so callers bind one value whichever is returned.
QString floorFilterSql(const QSqlDatabase &db)
{
    return hasLimitReferences(db) ? QStringLiteral("(Floor <= ? OR FloorRef = %1)").arg(int(RefGround))
                                  : QStringLiteral("Floor <= ?");
}
