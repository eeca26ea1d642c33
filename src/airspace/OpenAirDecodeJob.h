#pragma once

#include "jobs/Job.h"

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
