#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextTableData.h"
#include "app/VantilVersion.h"

#include <stdexcept>
#include <string>

// The table is filled from the texts built into the program, never from a file: rows 0 to 696,
// columns German, English, French. Rows 697 to 700 and column 3 keep the empty text.
void App::Ini_Langues()
{
    for (int row = 0; row < textTableRows; ++row)
        for (int column = 0; column < textTableLanguages; ++column)
            LangRef(row, column) = QString::fromUtf8(textTableData[row][column]);

    // The translation notice ends with the address translators write to, a build setting.
    const QString contact = QString::fromUtf8(VantilVersion::ContactAddress);
    for (int column = 0; column < textTableLanguages; ++column)
        LangRef(textTableRows - 1, column) += contact;
}

QString App::T(OwnText text) const
{
    return T(text, Lang);
}

QString App::T(OwnText text, int language) const
{
    const int row = int(text);
    if (row < 0 || row >= ownTextCount || language < 0 || language >= textTableLanguages)
        throw std::out_of_range("own text " + std::to_string(row) + " in language " + std::to_string(language));
    return QString::fromUtf8(ownTextData[row][language]);
}
