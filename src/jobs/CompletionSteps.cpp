#include "jobs/CompletionSteps.h"

#include "common/Outils_Dialog.h"
#include "jobs/JobRunner.h"

#include <QHash>

#include <optional>

namespace {
struct Entry
{
    CompletionSteps::Step step;
    CompletionSteps::Options options;
};

QString key(const QString &operation)
{
    return operation.toCaseFolded();
}

// The steps of this area's own jobs; other areas add theirs.
QHash<QString, Entry> builtInSteps()
{
    QHash<QString, Entry> steps;
    // The logbook copy leaves nothing to show: the dispatcher closes the window.
    steps.insert(key(QStringLiteral("CopieCarnet")), {[](WaitWindow &) {}, {}});
    return steps;
}

QHash<QString, Entry> &registry()
{
    static QHash<QString, Entry> steps = builtInSteps();
    return steps;
}

std::optional<Entry> find(WaitKind kind, const QString &operation)
{
    const auto it = registry().constFind(key(operation));
    if (it == registry().cend() || (it->options.wait2Only && kind != WaitKind::Wait2))
        return std::nullopt;
    return *it;
}
} // namespace

void CompletionSteps::add(const QString &operation, Step step, Options options)
{
    registry().insert(key(operation), {std::move(step), options});
}

bool CompletionSteps::has(WaitKind kind, const QString &operation)
{
    return find(kind, operation).has_value();
}

bool CompletionSteps::complete(WaitWindow &window)
{
    // A copy: the step may register steps of its own.
    const std::optional<Entry> entry = find(window.waitKind(), window.operation());
    const QString error = JobRunner::lastError();
    if (!error.isEmpty() && !(entry && entry->options.handlesJobError)) {
        // The results of a failed job cannot be trusted: no step runs.
        window.disableTimer();
        window.closeWindow();
        Message_OK(error);
        return true;
    }
    if (!entry)
        return false;
    window.disableTimer();
    entry->step(window);
    if (entry->options.closing == Closing::AfterStep)
        window.closeWindow();
    return true;
}
