/*
 * Runs the airspace decoding as a job and words its unread lines for the user; the results
 * themselves stay in the shared library object.
 */
#include "airspace/OpenAirDecodeJob.h"

#include "airspace/OpenAirLib.h"
#include "app/OwnTexts.h"
#include "app/Texts.h"

#include <QStringList>

OpenAir_Db::OpenAir_Db(const QString &folder, QObject *parent) : Job(parent), folder(folder) {}

void OpenAir_Db::Event_Run()
{
    openAirLib().Decodage_OpenAir(folder);
}

QString decodingProblemsMessage(const QList<OpenAirProblem> &problems)
{
    constexpr qsizetype Listed = 12;
    if (problems.isEmpty())
        return {};
    QStringList lines{T(OwnText::airspaceLinesUnread)};
    for (qsizetype k = 0; k < problems.size() && k < Listed; ++k)
        lines << T(OwnText::waypointBadLine).arg(QString::number(problems[k].line), problems[k].text.trimmed());
    // With 15 problems the text holds the note, twelve lines and a last line counting the 3
    // others.
    if (problems.size() > Listed)
        lines << T(OwnText::waypointMoreBadLines).arg(problems.size() - Listed);
    return lines.join(u'\n');
}
