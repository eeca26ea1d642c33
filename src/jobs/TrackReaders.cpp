/*
 * Keeps one table from upper-cased kind to job maker, shared by registration, lookup and job
 * creation, so "igc" and "IGC" meet in the same entry.
 */
#include "jobs/TrackReaders.h"

#include <QHash>

namespace {
QHash<QString, TrackReaderMaker> &readers()
{
    // Built on first use, so registration works however early it runs.
    static QHash<QString, TrackReaderMaker> byKind;
    return byKind;
}
} // namespace

void registerTrackReader(const QString &kind, TrackReaderMaker maker)
{
    readers().insert(kind.toUpper(), std::move(maker));
}

bool hasTrackReader(const QString &kind)
{
    const auto it = readers().constFind(kind.toUpper());
    return it != readers().cend() && *it;
}

void clearTrackReaders()
{
    readers().clear();
}

std::unique_ptr<Job> makeTrackReader(const QString &kind, const QString &text, const QString &file)
{
    const auto it = readers().constFind(kind.toUpper());
    // An empty maker counts as no reader; calling it would throw.
    if (it == readers().cend() || !*it)
        return nullptr;
    return (*it)(text, file);
}
