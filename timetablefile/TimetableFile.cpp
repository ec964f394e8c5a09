#include "TimetableFile.h"

#include "pairing/Cells.h"
#include "pairing/Hours.h"
#include "pairing/ResultDisplay.h"
#include "pairing/StartRun.h"
#include "pairing/WaitMatrices.h"

#include <algorithm>

namespace timetablefile {
namespace {

const std::string CountLabel = "Количество рейсов";
const std::string MexicoLabel = "Мехико-Аккапулько";
const std::string AcapulcoLabel = "Аккапулько-Мехико";
constexpr char TextMark = '\'';

// A number of hours written with "." instead of the separator it was typed with, or back.
std::string withSeparator(std::string text, std::string_view from, std::string_view to)
{
    if (const std::size_t at = text.find(from); !from.empty() && at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string fieldOf(const std::string& cell, std::string_view separator)
{
    if (cell == pairing::BlankCell)
        return {};
    if (pairing::isHoursText(cell, separator))
        return withSeparator(cell, separator, ".");
    if (cell.empty() || cell.front() == TextMark || pairing::isHoursText(cell, "."))
        return TextMark + cell;
    return cell;
}

std::string cellOf(const std::string& field, std::string_view separator)
{
    if (field.empty())
        return pairing::BlankCell;
    if (field.front() == TextMark)
        return field.substr(1);
    if (pairing::isHoursText(field, "."))
        return withSeparator(field, ".", separator);
    return field;
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The first line (from 1) holding bytes that are not UTF-8, or 0.
std::size_t lineOfInvalidUtf8(std::string_view bytes)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n')
            ++line;
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            return line;
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return line;
            code = (code << 6) | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return line;
        i += static_cast<std::size_t>(length);
    }
    return 0;
}

} // namespace

std::string csvField(std::string_view text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::variant<std::vector<CsvLine>, FileError> parseCsv(std::string_view text)
{
    std::vector<CsvLine> lines;
    std::size_t recordStart = 1;
    std::vector<std::string> fields;
    std::string field;
    std::size_t line = 1;
    std::size_t i = 0;
    bool lineOpen = false;
    while (i < text.size()) {
        const char c = text[i];
        lineOpen = true;
        if (c == '"' && field.empty()) {
            // A quoted field: up to the lone quote that closes it; doubled quotes stand for one.
            const std::size_t opened = line;
            ++i;
            for (;;) {
                if (i == text.size())
                    return FileError{opened, "кавычка в начале поля не закрыта"};
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n')
                    ++line;
                field += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                return FileError{line, "после закрывающей кавычки нет запятой"};
            continue;
        }
        if (c == '"')
            return FileError{line, "кавычка внутри поля без кавычек"};
        if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            fields.push_back(std::move(field));
            field.clear();
            lines.push_back({recordStart, std::move(fields)});
            fields.clear();
            lineOpen = false;
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            recordStart = ++line;
            continue;
        }
        field += c;
        ++i;
    }
    if (lineOpen) {
        fields.push_back(std::move(field));
        lines.push_back({recordStart, std::move(fields)});
    }
    return lines;
}

std::string writeTimetable(const TimetableCells& cells, std::string_view decimalSeparator)
{
    const auto row = [&](const std::string& label, const std::array<std::string, Columns>& time) {
        std::vector<std::string> fields;
        for (const std::string& cell : time)
            fields.push_back(fieldOf(cell, decimalSeparator));
        while (!fields.empty() && fields.back().empty())
            fields.pop_back();
        std::string line = label;
        for (const std::string& field : fields)
            line += ',' + csvField(field);
        return line + "\r\n";
    };
    return CountLabel + ',' + csvField(cells.count) + "\r\n" + row(MexicoLabel, cells.ma) + row(AcapulcoLabel, cells.am);
}

std::variant<TimetableCells, FileError> readTimetable(std::string_view bytes, std::string_view decimalSeparator)
{
    if (bytes.size() > MaxFileBytes)
        return FileError{0, "файл больше 1 МиБ — это не расписание"};
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return FileError{static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + nul, '\n')) + 1,
                         "двоичные данные, а не текст CSV"};
    if (const std::size_t line = lineOfInvalidUtf8(bytes))
        return FileError{line, "текст не в кодировке UTF-8"};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") // the byte order mark spreadsheets put first
        bytes.remove_prefix(3);

    const auto parsed = parseCsv(bytes);
    if (const auto* error = std::get_if<FileError>(&parsed))
        return *error;
    const auto& lines = std::get<std::vector<CsvLine>>(parsed);

    TimetableCells cells;
    cells.ma.fill(pairing::BlankCell);
    cells.am.fill(pairing::BlankCell);
    bool seenCount = false;
    bool seenMA = false;
    bool seenAM = false;
    for (const auto& [line, fields] : lines) {
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return trimmed(f).empty(); }))
            continue;
        const std::string label = trimmed(fields.front());
        std::size_t last = fields.size();
        while (last > 1 && fields[last - 1].empty())
            --last; // the empty fields a spreadsheet pads lines with
        if (label == CountLabel) {
            if (seenCount)
                return FileError{line, "строка «" + CountLabel + "» повторяется"};
            seenCount = true;
            const std::string count = last > 1 ? trimmed(fields[1]) : std::string();
            const bool digits = !count.empty() && count.size() <= 2 &&
                                std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int value = digits ? std::stoi(count) : 0;
            if (last > 2 || value < 2 || value > 15)
                return FileError{line, "количество рейсов должно быть одним целым числом от 2 до 15"};
            cells.count = count;
        } else if (label == MexicoLabel || label == AcapulcoLabel) {
            bool& seen = label == MexicoLabel ? seenMA : seenAM;
            if (seen)
                return FileError{line, "строка «" + label + "» повторяется"};
            seen = true;
            if (last - 1 > static_cast<std::size_t>(Columns))
                return FileError{line, "больше 15 рейсов в строке «" + label + "»"};
            auto& time = label == MexicoLabel ? cells.ma : cells.am;
            for (std::size_t col = 1; col < last; ++col)
                time[col - 1] = cellOf(fields[col], decimalSeparator);
        } else {
            std::string shown = label.substr(0, 40);
            return FileError{line, "неизвестная строка «" + shown + "»: ожидались «" + CountLabel + "», «" +
                                       MexicoLabel + "» и «" + AcapulcoLabel + "»"};
        }
    }
    if (!seenCount || !seenMA || !seenAM)
        return FileError{0, "нет строки «" + (!seenCount ? CountLabel : !seenMA ? MexicoLabel : AcapulcoLabel) +
                                "» — это не файл расписания"};
    return cells;
}

std::string describe(const FileError& error, std::string_view fileName)
{
    const std::string where = error.line ? ", строка " + std::to_string(error.line) : std::string();
    return "Не удаётся открыть «" + std::string(fileName) + "»" + where + ": " + error.what;
}

std::string writeResults(const pairing::RunState& state, const pairing::RunSummary& summary)
{
    const int n = state.FlightCount;
    std::string csv = csvField("Матрица ожидания, мин");
    for (int row = 0; row < n; ++row)
        csv += ',' + std::to_string(row + 1);
    csv += "\r\n";
    for (int column = 0; column < n; ++column) {
        csv += pairing::ColumnLetter(summary.layovers.FirstColumn, n, column);
        for (int row = 0; row < n; ++row)
            csv += ',' + std::to_string(state.WaitMatrix[row][column]);
        csv += "\r\n";
    }
    csv += "\r\nОтпр,Возвр\r\n";
    for (int row = 0; row < n; ++row) {
        const pairing::PairFlights pair =
            pairing::pairFlights(row, n, state.WaitMatrix, summary.layovers, state.BestPairing);
        csv += pair.outbound + ',' + pair.inbound + "\r\n";
    }
    return csv + "\r\nСуммарное время ожидания," + pairing::totalLine(state.BestTotal) + "\r\n";
}

} // namespace timetablefile
