/*
 * Hands an import's outcome from the job to its completion step and turns it into text. The
 * published result is one shared slot under a mutex, so a later import overwrites the earlier one.
 * importEnd puts the count line first, by the window of origin, and adds what importProblems
 * reports.
 */
#include "imports/ImportResult.h"

#include "app/OwnTexts.h"
#include "app/Texts.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {
QMutex resultLock;
ImportResult published;

// Text rows of the end messages.
constexpr int SitesProcessedRow = 78;
constexpr int CsvImportRow = 134;
constexpr int RecordRefusedRow = 161;
constexpr int DatabaseErrorRow = 2;
} // namespace

void publishImportResult(const ImportResult &result)
{
    QMutexLocker lock(&resultLock);
    published = result;
}

ImportResult lastImportResult()
{
    QMutexLocker lock(&resultLock);
    // The copy is made before the lock is released, so the caller's result cannot change under it.
    return published;
}

QString importProblems(const ImportResult &r)
{
    const QString name = QFileInfo(r.path).fileName();
    // A file that was not read ends here with one line, as its row counts would tell nothing.
    switch (r.file) {
    case ImportResult::File::Unreadable:
        return T(OwnText::importFileUnreadable) + QLatin1Char(' ') + name;
    case ImportResult::File::NotOfFormat:
        return T(OwnText::importNotOfFormat) + QLatin1Char(' ') + name;
    case ImportResult::File::Read:
        break;
    }
    QStringList lines;
    if (r.skipped > 0)
        lines << T(OwnText::importLinesSkipped).arg(r.skipped);
    if (r.refused > 0) {
        lines << T(RecordRefusedRow) + QStringLiteral(" : ") + QString::number(r.refused);
        // Only the first refusal's text is kept, so 5 refused rows give one count line and one
        // error line.
        lines << T(DatabaseErrorRow) + r.firstRefusal;
    }
    return lines.join(QLatin1Char('\n'));
}

ImportEnd importEnd(const QString &origin, const ImportResult &result)
{
    ImportEnd end;
    // Stays -1 for an unknown origin, which then gets no count line and no refresh.
    int countRow = -1;
    if (origin.compare(QLatin1String("W_Site"), Qt::CaseInsensitive) == 0) {
        countRow = SitesProcessedRow;
        end.refresh = ImportEnd::Refresh::SiteList;
    } else if (origin.compare(QLatin1String("W_Main_Vols"), Qt::CaseInsensitive) == 0) {
        countRow = CsvImportRow;
        end.refresh = ImportEnd::Refresh::MainYears;
    }
    QStringList lines;
    if (countRow >= 0)
        lines << QString::number(result.stored) + QLatin1Char(' ') + T(countRow);
    if (result.alreadyThere > 0)
        lines << T(OwnText::importFlightsAlreadyThere).arg(result.alreadyThere);
    const QString problems = importProblems(result);
    if (!problems.isEmpty())
        lines << problems;
    end.message = lines.join(QLatin1Char('\n'));
    return end;
}
