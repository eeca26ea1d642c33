#pragma once

#include <QString>

// The interface texts in the current language, for code that reads texts and nothing else of
// the application object. Rows of the numbered table have names in app/TextRows.h; the
// program's own messages are named in the generated app/OwnTexts.h, which only the files that
// name a message include, so that adding a message rebuilds just those.
enum class OwnText : int;

// The text of a row of the interface table.
QString T(int row);
// One of the program's own messages (resources/texts/owntexts.tsv).
QString T(OwnText text);
