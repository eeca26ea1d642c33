#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text of a file handed to an import: as its byte-order mark says (UTF-16 or UTF-32, the
// mark dropped), UTF-8 when its bytes are valid UTF-8 (a leading mark dropped), else Windows-1252, the code page in which spreadsheets and our own
// CSV exports save. nullopt when the file is missing or cannot be read.
std::optional<QString> readImportText(const QString &path);

// The lines of a text: a line ends at CR LF, CR or LF. A line end at the very end opens no
// further, empty line.
QStringList importLines(const QString &text);

// A whole number written alone in a field (blanks around it allowed), else nullopt.
std::optional<int> wholeNumber(const QString &field);

// The text to bind for a value stored as text: a null text would be stored as no value at all.
QString boundText(const QString &text);
