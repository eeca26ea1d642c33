#pragma once

#include <QDateTime>
#include <QString>

// What the support texts describe of the installation, gathered by the caller so that the
// texts themselves are plain functions.
struct SupportFacts
{
    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;
    QDateTime now;            // one reading of the clock
    QString systemVersion;    // the operating system's own version text
    QString workFolder;       // absolute paths
    QString logbookFolder;
    QString logbookName;
    QString invitation;       // "Write up your message here :" in the interface language
};

// The facts of the running program (App, the clock, the system).
SupportFacts currentSupportFacts();

// The full report of a support mail: the installation, the settings file's lines 1 to 30 read
// from disk under fixed labels (line 19, once the relay password's line, is never written),
// the invitation, then `extra` as it stands.
QString supportReport(const SupportFacts &facts, const QString &settingsFile, const QString &extra);

// The block the support window appends to the user's message.
QString supportParameterBlock(const SupportFacts &facts, const QString &usualInstrument, const QString &currentFolder,
                              const QString &documentsFolder);

// The short request of the main window's mail tab.
QString supportShortRequest(const SupportFacts &facts);
