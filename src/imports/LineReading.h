#pragma once

// What the reading of one line (or waypoint) of an import file gave.
enum class LineKind {
    Record,     // a record to store
    Ignored,    // nothing to store and nothing wrong: an empty line, a title line, a place of another kind
    Unreadable, // meant as a record but cannot be read: skipped and counted
};

template <class Record>
struct LineReading
{
    LineKind kind = LineKind::Ignored;
    Record record{};

    static LineReading ignored() { return {LineKind::Ignored, {}}; }
    static LineReading unreadable() { return {LineKind::Unreadable, {}}; }
};
