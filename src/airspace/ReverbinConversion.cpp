/*
 * Runs the external converter on an OpenAir file and turns its exit code into true or false, with
 * a message for each failure. The program is looked up anew on every conversion, and messages are
 * shown where the failure is found, so the caller needs only the result.
 */
#include "airspace/OpenAirLib.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/Outils_Dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QStringList defaultReverbinCandidates()
{
    QStringList c;
    c << QStringLiteral("/opt/vantil/Vantil_Lib/Reverbin");
    const QString library = app().paths.library.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/../Vantil_Lib")
        : app().paths.library;
    c << QDir(library).filePath(QStringLiteral("Reverbin"));
    return c;
}

bool OpenAirLib::Cherche_Reverbin()
{
    // A list set in reverbinCandidates replaces the default places rather than adding to them; the
    // first existing file wins.
    const QStringList candidates = reverbinCandidates.isEmpty() ? defaultReverbinCandidates() : reverbinCandidates;
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile()) {
            Path_Reverbin = path;
            return true;
        }
    }
    Path_Reverbin.clear();
    Message_OK(app().T(514));
    return false;
}

bool OpenAirLib::Conversion_Reverbin(const QString &file)
{
    const QFileInfo input(file);
    if (!input.isFile()) {
        Message_OK(app().T(513));
        return false;
    }
    if (!Cherche_Reverbin())
        return false;
    // The paths go to the converter as two arguments, never through a shell.
    QProcess converter;
    converter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.start(Path_Reverbin, {input.filePath(), input.path()});
    // Stays -1 when the converter does not start, crashes or overruns its time, since exitCode()
    // has a meaning only after a normal exit.
    int code = -1;
    if (converter.waitForStarted(30000) && converter.waitForFinished(reverbinTimeoutMs)
        && converter.exitStatus() == QProcess::NormalExit) {
        code = converter.exitCode();
    } else if (converter.state() != QProcess::NotRunning) {
        // Reached when the time ran out: the process is killed and given up to five seconds to end
        // before its QProcess is destroyed.
        converter.kill();
        converter.waitForFinished(5000);
    }
    if (code == 0)
        return true;
    // The converter's "nothing to draw": the card is not touched.
    constexpr int NoDrawableZone = 3;
    if (code == NoDrawableZone) {
        Message_OK(app().T(OwnText::reversaleNothingToDraw));
        return false;
    }
    Message_OK(app().T(512) + QString::number(code));
    return false;
}
