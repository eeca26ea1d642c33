#include "jobs/Job.h"

#include "jobs/JobRunner.h"

#include <exception>

void Job::run()
{
    // Whatever happens in the work, the end flag must be set, or the wait window never closes.
    QString error;
    try {
        Event_Run();
    } catch (const JobFailure &failure) {
        error = failure.text();
    } catch (const std::exception &e) {
        error = QStringLiteral("Unexpected error: ") + QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unexpected error");
    }
    JobRunner::jobEnded(this, error);
}
