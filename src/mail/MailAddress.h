#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The address rule of every mail window: a local part of letters, digits, "_", "+" and "-"
// with dot-separated runs after it, "@", dot-separated labels and a last label of 2 to 4
// letters. The whole text must match: a blank, a line break or any other character before or
// after the address fails, so nothing typed into a field can add a line to the message.
bool isMailAddress(const QString &text);

// The entries of a copy field: split at commas and line breaks, each trimmed; empty entries
// (two separators in a row, a trailing comma) are dropped.
QStringList copyAddresses(const QString &field);

// The first entry of a copy field that fails the address rule, or nothing. Every copy goes to
// the relay as a recipient, so one that is not an address is refused before anything is sent.
std::optional<QString> firstBadCopy(const QString &field);
