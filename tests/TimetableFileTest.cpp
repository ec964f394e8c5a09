/*
 * Round-trips typed timetables through the CSV text of writeTimetable and readTimetable, then
 * checks the refusals, the CSV reader and the results export. cellsOf builds a timetable and read
 * opens bytes, turning a refusal into a recorded failure, so a test can compare what went in with
 * what came out. The separator passed to a call is the decimal mark of the typed cells; the
 * written file holds its numbers with a point whatever that mark is.
 */
#include "timetablefile/TimetableFile.h"

#include "pairing/Hours.h"
#include "pairing/DefaultTimetable.h"
#include "pairing/MemoryWindow.h"
#include "pairing/StartRun.h"

#include "ExpectedResults.h"

#include <gtest/gtest.h>

#include <utf8.h>

#include <iterator>

using namespace timetablefile;

namespace {

// Cells past the given lists hold a single space, the blank cell. std::copy checks no bounds, so
// neither list may be longer than the array it fills.
pairing::TypedTimetable cellsOf(std::string count, std::vector<std::string> ma, std::vector<std::string> am)
{
    pairing::TypedTimetable cells;
    cells.count = std::move(count);
    cells.ma.fill(" ");
    cells.am.fill(" ");
    std::copy(ma.begin(), ma.end(), cells.ma.begin());
    std::copy(am.begin(), am.end(), cells.am.begin());
    return cells;
}

// ADD_FAILURE is used because a function returning a value cannot hold a fatal ASSERT; after a
// refusal the caller gets a default timetable and its later checks still run.
pairing::TypedTimetable read(std::string_view bytes, std::string_view separator)
{
    auto result = readTimetable(bytes, separator);
    if (const auto* error = std::get_if<FileError>(&result))
        ADD_FAILURE() << "line " << error->line << ": " << error->what;
    return std::get_if<pairing::TypedTimetable>(&result) ? std::get<pairing::TypedTimetable>(result) : pairing::TypedTimetable{};
}

// Every kind of cell comes back exactly as typed, under either separator.
TEST(TimetableFile, SaveThenOpenRestoresEveryCell)
{
    // Sixteen kinds for fifteen cells: the last, with its line break, goes into the other row
    // through kinds.back(). "'quoted" is here because the writer marks text with an apostrophe, so
    // a typed one must not be taken for that mark.
    const std::vector<std::string> kinds = {
        "6", "7.5", " 5 ", " ", "", "x", "'quoted", "1,2", "say \"hi\"", "Мехико", "1e1", "-0.5", ".", "7,5", "2.1.3", "a\nb"};
    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(separator);
        // The two separators swap the roles of "7.5" and "7,5": under a point the first is a
        // number and the second text, under a comma the reverse.
        const pairing::TypedTimetable typed =
            cellsOf("15", {kinds.begin(), kinds.begin() + 15},
                    {"5.5", "", " ", "9", kinds.back(), "=HYPERLINK(\"http://x.example\";\"click\")", "+3+4",
                     "@SUM(1;2)", "=cmd|\"/c calc\"!A0", "\t=1+1", "\r=1+1", "-x", "-5", "-0.5e1"});
        const std::string file = writeTimetable(typed, separator);
        EXPECT_EQ(read(file, separator), typed) << file;
        // No field a spreadsheet would run as a formula: each such text is marked as text.
        CsvReader reader(file, ',');
        // The hours check uses a point under both separators, as the written form does. A leading
        // minus is allowed only where the whole field is a number, so "-5" passes bare and "-x"
        // must carry the mark.
        CsvLine line;
        while (std::get<bool>(reader.next(line)))
            for (const std::string& field : line.fields)
                EXPECT_FALSE((!field.empty() && std::string_view("=+@\t\r").find(field.front()) != std::string_view::npos) ||
                             (field.starts_with('-') && !pairing::isHoursText(field, ".")))
                    << field;
        EXPECT_NE(file.find(",-5,"), std::string::npos) << "a negative number stays a number: " << file;
    }
}

// The planner's pinned and forbidden pairs travel in two optional rows, in their order.
TEST(TimetableFile, PinnedAndForbiddenPairsRoundTrip)
{
    pairing::TypedTimetable typed = cellsOf("5", {"6", "7.5"}, {"5.5", "9"});
    const std::string plain = writeTimetable(typed, ".");
    EXPECT_EQ(plain.find("пары"), std::string::npos) << "no rows of pairs without pairs";
    typed.pinnedPairs = {"am1-ma3", "am15-ma2"};
    // All 15 × 15 = 225 pairs, the most distinct ones a row may name, with labels up to 15
    // although the count is 5.
    for (int am = 1; am <= 15; ++am)
        for (int ma = 1; ma <= 15; ++ma)
            typed.forbiddenPairs.push_back("am" + std::to_string(am) + "-ma" + std::to_string(ma));
    const std::string file = writeTimetable(typed, ".");
    EXPECT_NE(file.find("Закреплённые пары,am1-ma3,am15-ma2\r\n"), std::string::npos) << file;
    EXPECT_EQ(read(file, "."), typed);
    // A spreadsheet's padding and spaces, and a pair given twice, read as the one pair.
    const pairing::TypedTimetable padded = read(plain + "Запрещённые пары, am2-ma2 ,,am2-ma2,,\r\n", ".");
    EXPECT_EQ(padded.forbiddenPairs, std::vector<std::string>{"am2-ma2"});
    EXPECT_TRUE(padded.pinnedPairs.empty());
    // Empty fields and repeats, however many, are not pairs: only distinct pairs count.
    EXPECT_EQ(read(plain + "Запрещённые пары" + std::string(100000, ',') + "am3-ma1\r\n", ".").forbiddenPairs,
              std::vector<std::string>{"am3-ma1"});
    std::string repeats = "Закреплённые пары";
    // i = 0 is even, so am4-ma4 comes first; the expected list keeps the order of first
    // appearance, not a sorted one.
    for (int i = 0; i < 5000; ++i)
        repeats += i % 2 ? ",am1-ma2" : ", am4-ma4";
    EXPECT_EQ(read(plain + repeats + "\r\n", ".").pinnedPairs, (std::vector<std::string>{"am4-ma4", "am1-ma2"}));
}

TEST(TimetableFile, NumbersTravelBetweenSeparators)
{
    // Numbers typed with a comma are saved with a point, while "7.5", which is text under a comma,
    // is saved with an apostrophe in front so that it comes back as it stood.
    const pairing::TypedTimetable german = cellsOf("3", {"7,5", "24,5", "1,5e1"}, {"6", "x", "7.5"});
    const std::string file = writeTimetable(german, ",");
    EXPECT_NE(file.find("Мехико-Аккапулько,7.5,24.5,1.5e1"), std::string::npos) << file;
    EXPECT_NE(file.find("Аккапулько-Мехико,6,x,'7.5"), std::string::npos) << file; // 7.5 was text there
    const pairing::TypedTimetable plain = read(file, ".");
    EXPECT_EQ(plain.ma[0], "7.5");
    EXPECT_EQ(pairing::hoursToMinutes(plain.ma[2], "."), pairing::hoursToMinutes(german.ma[2], ","));
    EXPECT_EQ(plain.am[2], "7.5"); // kept as it stood, though it reads as a number here
    EXPECT_EQ(plain.count, "3");
}

TEST(TimetableFile, ReadsWhatSpreadsheetsWrite)
{
    // A byte order mark, padded lines, quoted fields, CRLF, lines in another order, blank lines.
    const std::string file = "\xEF\xBB\xBF" "Аккапулько-Мехико,\"5.5\",9,,,\r\n\r\n"
                             "\"Мехико-Аккапулько\",6,\"7.5\",,,,,,\r\n"
                             "Количество рейсов,2,,,\r\n";
    const pairing::TypedTimetable cells = read(file, ".");
    EXPECT_EQ(cells.count, "2");
    EXPECT_EQ(cells.ma[1], "7.5");
    EXPECT_EQ(cells.ma[2], " ");
    EXPECT_EQ(cells.am[0], "5.5");

    // A row of all fifteen cells, padded as a spreadsheet pads it, is read whole.
    const pairing::TypedTimetable fifteen = read("Количество рейсов,15\nМехико-Аккапулько,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,,,\n"
                                                 "Аккапулько-Мехико,15\n",
                                                 ".");
    // Eighteen fields follow the label, but the three past the fifteenth are empty and count as
    // padding. Only a value out there is refused, as the case of 100000 commas and a 7 shows
    // below.
    EXPECT_EQ(fifteen.ma[0], "1");
    EXPECT_EQ(fifteen.ma[14], "15");
}

TEST(TimetableFile, RefusesBadFilesNamingTheLine)
{
    const std::string good = "Количество рейсов,5\nМехико-Аккапулько,6\nАккапулько-Мехико,5.5\n";
    // line is 0 where the refusal belongs to no single line: a missing row, a file over the size
    // limit, UTF-16 that cannot be decoded. says need only be part of the message.
    struct Case {
        std::string bytes;
        std::size_t line;
        std::string says;
    };
    const Case cases[] = {
        {"hello, world\n", 1, "неизвестная строка «hello»"},
        {"", 0, "нет строки «Количество рейсов»"},
        {"Количество рейсов,5\nМехико-Аккапулько,6\n", 0, "нет строки «Аккапулько-Мехико»"},
        {good + "Мехико-Аккапулько,7\n", 4, "повторяется"},
        {"Количество рейсов,16\n", 1, "от 2 до 15"},
        {"Количество рейсов,1\n", 1, "от 2 до 15"},
        {"Количество рейсов,five\n", 1, "от 2 до 15"},
        {"Количество рейсов,5,6\n", 1, "от 2 до 15"},
        {"Количество рейсов,5\nМехико-Аккапулько,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n", 2, "больше 15"},
        {"Количество рейсов,5\nМехико-Аккапулько,\"6\n", 2, "кавычка"},
        {"Количество рейсов,5\nМехико-Аккапулько,6\"7\n", 2, "кавычка"},
        {"Количество рейсов,5\nМехико-Аккапулько,\"6\"7\n", 2, "после закрывающей кавычки"},
        {"Количество рейсов;5\nМехико-Аккапулько;\"6\",7\n", 2, "после закрывающей кавычки нет разделителя"},
        {"Количество рейсов,5\nМехико-Аккапулько," + std::string(100000, ',') + "7\n", 2, "больше 15"},
        {good + "Закреплённые пары,am1-ma1\nЗакреплённые пары,am2-ma2\n", 5, "повторяется"},
        {good + "Запрещённые пары,am1-ma1,ma1-am2\n", 4, "«ma1-am2» в строке «Запрещённые пары» — не пара рейсов"},
        {good + "Закреплённые пары,am16-ma1\n", 4, "не пара рейсов вида am1-ma3"},
        {"Количество рейсов,5\n\xFF\xFE\n", 2, "UTF-8, UTF-16"},
        {"Количество рейсов,5\nМехико-Аккапулько,\xC0\x80\n", 2, "UTF-8"}, // an overlong NUL
        {"Количество рейсов,5\nМехико-Аккапулько,\xED\xA0\x80\n", 2, "UTF-8"}, // a surrogate
        {"\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE,5\n", 1, "Windows-1251"}, // 1251, not a label
        {"\xC0\x98,5\n", 1, "Windows-1251"},  // a byte Windows-1251 leaves unassigned
        {"\xFF\xFE\x41", 0, "UTF-16"},         // a cut-off unit
        {std::string("\xFF\xFE\x00\xDC", 4), 0, "UTF-16"}, // a lone low surrogate
        {std::string("Количество рейсов,5\n\n") + std::string("\0\1\2", 3), 3, "двоичные"},
        {std::string(MaxFileBytes + 1, '1'), 0, "1 МиБ"},
        // Names too long for a message are cut between characters, with "…".
        {good + "Закреплённые пары," + [] { std::string euros; for (int i = 0; i < 30; ++i) euros += "€"; return euros; }(),
         4, "«€€€€€€€€€€€€€…» в строке"},
        {"Ёёёёёёёёёёёёёёёёёёёёёёёёёёёёёё,5\n", 1, "«Ёёёёёёёёёёёёёёёёёёёё…»"},
        {good + "Запрещённые пары" + std::string(15, ',') + [] {
             // The 225 valid pairs reach the limit, the repeated am1-ma1 adds nothing, and
             // am16-ma1 is the 226th distinct text. The refusal must be about the number of pairs,
             // not about am16-ma1 being no pair.
             std::string pairs;
             for (int am = 1; am <= 15; ++am)
                 for (int ma = 1; ma <= 15; ++ma)
                     pairs += ",am" + std::to_string(am) + "-ma" + std::to_string(ma);
             return pairs + ",am1-ma1,am16-ma1";
         }(), 4, "больше 225 разных пар"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 60));
        const auto result = readTimetable(c.bytes, ".");
        ASSERT_TRUE(std::holds_alternative<FileError>(result));
        const FileError& error = std::get<FileError>(result);
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.what.find(c.says), std::string::npos) << error.what;
        // A message may quote the file, so it must stay valid UTF-8 even where the input is not or
        // a long name was cut.
        EXPECT_TRUE(utf8::is_valid(error.what.begin(), error.what.end())) << error.what;
    }
    EXPECT_EQ(describe({3, "что-то не так"}, "a.csv"), "Не удаётся открыть «a.csv», строка 3: что-то не так");
}

TEST(TimetableFile, CsvRecordsAndTheirLines)
{
    // One CsvLine is reused for every call, so next must replace the fields left from the line
    // before: below, a record of two fields follows one of three.
    const auto records = [](std::string_view text, char separator) {
        std::vector<CsvLine> lines;
        CsvReader reader(text, separator);
        for (CsvLine line; std::get<bool>(reader.next(line));)
            lines.push_back(line);
        return lines;
    };
    const auto lines = records("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\nlast", ',');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(lines[1].fields, (std::vector<std::string>{"two\nlines", "x"}));
    EXPECT_EQ(lines[2].number, 4u);
    EXPECT_EQ(records("a;\"b;c\";7,5\rnext", ';')[0].fields, (std::vector<std::string>{"a", "b;c", "7,5"}));

    // A line of a million separators keeps its first fields by place, then only distinct texts.
    const auto padded = records(std::string(1000000, ','), ',');
    // A million commas make a million and one empty fields. Those past PositionalFields are
    // dropped, and as they hold no text, nothing counts as left out.
    EXPECT_EQ(padded[0].fields.size(), CsvLine::PositionalFields);
    EXPECT_FALSE(padded[0].fieldsLeftOut);
    const auto late = records(std::string(1000, ',') + "x, x ,y,x", ',')[0];
    // The first x stands at place 1000, past the positional fields. Later fields are compared
    // without their outer spaces, so " x " and the last x are repeats.
    EXPECT_EQ(std::vector<std::string>(late.fields.begin() + CsvLine::PositionalFields, late.fields.end()),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(late.fieldsLeftOut);
    std::string distinct;
    // One distinct text more than both limits together can hold, so the last number is dropped and
    // fieldsLeftOut must say so.
    for (std::size_t i = 0; i < CsvLine::PositionalFields + CsvLine::MaxDistinctLaterFields + 1; ++i)
        distinct += std::to_string(i) + ",";
    EXPECT_TRUE(records(distinct, ',')[0].fieldsLeftOut);

    EXPECT_EQ(csvField(" padded"), "\" padded\"");
    EXPECT_EQ(csvField("plain"), "plain");
}

// What spreadsheets write under other locales and code pages opens as the same timetable.
TEST(TimetableFile, ReadsOtherSeparatorsAndEncodings)
{
    const std::string labels[] = {"Количество рейсов", "Мехико-Аккапулько", "Аккапулько-Мехико"};
    const auto file = [&](const std::string& separator, const std::string& half) {
        return labels[0] + separator + "3\r\n" + labels[1] + separator + "6" + separator + "7" + half + separator +
               "x\r\n" + labels[2] + separator + separator + "9\r\n";
    };
    const auto utf16 = [](const std::string& utf8Text, bool bigEndian) {
        std::u16string units;
        utf8::utf8to16(utf8Text.begin(), utf8Text.end(), std::back_inserter(units));
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : units) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    // Windows-1251: А..я are 0xC0..0xFF.
    const auto cp1251 = [](const std::string& utf8Text) {
        std::string bytes;
        for (auto it = utf8Text.begin(); it != utf8Text.end();) {
            const std::uint32_t code = utf8::next(it, utf8Text.end());
            // Holds only for ASCII and А..я: К is 0x41A, and 0x41A - 0x410 + 0xC0 = 0xCA. Ё lies
            // outside that run, so the labels must not contain it.
            bytes += static_cast<char>(code < 0x80 ? code : code - 0x410 + 0xC0);
        }
        return bytes;
    };
    const pairing::TypedTimetable expected = cellsOf("3", {"6", "7.5", "x"}, {"", "9"});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"commas", file(",", ".5")},
        {"semicolons and decimal commas", file(";", ",5")},
        {"semicolons and points", file(";", ".5")},
        {"tabs and decimal commas", file("\t", ",5")},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + file(";", ",5")},
        {"UTF-16 little-endian", utf16(file(";", ",5"), false)},
        {"UTF-16 big-endian", utf16(file(",", ".5"), true)},
        {"Windows-1251", cp1251(file(";", ",5"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pairing::TypedTimetable wanted = expected;
        wanted.am[0] = " ";
        EXPECT_EQ(read(c.bytes, "."), wanted);
        // The same bytes opened under a decimal comma: 7.5 was recognised as a number, so it is
        // respelled with the window's mark, whichever one the file used.
        wanted.ma[1] = "7,5";
        EXPECT_EQ(read(c.bytes, ","), wanted);
    }
    // In a comma-separated file a decimal comma can only be a quoted text, and stays one.
    EXPECT_EQ(read(labels[0] + ",3\n" + labels[1] + ",\"7,5\"\n" + labels[2] + ",1\n", ".").ma[0], "7,5");
}

TEST(TimetableFile, ResultsAsTheWindowShowsThem)
{
    // The timetable must be loaded before the click, which works on it through controls. The run
    // leaves its results partly in state and partly in the returned summary, and writeResults
    // needs both.
    pairing::MemoryWindow window;
    pairing::labelGrids(window.GridMA, window.GridAM, window.GridRez);
    pairing::loadDefaultTimetable(window.EditKol, window.GridMA, window.GridAM, ".");
    pairing::RunState state;
    pairing::RunControls controls = window.controls(".");
    const auto outcome = pairing::BtnStartClick(state, controls);
    const std::string csv = writeResults(state, std::get<pairing::RunSummary>(outcome));
    // Compares the first block, up to the blank line. Each row is a lettered flight, so row d is
    // the first column of the combined matrix in WaitMatricesTest: 270, 240, 840, 1050, 1380.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n\r\n")),
              "\"Матрица ожидания, мин\",1,2,3,4,5\r\nd,270,240,840,1050,1380\r\ne,780,570,510,720,1050\r\n"
              "a,1110,900,540,330,720\r\nb,1200,990,630,300,630\r\nc,1440,1230,870,660,330");
    // The flight a crew leaves on comes first, so a letter or a number may lead. In the matrix
    // above these five pairs wait 270, 570, 540, 300 and 330 minutes.
    EXPECT_NE(csv.find("Отпр,Возвр\r\nd,1\r\n2,e\r\n3,a\r\nb,4\r\n5,c\r\n"), std::string::npos);
    EXPECT_NE(csv.find("Суммарное время ожидания," + expected::DefaultTimetable.totalLine), std::string::npos);
}

} // namespace
