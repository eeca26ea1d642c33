#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text without the blanks (spaces, tabs, no-break spaces) around it; line breaks stay.
QString withoutBlanks(const QString &text);

// The address rule of every mail window, on the text without the blanks around it (a pasted
// address often brings one): a local part of runs of letters, digits, "_", "+", "-" and "'"
// joined by single dots, "@", dot-separated labels of letters, digits and "-", and a last
// label of two or more letters. A line break anywhere fails, so nothing typed into a field
// can add a line to the message.
bool isMailAddress(const QString &text);

// The entries of a copy field: split at commas and line breaks, each trimmed; empty entries
// (two separators in a row, a trailing comma) are dropped.
QStringList copyAddresses(const QString &field);

// The first entry of a copy field that fails the address rule, or nothing. Every copy goes to
// the relay as a recipient, so one that is not an address is refused before anything is sent.
std::optional<QString> firstBadCopy(const QString &field);
