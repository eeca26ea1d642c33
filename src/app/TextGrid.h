#pragma once

#include <QString>

#include <array>
#include <stdexcept>
#include <string>

// A fixed-size table of texts read as table(row, column), like the text table and the help
// table. Reading or writing outside the bounds throws std::out_of_range.
template <int Rows, int Columns>
class TextGrid
{
public:
    static constexpr int rowCount = Rows;
    static constexpr int columnCount = Columns;

    QString &operator()(int row, int column) { return cells.at(index(row, column)); }
    const QString &operator()(int row, int column) const { return cells.at(index(row, column)); }

private:
    static std::size_t index(int row, int column)
    {
        if (row < 0 || row >= Rows || column < 0 || column >= Columns)
            throw std::out_of_range("table cell (" + std::to_string(row) + ", " + std::to_string(column)
                                    + ") is outside " + std::to_string(Rows) + " x " + std::to_string(Columns));
        return std::size_t(row) * Columns + std::size_t(column);
    }

    std::array<QString, std::size_t(Rows) * Columns> cells;
};
