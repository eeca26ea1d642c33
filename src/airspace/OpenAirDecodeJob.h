#pragma once

#include "airspace/OpenAirParser.h"
#include "jobs/Job.h"

#include <QList>

#include <QString>

// The airspace decoding job: reads the library's OpenAir text, builds the outlines and writes
// the zone database into the airspace folder taken when the job is made.
class OpenAir_Db : public Job
{
    Q_OBJECT

public:
    explicit OpenAir_Db(const QString &folder, QObject *parent = nullptr);

protected:
    void Event_Run() override;

private:
    QString folder;
};

// What the user is told of the lines a decoding could not read: one line each (the first
// twelve, then how many more), after the note that their zones were left out. Empty when there
// was none.
QString decodingProblemsMessage(const QList<OpenAirProblem> &problems);
