/*
 * Builds the Russian texts that depend on a value: counted nouns, cell names, the title, and the
 * file name and error message, where an absent part is left out.
 */
#include "WindowTexts.h"

#include <cassert>

namespace windowlogic {

std::string counted(int count, const char* one, const char* few, const char* many)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    // The teens are tested first: 12 takes many although it ends in 2, while 22 takes few and 21
    // takes one.
    const char* form = lastTwo >= 11 && lastTwo <= 14 ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    return std::to_string(count) + ' ' + form;
}

std::string timetableCellName(bool mexicoAcapulco, int col)
{
    assert(col >= 0 && col < 15);
    // Columns count from 0, so column 2 is flight 3 in one direction and flight c in the other.
    return mexicoAcapulco ? "Мехико-Аккапулько, рейс " + std::to_string(col + 1)
                          : std::string("Аккапулько-Мехико, рейс ") + static_cast<char>('a' + col);
}

std::string windowTitle(std::string_view fileName)
{
    std::string title = "Расписание";
    if (!fileName.empty())
        title.append(" — ").append(fileName);
    return title;
}

std::string resultsFileName(std::string_view timetableStem)
{
    if (timetableStem.empty())
        return "результаты.csv";
    return std::string(timetableStem) + "-результаты.csv";
}

std::string saveFailedText(std::string_view fileName, std::string_view reason, bool hadFile)
{
    std::string text = "Не удалось сохранить «";
    text.append(fileName).append("»: ").append(reason).append(".");
    if (hadFile)
        text += " Прежний файл не изменён.";
    return text;
}

} // namespace windowlogic
