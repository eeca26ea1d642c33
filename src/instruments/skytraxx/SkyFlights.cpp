/*
 * Gathers a year's flight files by walking its folders, builds the window's texts and supplies a
 * running millisecond count. The functions work independently of each other, and the file walk
 * adds to the caller's list without clearing it.
 */
#include "instruments/skytraxx/SkyFlights.h"

#include "common/LeadingNumber.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

void Explo_Folder_Annuel(const QString &folder, QStringList &files)
{
    const QFileInfo self(folder);
    const int n = leadingInt(self.fileName());
    const bool walkFolders = n == 0 || n > 31;
    // Hidden entries are requested so that hidden folders are walked too; hidden files are dropped
    // below.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (walkFolders && !entry.isSymLink())
                Explo_Folder_Annuel(entry.absoluteFilePath(), files);
            continue;
        }
        if (!entry.isHidden() && entry.fileName().contains(u"IGC", Qt::CaseInsensitive))
            files << entry.absoluteFilePath();
    }
}

QString skytraxxMarkerText(const QString &date, const QString &time, const QString &site, const QString &takeOff)
{
    return date + QStringLiteral("  ") + time + QStringLiteral("<BR>[Skytraxx] ") + takeOff + QStringLiteral(" : ")
           + site;
}

QString deleteQuestion(bool ticked, const QString &notImported, const QString &deleting, const QString &number,
                       const QString &date)
{
    const QString common = deleting + u' ' + number + QStringLiteral(" [") + date + QStringLiteral("]  ?");
    return ticked ? notImported + u'\n' + common : common;
}

QString elapsedTitle(qint64 elapsedMs)
{
    // Whole seconds only, rounded down: 1999 ms shows as 1.
    return QStringLiteral("Skytraxx [") + QString::number(elapsedMs / 1000) + QStringLiteral(" s]");
}

qint64 skytraxxTicks()
{
    // The timer starts at the first call and is kept for later ones; adding 1 makes even an
    // immediate result nonzero.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed() + 1;
}
