#pragma once

#include "jobs/Job.h"

#include <memory>

class Sky_Acces;

// The reading jobs of a Skytraxx, run under the wait window before the flight window opens.
// Each fills a new Sky_Acces: detection, binding and (Skytraxx 2) the settings, and leaves it
// in App::Thread_Sky, replacing the previous reading's object. Whatever fails inside (a volume
// that vanishes while it is walked), the job ends normally with CurrYear -1, which the
// completion step reports with text row 465.
class Sky_Carnet : public Job
{
    Q_OBJECT

public:
    enum class Model { Skytraxx2, Skytraxx3 };
    // `currentYear`: the newest year probed (the clock's year).
    Sky_Carnet(Model model, int currentYear);

    // The reading itself, on the calling thread; the job runs it on its own.
    static std::shared_ptr<Sky_Acces> read(Model model, int currentYear);

protected:
    void Event_Run() override;

private:
    Model model;
    int year;
};

// The instrument codes of the download window's list.
constexpr int Skytraxx2Code = 6;
constexpr int Skytraxx3Code = 13;
// The operation names of the two completion steps.
inline const QString SkytraxxOperation = QStringLiteral("Skytraxx");
inline const QString Skytraxx3Operation = QStringLiteral("Skytraxx3");
