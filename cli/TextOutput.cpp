#include "TextOutput.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace cli {
namespace {

using namespace pairing;

// A cell of a grid without the padding blank cells have.
std::string trimmedCell(const TextGrid& grid, int col, int row)
{
    const std::string text = grid.cell(col, row);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Characters, not bytes, so that Cyrillic headers line up with the numbers.
std::size_t displayWidth(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Prints rows 0..rows-1 and columns 0..cols-1 of a grid, each column right-aligned.
void printGrid(std::ostream& out, const TextGrid& grid, int cols, int rows)
{
    std::size_t width = 1;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            width = std::max(width, displayWidth(trimmedCell(grid, col, row)));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const std::string text = trimmedCell(grid, col, row);
            out << (col ? " " : "") << std::string(width - displayWidth(text), ' ') << text;
        }
        out << '\n';
    }
}

} // namespace

void printText(std::ostream& out, const MemoryWindow& window, int n)
{
    out << "Матрица ожидания, мин (столбцы: рейсы Аккапулько-Мехико, строки: рейсы Мехико-Аккапулько)\n";
    printGrid(out, window.GridTW, n + 1, n + 1);
    out << "\nПары\n";
    printGrid(out, window.GridRez, 2, n + 1);
    out << "\nСуммарное время ожидания: " << window.LabeledEdit.text() << '\n';
}

} // namespace cli
