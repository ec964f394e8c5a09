/*
 * Turns a timetable into CSV bytes and back, and writes a finished run's results as CSV. Reading
 * starts in readTimetable(), which settles the encoding, separatorOf() picks the field separator,
 * and readRecords() then pulls one CsvLine at a time from a CsvReader and fills a blank timetable.
 * fieldOf() and cellOf() are the two halves of one mapping and must change together, or saved
 * cells come back different. Faults travel up as FileError values holding a line number, 0 where
 * no line applies, and describe() makes them a sentence for the user.
 */
#include "TimetableFile.h"

#include "planner/Choices.h"

#include "pairing/Cells.h"
#include "pairing/Hours.h"
#include "pairing/ResultDisplay.h"
#include "pairing/StartRun.h"
#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <utf8.h>

namespace timetablefile {
namespace {

// These labels are both written by writeTimetable() and compared byte for byte by readRecords()
// once outer spaces are trimmed, so changing one makes files saved earlier be refused for an
// unknown line.
const std::string CountLabel = "Количество рейсов";
const std::string MexicoLabel = "Мехико-Аккапулько";
const std::string AcapulcoLabel = "Аккапулько-Мехико";
const std::string PinnedLabel(PinnedPairsLabel);
const std::string ForbiddenLabel(ForbiddenPairsLabel);
// Says that the rest of a field is text exactly as typed. cellOf() takes off one mark, so a text
// that itself begins with the mark is saved with two.
constexpr char TextMark = '\'';

// A number of hours written with "." instead of the separator it was typed with, or back.
std::string withSeparator(std::string text, std::string_view from, std::string_view to)
{
    // Replaces the first occurrence only, enough for a number with one separator. An empty `from`
    // would be found at position 0 and `to` inserted there, so it leaves the text unchanged.
    if (const std::size_t at = text.find(from); !from.empty() && at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Whether a spreadsheet that opens the file would take a text for a formula and run it (the
// signs that start one, and the tab and carriage return it skips before one).
bool startsLikeAFormula(const std::string& text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// The field that cellOf() turns back into `cell`. Hours are stored with "." whatever they were
// typed with, so a file saved under one decimal separator opens under another: "2,5" is saved as
// 2.5.
std::string fieldOf(const std::string& cell, std::string_view separator)
{
    if (cell == pairing::BlankCell)
        return {};
    if (pairing::isHoursText(cell, separator))
        return withSeparator(cell, separator, ".");
    // Marks texts that would otherwise come back as something else: an empty field reads as
    // BlankCell, and "2.5" typed where the separator is "," would return as the hours 2,5. The
    // empty() test also has to precede front().
    if (cell.empty() || cell.front() == TextMark || pairing::isHoursText(cell, ".") || startsLikeAFormula(cell))
        return TextMark + cell;
    return cell;
}

// A field as the cell it was typed as. Where fields are not separated by commas, a spreadsheet
// writes numbers with a decimal comma; those are numbers too.
std::string cellOf(const std::string& field, char fieldSeparator, std::string_view separator)
{
    if (field.empty())
        return pairing::BlankCell;
    // Tested before the number checks, so '2.5 comes back as the text 2.5 and not as hours.
    if (field.front() == TextMark)
        return field.substr(1);
    if (pairing::isHoursText(field, "."))
        return withSeparator(field, ".", separator);
    // In a comma-separated file a comma inside a field can only come from quotes, so "2,5" stays
    // text there; in a file separated by semicolons it is read as hours.
    if (fieldSeparator != ',' && pairing::isHoursText(field, ","))
        return withSeparator(field, ",", separator);
    return field;
}

// Drops spaces from both ends and nothing else, so a tab stays. Text made of spaces alone returns
// early, because substr() throws when asked to start at npos.
std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// At most 40 bytes of a text for a message, cut between characters, never inside one, with "…"
// where it was cut.
std::string shownInMessage(const std::string& text)
{
    constexpr std::size_t Limit = 40;
    if (text.size() <= Limit)
        return text;
    // text[40] exists here, since the text is longer than 40 bytes. With "a" and twenty two-byte
    // letters (41 bytes), text[40] is the second byte of the last letter, so `end` steps back to
    // 39 and that letter is left out whole.
    std::size_t end = Limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // text[end] continues a character begun before it
    return text.substr(0, end) + "…";
}

// Windows-1251, the Cyrillic code page of older Russian spreadsheets: code points of bytes
// 0x80..0xFF. 0x98 is unassigned (0), so a file holding it is not such text.
constexpr char16_t Windows1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я in order
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

const std::string EncodingsRead = "текст не в кодировке UTF-8, UTF-16 (с меткой порядка байтов) или Windows-1251";

// The line holding `offset`, counted from 1 by the '\n' characters before it; a '\n' at `offset`
// itself still belongs to the line it ends.
std::size_t lineAt(std::string_view text, std::size_t offset)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) + 1;
}

// UTF-16 after its byte order mark, as UTF-8; nothing when a unit is cut off or a surrogate
// unpaired.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    // An even length lets unit() read bytes[i + 1] without a bounds check, and lets the loop meet
    // the end exactly at bytes.size().
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        // A low surrogate met here has no high one before it. Refusing both unpaired kinds also
        // keeps utf8::append() from throwing on a code point that is not valid.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            i += 2;
            if (i == bytes.size() || unit(i) < 0xDC00 || unit(i) > 0xDFFF)
                return std::nullopt;
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i) - 0xDC00);
        }
        utf8::append(code, std::back_inserter(text));
    }
    return text;
}

// A field read from Windows-1251 bytes, as UTF-8; nothing when it holds the unassigned byte.
std::optional<std::string> windows1251ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII bytes stand for themselves and the rest index the table from 0x80: byte 0xC0 takes
        // entry 64, 0x0410. A zero byte would be refused below like 0x98, but readTimetable() has
        // already turned such files away as binary.
        const std::uint32_t code = byte < 0x80 ? byte : Windows1251High[byte - 0x80];
        if (code == 0)
            return std::nullopt;
        utf8::append(code, std::back_inserter(text));
    }
    return text;
}

// The field separator of a file: the first comma, semicolon or tab outside quotes. Spreadsheets
// write semicolons where the decimal separator is a comma, and tabs for "text" exports.
char separatorOf(std::string_view text)
{
    // Doubled quotes inside a quoted field flip this twice and so leave it unchanged. In "a,b";c
    // the comma is passed over and the semicolon is chosen. Text with no separator at all gets a
    // comma.
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ',' || c == ';' || c == '\t'))
            return c;
    }
    return ',';
}

} // namespace

CsvReader::CsvReader(std::string_view text, char separator, bool windows1251)
    : text_(text), separator_(separator), windows1251_(windows1251)
{
}

// Ends a field: adds it to `record` or drops it, and leaves `field` empty for the next one unless
// decoding fails. The first PositionalFields fields are kept even when blank or repeated, because
// their index is their column. Later ones are kept once each, compared without outer spaces, so a
// very long line cannot grow the record without bound.
std::optional<FileError> CsvReader::keep(std::string& field, CsvLine& record)
{
    const bool positional = record.fields.size() < CsvLine::PositionalFields;
    if (!positional && trimmed(field).empty()) {
        field.clear(); // the padding of a long line
        return std::nullopt;
    }
    // next() splits the raw bytes, which works because quotes, commas, semicolons, tabs and line
    // ends are the same bytes in Windows-1251 as in ASCII. Decoding comes before the lookup below,
    // so laterFields_ holds UTF-8.
    if (windows1251_) {
        auto decoded = windows1251ToUtf8(field);
        if (!decoded)
            return FileError{record.number, EncodingsRead, FileError::BadEncoding};
        field = std::move(*decoded);
    }
    if (!positional) {
        if (laterFields_.count(trimmed(field)) > 0) {
            field.clear(); // a repeat
            return std::nullopt;
        }
        // A new field beyond the cap is not an error here; the flag lets readRecords() refuse the
        // line in terms of its label.
        if (laterFields_.size() == CsvLine::MaxDistinctLaterFields) {
            record.fieldsLeftOut = true;
            field.clear();
            return std::nullopt;
        }
        laterFields_.insert(trimmed(field));
    }
    record.fields.push_back(std::move(field));
    // A moved-from string has an unspecified value, and next() recognises an opening quote by the
    // field being empty.
    field.clear();
    return std::nullopt;
}

// Reads one record into `record`, overwriting the last one: true when there is one, false at the
// end of the text. A record may span several lines through quoted line breaks; its number is that
// of its first line. An empty line still gives a record, while a line break at the very end of the
// text does not add one.
std::variant<bool, FileError> CsvReader::next(CsvLine& record)
{
    record.fields.clear();
    record.fieldsLeftOut = false;
    laterFields_.clear();
    record.number = line_;
    if (at_ == text_.size())
        return false;
    std::string field;
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"' && field.empty()) {
            // A quoted field: up to the lone quote that closes it; doubled quotes stand for one.
            const std::size_t opened = line_;
            ++at_;
            for (;;) {
                if (at_ == text_.size())
                    return FileError{opened, "кавычка в начале поля не закрыта"};
                if (text_[at_] == '"') {
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                        field += '"';
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                if (text_[at_] == '\n')
                    ++line_;
                field += text_[at_++];
            }
            // Only a separator, a line end or the end of the text may follow the closing quote.
            // This also stops the outer loop from adding bare text to the finished field, or from
            // opening a second quote after an empty "".
            if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n' && text_[at_] != '\r')
                return FileError{line_, "после закрывающей кавычки нет разделителя полей"};
            continue;
        }
        if (c == '"')
            return FileError{line_, "кавычка внутри поля без кавычек"};
        if (c == separator_) {
            if (auto error = keep(field, record))
                return *error;
            ++at_;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, and a lone CR or LF as one too.
            at_ += c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
            ++line_;
            break;
        }
        field += c;
        ++at_;
    }
    // The last field has no separator after it, so it is kept here, whether a line end or the end
    // of the text stopped the loop. "a," therefore gives two fields, the second empty.
    if (auto error = keep(field, record))
        return *error;
    return true;
}

// Quotes a field where a comma, quote or line break would split or break it, and where it has a
// space at either end; inner quotes are doubled, so a"b becomes "a""b". It looks for commas only,
// so the caller must separate fields with commas.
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

std::string writeTimetable(const pairing::TypedTimetable& cells, std::string_view decimalSeparator)
{
    const auto row = [&](const std::string& label, const pairing::TimetableRow& time) {
        std::vector<std::string> fields;
        for (const std::string& cell : time)
            fields.push_back(fieldOf(cell, decimalSeparator));
        // Blank cells at the end are dropped, those in between stay to hold their columns: 5,
        // blank, 7, blank is written as 5,,7. An empty text cell has its mark by now and is kept.
        while (!fields.empty() && fields.back().empty())
            fields.pop_back();
        std::string line = label;
        for (const std::string& field : fields)
            line += ',' + csvField(field);
        return line + "\r\n";
    };
    const auto pairs = [](const std::string& label, const std::vector<std::string>& names) {
        std::string line;
        // An empty list writes no line, and readRecords() does not demand one.
        if (!names.empty()) {
            line = label;
            for (const std::string& name : names)
                line += ',' + csvField(name);
            line += "\r\n";
        }
        return line;
    };
    return CountLabel + ',' + csvField(cells.count) + "\r\n" + row(MexicoLabel, cells.ma) + row(AcapulcoLabel, cells.am) +
           pairs(PinnedLabel, cells.pinnedPairs) + pairs(ForbiddenLabel, cells.forbiddenPairs);
}

namespace {

// The timetable in decoded CSV text whose fields are separated by `separator`. `unknownLines`
// says whether a refusal was for a line that is not a timetable file's (or for a missing one).
std::variant<pairing::TypedTimetable, FileError> readRecords(std::string_view text, char separator, bool windows1251,
                                                    std::string_view decimalSeparator, bool& unknownLines)
{
    // Cleared first, so that a fault found in a recognised line, or by the CSV reader itself,
    // leaves it false and reaches the user as it is.
    unknownLines = false;
    pairing::TypedTimetable cells = pairing::TypedTimetable::blank();
    bool seenCount = false;
    bool seenMA = false;
    bool seenAM = false;
    bool seenPinned = false;
    bool seenForbidden = false;
    CsvReader reader(text, separator, windows1251);
    CsvLine record;
    for (;;) {
        const auto more = reader.next(record);
        if (const auto* error = std::get_if<FileError>(&more))
            return *error;
        if (!std::get<bool>(more))
            break;
        const auto& fields = record.fields;
        const std::size_t line = record.number;
        // Blank lines may stand anywhere. A line that had fields left out is not blank, even if
        // the fields kept are.
        if (!record.fieldsLeftOut &&
            std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return trimmed(f).empty(); }))
            continue;
        const std::string label = trimmed(fields.front());
        // `last` stays at least 1, so last - 1 is the number of values after the label: label,5,,
        // gives last = 2.
        std::size_t last = fields.size();
        while (last > 1 && fields[last - 1].empty())
            --last; // the empty fields a spreadsheet pads lines with
        if (label == CountLabel) {
            if (seenCount)
                return FileError{line, "строка «" + CountLabel + "» повторяется"};
            seenCount = true;
            const std::string count = last > 1 ? trimmed(fields[1]) : std::string();
            // Two digits at most keep std::stoi() from overflowing or throwing. Anything else
            // becomes 0, which relies on MinFlights being above 0 to be refused below.
            const bool digits = !count.empty() && count.size() <= 2 &&
                                std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int value = digits ? std::stoi(count) : 0;
            if (last > 2 || record.fieldsLeftOut || value < pairing::MinFlights || value > pairing::MaxFlights)
                return FileError{line, "количество рейсов должно быть одним целым числом от " + pairing::minFlightsText() +
                                           " до " + pairing::maxFlightsText()};
            cells.count = count;
        } else if (label == MexicoLabel || label == AcapulcoLabel) {
            bool& seen = label == MexicoLabel ? seenMA : seenAM;
            if (seen)
                return FileError{line, "строка «" + label + "» повторяется"};
            seen = true;
            // Checked before the loop, as time[col - 1] is indexed without a check of its own.
            if (last - 1 > static_cast<std::size_t>(pairing::TimetableColumns) || record.fieldsLeftOut)
                return FileError{line, "больше " + pairing::maxFlightsText() + " рейсов в строке «" + label + "»"};
            auto& time = label == MexicoLabel ? cells.ma : cells.am;
            for (std::size_t col = 1; col < last; ++col)
                time[col - 1] = cellOf(fields[col], separator, decimalSeparator);
        } else if (label == PinnedLabel || label == ForbiddenLabel) {
            bool& seen = label == PinnedLabel ? seenPinned : seenForbidden;
            if (seen)
                return FileError{line, "строка «" + label + "» повторяется"};
            seen = true;
            if (record.fieldsLeftOut)
                return FileError{line, "больше " + std::to_string(CsvLine::MaxDistinctLaterFields) + " разных пар в строке «" + label + "»"};
            auto& names = label == PinnedLabel ? cells.pinnedPairs : cells.forbiddenPairs;
            for (std::size_t col = 1; col < last; ++col) {
                const std::string name = trimmed(fields[col]);
                if (name.empty())
                    continue;
                // Checked against MaxFlights rather than the file's own count, since the lines may
                // come in any order and the count may not have been read yet.
                if (!planner::pairNamed(name, pairing::MaxFlights))
                    return FileError{line, "«" + shownInMessage(name) + "» в строке «" + label +
                                               "» — не пара рейсов вида am1-ma3"};
                // CsvReader drops repeats only among later fields, so those among the positional
                // ones are dropped here; the first occurrence sets the order.
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
        } else {
            unknownLines = true;
            return FileError{line, "неизвестная строка «" + shownInMessage(label) + "»: ожидались «" + CountLabel + "», «" +
                                       MexicoLabel + "», «" + AcapulcoLabel + "», «" + PinnedLabel + "» и «" +
                                       ForbiddenLabel + "»"};
        }
    }
    // The three timetable lines are required, the two pair lines are not. An empty file ends up
    // here too, reported as lacking the count line.
    unknownLines = !seenCount || !seenMA || !seenAM;
    if (unknownLines)
        return FileError{0, "нет строки «" + (!seenCount ? CountLabel : !seenMA ? MexicoLabel : AcapulcoLabel) +
                                "» — это не файл расписания"};
    return cells;
}

std::optional<FileError> binaryData(std::string_view text)
{
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return FileError{lineAt(text, nul), "двоичные данные, а не текст CSV"};
    return std::nullopt;
}

} // namespace

std::variant<pairing::TypedTimetable, FileError> readTimetable(std::string_view bytes, std::string_view decimalSeparator)
{
    if (bytes.size() > MaxFileBytes)
        return FileError{0, "файл больше 1 МиБ — это не расписание"};

    // UTF-16 is known only by its byte order mark; it is read as UTF-8 text.
    const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    // Handled before the search for zero bytes, because UTF-16 stores plain Latin letters and
    // digits with a zero byte; the search runs on the decoded text instead.
    if (littleEndian || bytes.substr(0, 2) == "\xFE\xFF") {
        const std::optional<std::string> text = utf16ToUtf8(bytes.substr(2), !littleEndian);
        if (!text)
            return FileError{0, EncodingsRead, FileError::BadEncoding};
        if (auto error = binaryData(*text))
            return *error;
        bool unknownLines = false;
        return readRecords(*text, separatorOf(*text), false, decimalSeparator, unknownLines);
    }

    if (auto error = binaryData(bytes))
        return *error;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") // the byte order mark spreadsheets put first
        bytes.remove_prefix(3);
    const auto invalid = utf8::find_invalid(bytes.begin(), bytes.end());
    if (invalid == bytes.end()) {
        bool unknownLines = false;
        return readRecords(bytes, separatorOf(bytes), false, decimalSeparator, unknownLines);
    }

    // Not UTF-8: Windows-1251 when the lines then name what a timetable file holds.
    const std::size_t invalidLine = lineAt(bytes, static_cast<std::size_t>(invalid - bytes.begin()));
    bool unknownLines = false;
    auto read = readRecords(bytes, separatorOf(bytes), true, decimalSeparator, unknownLines);
    // Unfamiliar labels suggest that the Windows-1251 guess was wrong, so the encoding is blamed,
    // at the first byte that is not UTF-8. With the labels recognised, a fault such as a bad count
    // is returned as it stands.
    if (unknownLines)
        return FileError{invalidLine, EncodingsRead, FileError::BadEncoding};
    return read;
}

std::string describe(const FileError& error, std::string_view fileName)
{
    const std::string where = error.line ? ", строка " + std::to_string(error.line) : std::string();
    return "Не удаётся открыть «" + std::string(fileName) + "»" + where + ": " + error.what;
}

// The results as CSV in three parts set apart by empty lines: the wait matrix, the chosen pairs,
// and the total. Labels that contain a comma go through csvField(), or they would take up two
// columns.
std::string writeResults(const pairing::RunState& state, const pairing::RunSummary& summary)
{
    const int n = state.FlightCount;
    std::string csv = csvField("Матрица ожидания, мин");
    for (int row = 0; row < n; ++row)
        csv += ',' + std::to_string(row + 1);
    csv += "\r\n";
    // The matrix is written turned on its side: each line holds one column of WaitMatrix after its
    // letter, and the numbers 1 to n across the top are its rows.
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
    csv += "\r\nСуммарное время ожидания," + pairing::totalLine(state.BestTotal) + "\r\n";
    // A total that is not the smallest says so, as the window's status line does.
    if (summary.smallestTotal < state.BestTotal)
        csv += csvField(pairing::smallestTotalNote(summary.smallestTotal)) + "\r\n";
    // The total as a number, for a spreadsheet or a script to compute with.
    return csv + csvField("Суммарное время ожидания, мин") + ',' + std::to_string(state.BestTotal) + "\r\n";
}

} // namespace timetablefile
