/*
 * Writes the plain texts that describe the installation for a support request. currentSupportFacts
 * reads the program's state once into a SupportFacts, and the three public text functions build on
 * that copy, sharing the version line. Only the full report touches the disk, to quote the
 * settings file.
 */
#include "mail/SupportReport.h"

#include "app/App.h"
#include "app/seams/Clock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

namespace {

const QString shortSeparator(52, u'-');
const QString longSeparator(72, u'-');
constexpr char16_t lineEnd = u'\n';

// The labels of the settings file's lines 1 to 30, by position; line 19 has none.
const char *const settingsLabels[30] = {
    "Dossier travail", "Carnet de vol", "Lat Finder", "Long Finder", "Import sites", "Langue", "Pilote", "Voile",
    "Decalage GMT", "NumGMT_CEST", "Reversale exclu", "Taille fenêtre", "Skytraax exclu", "Dossier carnet vol",
    "URL serveur", "URL VisuGPS", "Site Vantil", "URL Icônes", nullptr, "Notif", "NumLeague", "GPS habituel",
    "Seuil Aberrants", "Path OpenAir", "Contest URL", "Contest Path", "Integration", "VisuGPS navigateur",
    "Mail Pilote", "Port série"};

QString line(const QString &text)
{
    return text + lineEnd;
}

// Date and time come from the same reading of the clock, so they cannot fall on two sides of
// midnight. Both follow the system's short format, not the interface language.
QString versionLine(const SupportFacts &f)
{
    const QLocale system = QLocale::system();
    return QStringLiteral("Vantil %1.%2.%3").arg(f.majorVersion).arg(f.minorVersion).arg(f.bugVersion) + QString(9, u' ')
           + system.toString(f.now.date(), QLocale::ShortFormat) + QStringLiteral("  ")
           + system.toString(f.now.time(), QLocale::ShortFormat);
}

QString installation(const SupportFacts &f, const QString &separator)
{
    return line(versionLine(f)) + line(QStringLiteral("   ") + f.systemVersion) + line(separator)
           + line(QStringLiteral(" Dossier travail : ") + f.workFolder)
           + line(QStringLiteral(" Dossier carnet de vol : ") + f.logbookFolder)
           + line(QStringLiteral(" Carnet de vol en service : ") + f.logbookName);
}

// Lines 1 to 30 of the settings file under their labels; nothing when it cannot be read.
QString settingsLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString out;
    for (int n = 0; n < 30; ++n) {
        // The first line is written even when the file is empty, with nothing after its label. A
        // shorter file ends the list early, without labels for the lines it lacks.
        if (n > 0 && file.atEnd())
            break;
        QString text = QString::fromUtf8(file.readLine());
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        if (settingsLabels[n])
            out += line(QStringLiteral("   - ") + QString::fromUtf8(settingsLabels[n]) + QStringLiteral(" : ") + text);
    }
    return out;
}

} // namespace

SupportFacts currentSupportFacts()
{
    const App &a = app();
    SupportFacts f;
    f.majorVersion = a.MajorVersion;
    f.minorVersion = a.MinorVersion;
    f.bugVersion = a.BugVersion;
    f.now = a.clock ? a.clock->now() : QDateTime::currentDateTime();
    f.systemVersion = QSysInfo::prettyProductName();
    // An empty path stays empty, because QDir would take it for the current directory and report
    // that folder instead.
    f.workFolder = a.Wpath.isEmpty() ? QString() : QDir(a.Wpath).absolutePath();
    f.logbookFolder = a.WpathDb.isEmpty() ? QString() : QDir(a.WpathDb).absolutePath();
    f.logbookName = a.db_Name;
    f.invitation = a.T(557);
    return f;
}

// An unreadable settings file leaves its heading with nothing beneath it, and the rest of the
// report is still written.
QString supportReport(const SupportFacts &facts, const QString &settingsFile, const QString &extra)
{
    return line(shortSeparator) + installation(facts, shortSeparator) + line(shortSeparator)
           + line(QStringLiteral("Vantil.prf")) + settingsLines(settingsFile) + line(shortSeparator)
           + line(facts.invitation) + extra;
}

QString supportParameterBlock(const SupportFacts &facts, const QString &usualInstrument, const QString &currentFolder,
                              const QString &documentsFolder)
{
    // The two line ends set the block apart from the message before it. The first must be a
    // QString, or the two characters would be added as numbers.
    return QString(lineEnd) + lineEnd + line(longSeparator) + line(QStringLiteral("GPS habituel : ") + usualInstrument)
           + line(longSeparator) + installation(facts, longSeparator) + line(longSeparator)
           + line(QStringLiteral(" Current Working Directory : ") + currentFolder)
           + line(QStringLiteral(" Dossier Documents : ") + documentsFolder) + line(longSeparator);
}

QString supportShortRequest(const SupportFacts &facts)
{
    return line(shortSeparator) + line(versionLine(facts)) + line(QStringLiteral("   ") + facts.systemVersion)
           + line(shortSeparator) + line(facts.invitation);
}
