#pragma once

// Qt's own texts (the file chooser, the standard buttons, the context menus of text fields)
// in the program's language: 0 German, 1 English, 2 French. Replaces the texts loaded before;
// English needs none. False when the language's file is not installed (Debian's
// qt6-translations-l10n), which leaves Qt's texts in English.
bool useQtTranslations(int language);
