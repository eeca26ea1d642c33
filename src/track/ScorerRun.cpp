/*
 * Scores a track with an outside program. Score_Calc first has Score_Check find and try the
 * program, which leaves its path in Path_Points, then has Score_CreaIGC thin the good points into
 * Tb_Calcul and write them to a file. A second run reads that file and writes a JSON answer, which
 * goes into ScoreJSON as raw text once it has proved to be an object. Failures leave an error text
 * in ScoreJSON instead, and the end flag is set last, so a waiting thread must see the flag before
 * it reads ScoreJSON.
 */
#include "track/ScorerRun.h"
#include "track/TraceIGC.h"

#include "app/App.h"
#include "common/CoordinateTexts.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "track/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>

namespace {
const QString ProgramName = QStringLiteral("points");
const QString InputName = QStringLiteral("tpoints.igc");
const QString OutputName = QStringLiteral("tpoints.opt");
// A scorer answer is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxAnswerBytes = 16 * 1024 * 1024;

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString altitudeText(int v)
{
    // Up to 99999 both forms are five characters wide, as the fixed columns of a B record need:
    // 812 gives "00812" and -35 gives "-0035". Widening to 64 bits before the minus sign keeps the
    // lowest int from overflowing.
    return v < 0 ? QLatin1Char('-') + QString::number(-static_cast<qint64>(v)).rightJustified(4, QLatin1Char('0'))
                 : QString::number(v).rightJustified(5, QLatin1Char('0'));
}

// One fix for the scorer: the stored local time, no UTC shift.
QString scorerRecord(const PointIGC &p)
{
    QString line;
    line.reserve(37);
    line += QLatin1Char('B');
    if (p.dHeure)
        line += twoDigits(p.dHeure->hour()) + twoDigits(p.dHeure->minute()) + twoDigits(p.dHeure->second());
    else
        line += QStringLiteral("000000");
    // The pressure altitude field stays at zero, so the scorer gets the GPS altitude alone.
    line += Lat_IGC(p.Latitude) + Long_IGC(p.Longitude) + QStringLiteral("A00000") + altitudeText(p.AltiGPS);
    line += QStringLiteral("\r\n");
    return line;
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// How a run of the scorer ended; a run that outlives its time-out is killed.
struct ProcessOutcome
{
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
};

// timeoutMs applies to the start and to the run separately, so a call can block for longer than
// that. A program that did not start or was killed keeps exitCode -1 and crashed false, so callers
// must test started and timedOut first.
ProcessOutcome runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ProcessOutcome out;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With output discarded and input empty, the scorer can neither stall on a full pipe nor wait
    // for typing.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments, QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs))
        return out;
    out.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        out.timedOut = true;
        p.kill();
        // The kill takes effect asynchronously; this wait gives the process time to end before p
        // is destroyed.
        p.waitForFinished(5000);
        return out;
    }
    out.crashed = p.exitStatus() != QProcess::NormalExit;
    out.exitCode = p.exitCode();
    return out;
}
} // namespace

ScorerPlaces ScorerPlaces::fromApp()
{
    ScorerPlaces places;
    places.library = app().paths.library;
    // The run's private folder: the two files never show among the pilot's own.
    try {
        places.work = runTempFolder();
    } catch (const MissingObject &) {
        // No folder: the run reports that it has no work folder.
    }
    return places;
}

int scoreThinningStep(int Duree_Vol, int lastIndex)
{
    if (lastIndex <= 0)
        return 1;
    // Mean seconds between good points: 7200 s over 3600 intervals gives 2, so step 4 and about 8
    // s between kept points. From 5 s on nothing is skipped.
    const int q = toInt32Trunc(static_cast<double>(Duree_Vol) / static_cast<double>(lastIndex));
    if (q >= 5)
        return 1;
    switch (q) {
    case 4:
        return 2;
    case 3:
        return 3;
    case 2:
        return 4;
    default:
        return 5;
    }
}

// Tb_Calcul shares the point objects of Tb_Good_Points, so a change to a point shows in both.
void TraceIGC::Score_Tb_Calcul()
{
    const int n = static_cast<int>(Tb_Good_Points.size()) - 1;
    const int s = scoreThinningStep(Duree_Vol, n);
    Tb_Calcul.clear();
    // With n = 10 and s = 3 the kept indices are 0, 3, 6 and 9, hence 10 / 3 + 1 = 4. The last
    // good point is kept only when s divides n.
    if (n >= 0)
        Tb_Calcul.reserve(static_cast<size_t>(n / s + 1));
    for (int i = 0; i <= n; i += s)
        Tb_Calcul.push_back(Tb_Good_Points[static_cast<size_t>(i)]);
}

bool TraceIGC::Score_Check(const ScorerPlaces &places)
{
    Path_Points.clear();
    if (places.library.isEmpty())
        return false;
    const QString candidate = QDir(places.library).filePath(ProgramName);
    if (!QFileInfo(candidate).isFile())
        return false;
    // Score_Calc runs this path after the trial. It stays filled when the trial fails and empty
    // when there is no such file.
    Path_Points = candidate;
    const ProcessOutcome trial = runProgram(candidate, {}, places.trialTimeoutMs);
    return trial.started && !trial.timedOut && !trial.crashed && trial.exitCode == 0;
}

QString TraceIGC::Score_CreaIGC(const QString &workFolder)
{
    Score_Tb_Calcul();
    QString text;
    text.reserve(static_cast<qsizetype>(Tb_Calcul.size()) * 37);
    for (const auto &p : Tb_Calcul)
        text += scorerRecord(*p);

    // Tb_Calcul is already rebuilt here, so an empty folder costs only the file.
    if (workFolder.isEmpty())
        return {};
    const QString path = QDir(workFolder).filePath(InputName);
    writeWholeFile(path, text.toLatin1());
    return path;
}

void TraceIGC::Score_Calc(const ScorerPlaces &places, std::atomic<bool> &endFlag)
{
    QString parameters;
    try {
        if (!Score_Check(places)) {
            ScoreJSON = QStringLiteral("Error : unable to run points");
        } else {
            // This lands in the outer catch, so a missing folder shows as the "try exception" text
            // with empty parameters.
            if (places.work.isEmpty())
                throw MissingObject("no work folder");
            QString input, unwritten;
            try {
                input = Score_CreaIGC(places.work);
            } catch (const FileWriteError &e) {
                // Caught here, the write failure keeps its own message; the outer catch would drop
                // it.
                unwritten = QLatin1Char('\n') + unwrittenFileMessage(e);
            }
            if (input.isEmpty() || !QFileInfo::exists(input)) {
                ScoreJSON = QStringLiteral("Error : temp igc creation") + unwritten;
            } else {
                // A stale answer from an earlier flight must never pass for this one.
                const QString output = QDir(places.work).filePath(OutputName);
                if (QFileInfo::exists(output) && !QFile::remove(output))
                    throw std::runtime_error("old answer cannot be removed");
                // This quoted text serves the error messages only. The run gets its arguments as a
                // list, where blanks in a path need no quotes.
                parameters = quoted(input) + QLatin1Char(' ') + quoted(output) + QLatin1Char(' ') + quoted(Score_Type);
                const ProcessOutcome run = runProgram(Path_Points, {input, output, Score_Type}, places.runTimeoutMs);
                if (!run.started) {
                    ScoreJSON = QStringLiteral("Error : unable to run points");
                } else if (run.timedOut || run.crashed || run.exitCode != 0) {
                    // The time-out is tested first because a killed run has crashed false and
                    // exitCode -1, and would otherwise be reported as code -1.
                    const QString code = run.timedOut ? QStringLiteral("time-out")
                                                      : run.crashed ? QStringLiteral("crash") : QString::number(run.exitCode);
                    ScoreJSON = QStringLiteral("Error : ") + code + QLatin1Char('\n') + QStringLiteral("Path Points : ")
                        + Path_Points + QLatin1Char('\n') + QStringLiteral("Path IGC : ") + input + QLatin1Char('\n')
                        + QStringLiteral("Path OPT : ") + output + QLatin1Char('\n') + QStringLiteral("Parameters : ")
                        + parameters;
                } else {
                    QFile f(output);
                    // An exit code of 0 without an output file also ends here, since the open then
                    // fails.
                    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxAnswerBytes)
                        throw std::runtime_error("no answer");
                    const QByteArray answer = f.readAll();
                    QJsonParseError error{};
                    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
                    if (error.error != QJsonParseError::NoError || !doc.isObject())
                        throw std::runtime_error("answer is not a JSON object");
                    ScoreJSON = QString::fromUtf8(answer);
                }
            }
        }
    } catch (...) {
        ScoreJSON = QStringLiteral("Error : try exception") + QLatin1Char('\n') + Path_Points + QLatin1Char('\n') + parameters;
    }
    // The release store follows the last write to ScoreJSON, so a thread that loads true with
    // acquire sees the finished text.
    endFlag.store(true, std::memory_order_release);
}

void TraceIGC::Score_Calc()
{
    Score_Calc(ScorerPlaces::fromApp(), app().Thread_Fin);
}
