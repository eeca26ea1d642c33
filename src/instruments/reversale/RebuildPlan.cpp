/*
 * Rebuilds yearly logbooks from track files. readRebuildRow decodes a file into a row,
 * sortRebuildRows orders the rows, Comptage groups them by year into a plan, and Ann_Txt_Ecriture
 * writes one year of it. Comptage itself touches no file: the purge list it returns holds paths in
 * the form Del_Trace takes. The checked list is matched to the rows by index, so sorting must come
 * before the checks are collected.
 */
#include "instruments/reversale/RebuildPlan.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/FileWriting.h"
#include "common/LeadingNumber.h"
#include "common/Outils_Dialog.h"
#include "instruments/reversale/LigneCarnet.h"
#include "instruments/reversale/ReverAcces.h"
#include "track/TraceIGC.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qsizetype DecodableLength = 100;
// The entry after the twelve months holds the year's own totals.
constexpr std::size_t YearEntry = 12;

// Fields count from 1, so 3 is the duration in a line made by LigneCarnet.
QString fieldOf(const QString &line, int n)
{
    return line.section(u';', n - 1, n - 1).trimmed();
}

// Keeps everything after the first slash, further slashes included; Del_Trace relies on this to
// refuse such names.
QString fileNameOf(const QString &path)
{
    return path.section(u'/', 1);
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// 2 hours and 135 minutes become 4 hours and 15 minutes. Total_Minutes is left alone.
void carry(Month_Total &t)
{
    t.Heures += t.Minutes / 60;
    t.Minutes %= 60;
}

} // namespace

RebuildRead readRebuildRow(const QString &folder, const QString &name, const QString &prefix, RebuildRow &row,
                           const std::shared_ptr<TrackEnv> &env)
{
    const QString extension = name.section(u'.', 1, 1).trimmed();
    const QString path = childCI(folder, name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return RebuildRead::Skipped;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RebuildRead::Unreadable;
    const QString text = QString::fromLatin1(file.readAll());
    // Latin-1 gives one character per byte, so this compares the file's size in bytes.
    if (text.size() <= DecodableLength)
        return RebuildRead::Skipped;
    TraceIGC track;
    track.env = env;
    if (extension.compare(QLatin1String("IGC"), Qt::CaseInsensitive) == 0) {
        track.ficIGC = text;
        track.Decode_IGC(true);
    } else if (extension.compare(QLatin1String("GPX"), Qt::CaseInsensitive) == 0) {
        track.ficGPX = text;
        track.Decode_GPX(true);
    } else {
        return RebuildRead::Skipped;
    }
    if (!track.Decodage)
        return RebuildRead::Unreadable;
    // The row is filled only here, after a successful decode, so the other outcomes leave the
    // caller's row untouched.
    row.LigCarnet = LigneCarnet(track);
    row.LigDate = track.Date_Vol_SQL;
    row.LigFic = prefix + QStringLiteral("/") + name;
    return RebuildRead::Row;
}

void sortRebuildRows(QList<RebuildRow> &rows)
{
    // Dates written as year, month, day, then time sort correctly as plain text.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RebuildRow &a, const RebuildRow &b) { return a.LigDate < b.LigDate; });
}

QString LigneLsb(const QString &line, const QString &path, const QString &durationWord)
{
    // The line holds only day and month, so the year comes from the file name: "17/05" and
    // "24051701.IGC" give "17/05/24".
    return fieldOf(line, 1) + QStringLiteral("/") + fileNameOf(path).left(2) + QStringLiteral("  ") + fieldOf(line, 2)
        + QStringLiteral("  ") + durationWord + QStringLiteral(" : ") + fieldOf(line, 3);
}

RebuildPlan Comptage(const QList<RebuildRow> &rows, const QList<bool> &checked, bool purge)
{
    RebuildPlan plan;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RebuildRow &row = rows.at(i);
        // An index beyond the end of the list gives false, so a row without a check entry counts
        // as unchecked and, when purging, is listed for deletion.
        const bool isChecked = checked.value(i);
        // Done before the name is tested, so an unchecked row with an unusable name is listed for
        // deletion as well.
        if (!isChecked && purge)
            plan.purge << row.LigFic;
        const QString name = fileNameOf(row.LigFic);
        const int month = name.mid(2, 2).toInt();
        // "24051701.IGC" gives year "24" and month 5. The digit test is needed because toInt alone
        // would accept a sign, and text that is no number gives month 0.
        if (!allDigits(QStringView(name).left(4)) || month < 1 || month > 12) {
            plan.unnamed << row.LigFic;
            continue;
        }
        const QString yy = name.left(2);
        auto year = std::find_if(plan.years.begin(), plan.years.end(), [&](const RebuildYear &y) { return y.yy == yy; });
        if (year == plan.years.end()) {
            // The year is entered before the check is looked at, so a year whose rows are all
            // unchecked is still planned, with zero totals and no flights.
            plan.years.append(RebuildYear{yy, {}, {}});
            // Appending may move the list's storage, so the iterator is taken afresh.
            year = plan.years.end() - 1;
        }
        if (!isChecked)
            continue;
        // A duration out of range counts the flight without its time.
        const int total = cardDurationMinutes(fieldOf(row.LigCarnet, 3)).value_or(0);
        const int hours = total / 60;
        const int minutes = total % 60;
        // Each flight is added to its month and to the year in the same pass, which keeps the two
        // sums in step.
        for (Month_Total *t : {&year->Tb_Month[std::size_t(month - 1)], &year->Tb_Month[YearEntry]}) {
            t->Nb_Vols += 1;
            t->Heures += hours;
            t->Minutes += minutes;
        }
        year->lines.append({row.LigCarnet, u' '});
    }
    // Minutes are carried once, after the last flight: two flights of 45 minutes add up to 90,
    // then become 1 hour 30.
    for (RebuildYear &y : plan.years)
        for (std::size_t m = 0; m <= YearEntry; ++m)
            carry(y.Tb_Month[m]);
    return plan;
}

bool Ann_Txt_Ecriture(const Rever_Acces &card, const RebuildYear &year)
{
    if (card.fRepVols.isEmpty()) {
        Message_OK(T(TextNoVolsFolder));
        return false;
    }
    const QString fullYear = QStringLiteral("20") + year.yy;
    std::array<Month_Total, 12> months{};
    // Only the twelve months are copied; the year's totals are passed separately.
    std::copy_n(year.Tb_Month.begin(), 12, months.begin());
    try {
        return writeAnnTxt(childCI(card.fRepVols, annFileName(fullYear)),
                           buildAnnTxt(fullYear, year.Tb_Month[YearEntry], months, year.lines), true);
    } catch (const FileWriteError &error) {
        Message_OK(unwrittenFileMessage(error));
        return false;
    }
}

void Del_Trace(const Rever_Acces &card, const QString &path)
{
    const QString folderWord = path.section(u'/', 0, 0);
    const QString name = fileNameOf(path);
    // A name with a slash, or one that means the folder itself or its parent, is refused, so the
    // deletion stays inside the chosen folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..") || name == QLatin1String("."))
        return;
    QString folder;
    if (folderWord.compare(QLatin1String("LOG"), Qt::CaseInsensitive) == 0)
        folder = card.fRepLog;
    else if (folderWord.compare(QLatin1String("COMPET"), Qt::CaseInsensitive) == 0)
        folder = card.fRepCompet;
    const QString file = childCI(folder, name);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        QFile::remove(file);
}
