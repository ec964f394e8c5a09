#include "Batch.h"
#include "JsonOutput.h"
#include "MexicoCli.h"
#include "PlainLineOracle.h"

#include "ExpectedResults.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;

struct CliResult {
    int status;
    std::string out;
    std::string err;
    json parsed() const { return json::parse(out); }
};

CliResult runCli(std::vector<std::string> arguments, const std::string& separator = ".", const std::string& input = {})
{
    arguments.insert(arguments.begin(), "mexico-cli");
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runMexicoCli(arguments, separator, in, out, err);
    return {status, out.str(), err.str()};
}

std::string joined(const std::vector<std::string>& cells, char separator = ' ')
{
    std::string text;
    for (const std::string& cell : cells)
        text += (text.empty() ? "" : std::string(1, separator)) + cell;
    return text;
}

// The --json object of a run, against the reference figures.
void expectResult(const json& result, const expected::Run& run)
{
    EXPECT_EQ(result["flightCount"], run.count);
    EXPECT_EQ(result["firstColumn"], run.firstColumn);
    EXPECT_EQ(result["columns"], run.columns);
    EXPECT_EQ(result["waitMatrix"], run.waitMatrix);
    EXPECT_EQ(result["diagonal"], run.diagonal);
    EXPECT_EQ(result["bestPairing"], run.pairing);
    EXPECT_EQ(result["bestTotal"], run.total);
    EXPECT_EQ(result["pairs"], run.pairs);
    EXPECT_EQ(result["total"], run.totalLine);
    EXPECT_EQ(result["smallestTotal"], run.smallestTotal);
}

TEST(MexicoCli, DefaultTimetableAsJson)
{
    const CliResult result = runCli({"--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json parsed = result.parsed();
    std::vector<std::string> keys;
    for (const auto& item : parsed.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"bestPairing", "bestTotal", "columns", "crews", "departuresAM",
                                              "departuresMA", "diagonal", "firstColumn", "flightCount", "pairs",
                                              "schemaVersion", "smallestTotal", "total", "waitMatrix"}));
    expectResult(parsed, expected::DefaultTimetable);
    EXPECT_EQ(parsed["schemaVersion"], 1);
    EXPECT_EQ(parsed["departuresMA"], json::parse("[360, 450, 690, 1140, 1470]"));
    EXPECT_EQ(parsed["departuresAM"], json::parse("[330, 540, 900, 1110, 1440]"));
    // Crews in the pairs grid's order: crew 1 is "d, 1" (based in Mexico City, flight ma4 at
    // 19:00, back on am1 at 5:30 next day); crew 2 is "2, e" (based in Acapulco).
    EXPECT_EQ(parsed["crews"][0], json::parse(R"({"base": "mexico", "wait": 270, "waitsIn": "acapulco",
        "first": {"flight": "ma4", "name": "d", "departure": 1140, "hours": "19"},
        "second": {"flight": "am1", "name": "1", "departure": 1770, "hours": "5.5"}})"));
    EXPECT_EQ(parsed["crews"][1]["base"], "acapulco");
    EXPECT_EQ(parsed["crews"][1]["first"]["flight"], "am2");
    EXPECT_EQ(parsed["crews"][1]["second"]["name"], "e");
    EXPECT_EQ(parsed["crews"].size(), 5u);
    // Each crew's pair and wait are the pairs grid's and the matrix's.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(parsed["crews"][i]["wait"], parsed["waitMatrix"][i][parsed["bestPairing"][i].get<int>()]);
}

TEST(MexicoCli, GivenTimetablesAndCount)
{
    const expected::Run& three = expected::ThreeFlights;
    const CliResult search = runCli({"--json", "--ma", joined(three.ma), "--am", "7.5  10.5\t22"});
    ASSERT_EQ(search.status, 0);
    expectResult(search.parsed(), three);

    // Cells beyond the count are ignored, whatever they hold.
    const CliResult counted = runCli({"--json", "--count", "3", "--ma", "18.5 19 20.5 x", "--am", joined(three.am)});
    ASSERT_EQ(counted.status, 0);
    EXPECT_EQ(counted.parsed()["bestTotal"], three.total);

    const CliResult comma = runCli({"--json", "--ma", "18,5 19 20,5", "--am", "7,5 10,5 22"}, ",");
    ASSERT_EQ(comma.status, 0);
    EXPECT_EQ(comma.parsed()["total"], three.totalLine);
}

TEST(MexicoCli, FifteenFlightsOnTheSearchPath)
{
    const CliResult result =
        runCli({"--json", "--ma", joined(expected::FifteenMA), "--am", joined(expected::FifteenAM)});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.parsed()["diagonal"]);
    EXPECT_EQ(result.parsed()["bestPairing"], expected::FifteenPairing);
    EXPECT_EQ(result.parsed()["bestTotal"], expected::FifteenTotal);
    EXPECT_EQ(result.parsed()["pairs"].size(), 15u);
}

// The first-row shortcut shows 3000 minutes, while 2880 is possible: the JSON says so.
TEST(MexicoCli, SmallestTotalBesideTheShortcut)
{
    const CliResult result = runCli({"--json", "--ma", "8 12 16 20", "--am", "7 11 15 19"});
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.parsed()["diagonal"]);
    EXPECT_EQ(result.parsed()["bestTotal"], 3000);
    EXPECT_EQ(result.parsed()["smallestTotal"], 2880);
}

// A timetable file from the window, in each output format; a bad file is refused with exit
// status 2, naming the file and the line.
TEST(MexicoCli, TimetableFilesAndFormats)
{
    const std::string file = std::string(TEST_DATA_DIR) + "/three-flights.csv";
    const CliResult json = runCli({"--file", file, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    expectResult(json.parsed(), expected::ThreeFlights);
    EXPECT_EQ(runCli({"--file", file, "--json"}).out, json.out);
    EXPECT_EQ(runCli({"--file", file, "--format", "json"}, ",").status, 0); // read with the comma too

    const CliResult csv = runCli({"--file", file, "--format", "csv"});
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")), "\"Матрица ожидания, мин\",1,2,3");
    EXPECT_NE(csv.out.find("Суммарное время ожидания," + expected::ThreeFlights.totalLine), std::string::npos);
    EXPECT_NE(runCli({"--file", file}).out.find(expected::ThreeFlights.totalLine), std::string::npos);

    const CliResult bad = runCli({"--file", std::string(TEST_DATA_DIR) + "/timetables.jsonl"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("timetables.jsonl», строка 1: кавычка"), std::string::npos) << bad.err;
    // Faults of the file system in the window's Russian words, and no usage hint after them.
    const std::string folder = std::string(TEST_DATA_DIR);
    const std::pair<std::vector<std::string>, std::string> faults[] = {
        {{"--file", "/nonexistent/t.csv"}, "file_not_found: Не удаётся открыть «/nonexistent/t.csv»: файл не найден\n"},
        {{"--file", folder}, "is_a_folder: Не удаётся открыть «" + folder + "»: это папка, а не файл\n"},
        {{"--file", "/dev/null"},
         "not_a_regular_file: Не удаётся открыть «/dev/null»: это не обычный файл, а канал или устройство\n"},
        {{"--jsonl", "/nonexistent/t.jsonl"}, "file_not_found: Не удаётся открыть «/nonexistent/t.jsonl»: файл не найден\n"},
        {{"--jsonl", folder}, "is_a_folder: Не удаётся открыть «" + folder + "»: это папка, а не файл\n"},
    };
    for (const auto& [arguments, says] : faults) {
        const CliResult fault = runCli(arguments);
        EXPECT_EQ(fault.status, 2);
        EXPECT_EQ(fault.err, "mexico-cli: " + says);
    }
    EXPECT_EQ(runCli({"--file", file, "--ma", "1 2"}).status, 2);
    EXPECT_EQ(runCli({"--format", "xml"}).status, 2);
}

TEST(MexicoCli, InvalidTimetableAndUsageErrors)
{
    // The message with the cell and the reason the window's status line gives; as JSON, the
    // batch's error object without a line number.
    const CliResult invalid = runCli({"--ma", "6 x", "--am", "5 9"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err, "mexico-cli: cell_not_a_number: Введено некорректное расписание: Расписание "
                           "Мехико-Аккапулько, рейс 2: «x» — не число часов (десятичный разделитель здесь «.»)\n");
    EXPECT_TRUE(invalid.out.empty());
    const CliResult invalidJson = runCli({"--json", "--ma", "6 7", "--am", "5 1e9"});
    EXPECT_EQ(invalidJson.status, 1);
    EXPECT_EQ(invalidJson.parsed(), json::parse(R"({"code": "cell_beyond_limit", "error": "Введено некорректное расписание",
        "cell": {"timetable": "am", "column": 1, "flight": "am2", "reason": "beyond the time limit"}})"));
    EXPECT_NE(invalidJson.err.find("рейс b: время за пределами"), std::string::npos) << invalidJson.err;

    EXPECT_EQ(runCli({"--ma", "6 7", "--count", "3", "--am", "5 9"}).status, 1); // a missing cell is blank

    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--count", "1"}, {"--count", "16"}, {"--count", "two"}, {"--ma", "6", "--am", "5"},
             {"stray"}, {"--jsonl", "--json"}}) {
        const CliResult result = runCli(usage);
        EXPECT_EQ(result.status, 2) << joined(usage);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--jsonl"), std::string::npos);
}

TEST(MexicoCli, TextOutputShowsTheGrids)
{
    const CliResult result = runCli({});
    ASSERT_EQ(result.status, 0);
    EXPECT_NE(result.out.find(expected::DefaultTimetable.totalLine), std::string::npos);
    EXPECT_NE(result.out.find("d  270  240  840 1050 1380"), std::string::npos);
    EXPECT_NE(result.out.find(" Отпр Возвр\n    d     1\n"), std::string::npos); // aligned by characters
}

// Every line gives one object in input order; bad lines say what is wrong and the batch goes on.
TEST(MexicoCliBatch, OneObjectPerLineInOrder)
{
    const expected::Run& three = expected::ThreeFlights;
    struct Line {
        std::string text;
        std::string error; // empty for a result
        std::string code;
        std::string id = {}; // the "id" written back, byte for byte; empty for none
    };
    const std::vector<Line> lines = {
        {R"({"ma": [18.5, 19, 20.5], "am": ["7.5", "10.5", 22]})", "", ""},
        {R"({"ma": ["6", "7.5", "11.5", "19", "24.5", "x"], "am": ["5.5", "9", "15", "18.5", "24"], "count": 5})", "", ""},
        {R"({"ma": [1, 2], "am": ["x", "y"]})", "Введено некорректное расписание", "cell_not_a_number"},
        {"not json", "not JSON: parse error at line 4,", "not_json"},
        {"[1, 2]", "not a JSON object", "not_object"},
        {R"({"ma": [1, 2]})", "no \"am\" list", "not_object"},
        {R"({"ma": [1, 2], "am": [3, 4], "count": 16})", "\"count\" must be an integer from 2 to 15", "bad_count"},
        {R"({"ma": [1, 2], "am": [3, 4], "count": 1})", "\"count\" must be an integer from 2 to 15", "bad_count"},
        {R"({"ma": [1, 2], "am": [3, null]})", "cell am2 is neither a string nor a number", "not_object"},
        {R"({"ma": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16], "am": []})", "\"ma\" has more than 15 cells", "bad_count"},
        {R"({"ma": [1, 2], "am": [3, 4], "AM": [5]})", "unknown key \"AM\"", "unknown_key"},
        {"{\"ma\": [\"\xff\"], \"am\": []}", "not JSON", "not_json"},
        {R"({"ma": [1, 2], "am": ["", 4]})", "Введено некорректное расписание", "cell_blank"},
        {R"({"id": {"student": "s013", "try": [1, 2]}, "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", "", "",
         R"({"student": "s013", "try": [1, 2]})"},
        {R"({"ma": [1, "x"], "am": [3, 4], "id": 7})", "Введено некорректное расписание", "cell_not_a_number", "7"},
        {R"({"ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", "", ""},
        // Fewer cells than the line before: the missing one is blank, not the earlier line's.
        {R"({"ma": [18.5, 19, 20.5], "am": [7.5, 10.5]})", "Введено некорректное расписание", "cell_blank"},
        // An id nested too deep for anything to walk its tree is refused; one less deep is kept.
        {R"({"id": )" + std::string(100000, '[') + std::string(100000, ']') + R"(, "ma": [1, 2], "am": [3, 4]})",
         "nested deeper than 64", "too_deep"},
        {R"({"id": )" + std::string(63, '[') + std::string(63, ']') + R"(, "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", "", "",
         std::string(63, '[') + std::string(63, ']')},
        // An id on a line refused before its key is read; escaped, null, beyond any integer, or
        // spaced, it comes back as written, whatever the key order.
        {R"({"ma": [1, 2], "am": [3, 4], "count": 16, "id": "s7"})", "\"count\" must be", "bad_count", R"("s7")"},
        {R"({"ma": [1, 2], "am": [3, 4], "AM": [5], "id": 8})", "unknown key \"AM\"", "unknown_key", "8"},
        {R"({"ma": [1, 2], "am": [3, 4], "AM": 1, "\u0069d": "x"})", "unknown key \"AM\"", "unknown_key", R"("x")"},
        {R"({"ma": [1, 2], "AM": 1, "id": null})", "unknown key \"AM\"", "unknown_key", "null"},
        {R"({"id": null, "ma": [1, "x"], "am": [3, 4]})", "Введено некорректное расписание", "cell_not_a_number", "null"},
        {R"({"id": 18446744073709551616, "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", "", "", "18446744073709551616"},
        {R"({"id" : { "a" : [ 1 , 2.50 ] } , "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", "", "", R"({ "a" : [ 1 , 2.50 ] })"},
        // An object followed by more is not one JSON value, and so has no id.
        {R"({"id": "x", "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]} junk)", "not JSON", "not_json"},
        // A number too large for a double is a cell beyond the limit, as its text in quotes is.
        {R"({"ma": [18.5, 19, 1e400], "am": [7.5, 10.5, 22], "id": 1})", "Введено некорректное расписание", "cell_beyond_limit", "1"},
        {R"({"ma": [18.5, 19, 20.5], "am": [-1.5e400, 10.5, 22]})", "Введено некорректное расписание", "cell_beyond_limit"},
    };
    // A blank line, here the fifth, gives nothing but still counts.
    std::string input;
    for (std::size_t i = 0; i < lines.size(); ++i)
        input += lines[i].text + (i == 3 ? "\n \r\n" : "\n");
    const CliResult result = runCli({"--jsonl"}, ".", input);
    EXPECT_EQ(result.status, 1);

    std::istringstream out(result.out);
    std::vector<json> objects;
    std::vector<std::string> texts;
    for (std::string objectText; std::getline(out, objectText);) {
        objects.push_back(json::parse(objectText));
        texts.push_back(objectText);
    }
    ASSERT_EQ(objects.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(objects[i]["line"], i < 4 ? i + 1 : i + 2);
        if (lines[i].id.empty())
            EXPECT_FALSE(objects[i].contains("id")) << texts[i];
        else
            EXPECT_NE(texts[i].find(",\"id\":" + lines[i].id + ",\"line\":"), std::string::npos) << texts[i];
        if (lines[i].error.empty())
            EXPECT_FALSE(objects[i].contains("error")) << objects[i].dump();
        else
            EXPECT_NE(objects[i].value("error", "").find(lines[i].error), std::string::npos) << objects[i].dump();
        EXPECT_EQ(objects[i].value("code", ""), lines[i].code);
    }
    expectResult(objects[0], three);
    EXPECT_EQ(objects[2]["cell"], (json{{"timetable", "am"}, {"column", 0}, {"flight", "am1"}, {"reason", "not a number"}}));
    expectResult(objects[13], three);
    EXPECT_EQ(objects[16]["cell"]["flight"], "am3");
    EXPECT_EQ(objects[27]["cell"]["flight"], "ma3");
    EXPECT_EQ(objects[28]["cell"]["flight"], "am1");
}

// On two workers the answers come in the input's order, error lines in their places, and a
// write that fails stops the batch with status 2.
TEST(MexicoCliBatch, TwoJobsKeepTheOrderAndStopOnAFailedWrite)
{
    std::string input;
    constexpr int Lines = 20000;
    for (int i = 1; i <= Lines; ++i) {
        if (i % 11 == 0)
            input += "\n"; // blank: no answer, but a line number
        else if (i % 13 == 0)
            input += "not json\n";
        else if (i % 7 == 0)
            input += R"({"ma": [1, "x"], "am": [3, 4], "id": )" + std::to_string(i) + "}\n";
        else
            input += R"({"ma": [18.5, 19, )" + std::to_string(20 + i % 4) + R"(], "am": [7.5, 10.5, 22], "id": )" +
                     std::to_string(i) + "}\n";
    }
    const CliResult one = runCli({"--jsonl", "--jobs", "1"}, ".", input);
    // Two workers and this thread, which reads and writes: no more threads at any write.
    struct ThreadWatch : std::stringbuf {
        std::size_t most = 0;
        std::streamsize xsputn(const char* text, std::streamsize size) override
        {
#ifdef __linux__
            const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                               std::filesystem::directory_iterator());
            most = std::max(most, static_cast<std::size_t>(threads));
#endif
            return std::stringbuf::xsputn(text, size);
        }
    } watch;
    std::ostream watched(&watch);
    std::istringstream twoIn(input);
    std::ostringstream twoErr;
    EXPECT_EQ(runMexicoCli({"mexico-cli", "--jsonl", "--jobs", "2"}, ".", twoIn, watched, twoErr), 1);
#ifdef __linux__
    EXPECT_EQ(watch.most, 3u);
#endif
    const std::string twoOut = watch.str();
    ASSERT_EQ(twoOut, one.out);
    std::istringstream out(twoOut);
    int expectedLine = 1;
    int objects = 0;
    for (std::string text; std::getline(out, text); ++expectedLine, ++objects) {
        if (expectedLine % 11 == 0)
            ++expectedLine;
        const json object = json::parse(text);
        ASSERT_EQ(object["line"], expectedLine);
        EXPECT_EQ(object.contains("error"), expectedLine % 13 == 0 || expectedLine % 7 == 0) << text;
        if (expectedLine % 13 != 0) {
            EXPECT_EQ(object["id"], expectedLine);
        }
    }
    EXPECT_EQ(objects, Lines - Lines / 11);

    // Output that takes 64 KiB and then refuses: the batch stops and says so.
    struct Refusing : std::streambuf {
        std::size_t room = 64 * 1024;
        int overflow(int c) override
        {
            if (room == 0)
                return traits_type::eof();
            --room;
            return c;
        }
    } refusing;
    std::ostream refused(&refusing);
    std::istringstream in(input);
    std::ostringstream err;
    EXPECT_EQ(runMexicoCli({"mexico-cli", "--jsonl", "--jobs", "2"}, ".", in, refused, err), 2);
    EXPECT_EQ(err.str().rfind("mexico-cli: write_failed: ", 0), 0u) << err.str();
    const auto readTo = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    EXPECT_LT(readTo, static_cast<std::streamoff>(input.size() / 2)) << "reading goes on after the failed write";
    EXPECT_EQ(runCli({"--jsonl", "--jobs", "0"}).status, 2);

    // With fewer keys, two workers still write what one writes, each line with its full
    // answer's values.
    const CliResult fieldsOne = runCli({"--jsonl", "--jobs", "1", "--fields", "bestTotal,pairs"}, ".", input);
    const CliResult fieldsTwo = runCli({"--jsonl", "--jobs", "2", "--fields", "bestTotal,pairs"}, ".", input);
    EXPECT_EQ(fieldsTwo.status, 1);
    ASSERT_EQ(fieldsTwo.out, fieldsOne.out);
    std::istringstream whole(twoOut);
    std::istringstream chosen(fieldsTwo.out);
    for (std::string full, few; std::getline(whole, full) && std::getline(chosen, few);) {
        const json fullObject = json::parse(full);
        const json fewObject = json::parse(few);
        ASSERT_EQ(fewObject["line"], fullObject["line"]);
        if (!fullObject.contains("error")) {
            EXPECT_EQ(fewObject["bestTotal"], fullObject["bestTotal"]);
            EXPECT_EQ(fewObject["pairs"], fullObject["pairs"]);
        }
    }
    EXPECT_EQ(runCli({"--jobs", "2"}).status, 2) << "--jobs goes with --jsonl";
}

// --fields: a result holds exactly the keys asked, plus "line", "id" (when the line has one) and
// "schemaVersion", each with the full answer's value; error objects stay whole.
TEST(MexicoCliBatch, FieldsWriteOnlyTheKeysAsked)
{
    const std::string input = R"({"id": "s1", "ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})"
                              "\n"
                              R"({"ma": ["6", "7.5", "11.5", "19", "24.5"], "am": ["5.5", "9", "15", "18.5", "24"]})"
                              "\n"
                              R"({"ma": [1, "x"], "am": [3, 4], "id": 7})"
                              "\n";
    const auto objects = [](const std::string& out) {
        std::vector<std::string> texts;
        std::istringstream lines(out);
        for (std::string text; std::getline(lines, text);)
            texts.push_back(text);
        return texts;
    };
    const CliResult whole = runCli({"--jsonl"}, ".", input);
    const std::vector<std::string> wholeLines = objects(whole.out);
    ASSERT_EQ(wholeLines.size(), 3u);
    // The keys there are, as the full answer writes them.
    std::vector<std::string> allKeys;
    const json firstAnswer = json::parse(wholeLines[0]); // items() does not keep a temporary alive
    for (const auto& item : firstAnswer.items())
        allKeys.push_back(item.key());
    ASSERT_EQ(allKeys.size(), 16u);

    struct Case {
        std::string list;
        std::vector<std::string> asked;
    };
    std::vector<Case> cases;
    for (const std::string& key : allKeys)
        cases.push_back({key, {key}});
    cases.push_back({joined(allKeys, ','), allKeys});
    cases.push_back({"pairs,bestTotal,pairs", {"bestTotal", "pairs"}});
    cases.push_back({" total, ,diagonal,", {"total", "diagonal"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const CliResult result = runCli({"--jsonl", "--fields", c.list}, ".", input);
        EXPECT_EQ(result.status, 1);
        const std::vector<std::string> lines = objects(result.out);
        ASSERT_EQ(lines.size(), 3u);
        for (std::size_t i = 0; i < 2; ++i) {
            const json full = json::parse(wholeLines[i]);
            const json written = json::parse(lines[i]);
            std::set<std::string> expected(c.asked.begin(), c.asked.end());
            expected.insert({"id", "line", "schemaVersion"});
            if (!full.contains("id"))
                expected.erase("id"); // asked or not, only a line that has one
            std::set<std::string> keys;
            for (const auto& item : written.items()) {
                keys.insert(item.key());
                EXPECT_EQ(item.value(), full[item.key()]) << item.key();
            }
            EXPECT_EQ(keys, expected);
        }
        EXPECT_EQ(lines[2], wholeLines[2]); // the error object, whole
        if (c.asked == allKeys) {
            EXPECT_EQ(result.out, whole.out);
        }
    }
    // A single run: the keys in the full answer's order, nothing else.
    const CliResult one = runCli({"--json", "--fields", "total,bestTotal"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "{\"bestTotal\":" + std::to_string(expected::DefaultTimetable.total) +
                           ",\"schemaVersion\":1,\"total\":\"" + expected::DefaultTimetable.totalLine + "\"}\n");

    struct Refused {
        std::vector<std::string> arguments;
        std::string said;
    };
    for (const Refused& refused : std::vector<Refused>{
             {{"--jsonl", "--fields", "bestTotal,cost"},
              "no key \"cost\" in a result; the keys are bestPairing, bestTotal, columns, crews, departuresAM, "
              "departuresMA, diagonal, firstColumn, flightCount, id, line, pairs, schemaVersion, smallestTotal, total, "
              "waitMatrix ("},
             {{"--jsonl", "--fields", ""}, "--fields names no key"},
             {{"--json", "--fields", " , "}, "--fields names no key"},
             {{"--fields", "bestTotal"}, "--fields goes with --json or --jsonl"},
             {{"--format", "csv", "--fields", "bestTotal"}, "--fields goes with --json or --jsonl"},
             {{"--what-if", "--json", "--fields", "bestTotal"}, "not of a planner question"},
             {{"--alternatives", "--fields", "bestTotal"}, "not of a planner question"},
             {{"--crews-per-base", "--fields", "bestTotal"}, "not of a planner question"},
         }) {
        const CliResult result = runCli(refused.arguments);
        EXPECT_EQ(result.status, 2) << joined(refused.arguments);
        EXPECT_EQ(result.err.rfind("mexico-cli: usage: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(refused.said), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

// The quick reader of plain lines must be indistinguishable from the full parser wherever it
// answers: the same calls, the same end, and a stop at the same call. Checked on lines near
// the plain form, and on random changes of them.
TEST(MexicoCliBatch, QuickReaderAgreesWithTheFullParser)
{
    std::vector<std::string> lines = {
        R"({"ma": ["6", "7.5", "11.5"], "am": ["5.5", "9", "15"], "count": 3})",
        R"(  {"ma":["6"],"am":[],"count":15}  )",
        R"({})", R"({"ma": []})", R"({"count": 0})", R"({"count": 05})", R"({"count": 1234567890})",
        R"({"count": 12.5})", R"({"count": 1e1})", R"({"count": -2})", R"({"ma": [6, 7]})",
        R"({"ma": ["a\"b"]})", R"({"ma": ["\u0036"]})", "{\"ma\": [\"\xd0\xb6\"]}", "{\"ma\": [\"\t\"]}",
        R"({"ma": ["6",]})", R"({"ma": ["6"] "am": []})", R"({"ma": ["6"]} x)", R"({"ma": ["6"]}})",
        R"({"id": "s1", "ma": ["6"]})", R"({"id": [["x"]], "ma": ["6"]})", R"({"id": {"a": 1}})",
        R"({"ma": ["6"])", R"({"ma": ["6")", R"({"ma" ["6"]})", R"({"ma": "6"})", R"({"ma": null})",
        R"({"count": 15 })", "{\"count\": 15\r}", std::string("{\"ma\": [\"6\"]}\0", 14), "", " ", "[]",
        // Vertical tab and form feed are spaces to C, not to JSON.
        "{\"ma\": [\"18.5\", \"19\", \"20.5\"],\v\"am\": [\"7.5\", \"10.5\", \"22\"]}",
        "{\"ma\": [\"18.5\", \"19\", \"20.5\"], \"am\": [\"7.5\", \"10.5\", \"22\"]}\f",
    };
    std::mt19937 random(20261217);
    const std::string pieces = "{}[]\\\",: 0159.e-\"a\v\f";
    for (int i = 0; i < 3000; ++i) {
        std::string line = lines[static_cast<std::size_t>(i) % 3];
        for (int change = 0; change < 1 + i % 3; ++change) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, line.size())(random);
            const char piece = pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
            if (random() % 2 && at < line.size())
                line.erase(at, 1);
            else
                line.insert(at, 1, piece);
        }
        lines.push_back(line);
    }
    int read = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const oracle::PlainLineVerdict verdict = oracle::comparePlainLineReading(line);
        ASSERT_EQ(verdict.disagreement, "");
        read += verdict.readQuickly;
    }
    EXPECT_GT(read, 300) << "the quick reader should take the lines near the plain form";
}

TEST(MexicoCliBatch, NumbersAndStringsReadWithTheSeparator)
{
    cli::BatchRunner runner(",");
    const auto run = [&](const std::string& line, bool& done) {
        std::string object;
        done = runner.runLine(line, 1, object);
        return json::parse(object);
    };
    bool done = false;
    const json byNumber = run(R"({"ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})", done);
    EXPECT_TRUE(done) << byNumber.dump();
    EXPECT_EQ(byNumber["bestTotal"], expected::ThreeFlights.total);
    const json byText = run(R"({"ma": ["18,5", "19", "20,5"], "am": ["7,5", "10,5", "22"]})", done);
    EXPECT_TRUE(done);
    EXPECT_EQ(byText["bestTotal"], expected::ThreeFlights.total);
    run(R"({"ma": ["18.5", "19", "20.5"], "am": ["7,5", "10,5", "22"]})", done);
    EXPECT_FALSE(done); // a point is not this locale's separator
}

// Numbers are written by a writer of its own, by pairs of digits below 10,000: each as
// nlohmann's dump writes it, in results and in error objects.
TEST(MexicoCliBatch, NumbersWrittenAsJsonWritesThem)
{
    const expected::Run& three = expected::ThreeFlights;
    pairing::TypedTimetable cells = pairing::TypedTimetable::blank();
    std::copy(three.ma.begin(), three.ma.end(), cells.ma.begin());
    std::copy(three.am.begin(), three.am.end(), cells.am.begin());
    pairing::RunState state;
    pairing::RunOutcome outcome = pairing::computeRun(state, 3, cells.ma, cells.am, ".");
    auto& summary = std::get<pairing::RunSummary>(outcome);
    for (const std::int64_t value : std::initializer_list<std::int64_t>{0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001, 99999, -1, -9, -10, -9999,
                                     -10000, -10001, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(value);
        const std::string written = json(value).dump();
        summary.timetable.DeparturesMA[0] = static_cast<std::int32_t>(value);
        std::string result;
        cli::appendResultJson(result, state, summary, pairing::viewOf(cells.ma), pairing::viewOf(cells.am),
                              {std::max<std::int64_t>(value, 1)});
        EXPECT_NE(result.find("\"departuresMA\":[" + written + ","), std::string::npos) << result;
        if (value > 0) {
            EXPECT_NE(result.find("\"line\":" + written + ","), std::string::npos) << result;
            std::string error;
            cli::appendErrorJson(error, cli::ErrorCode::NotJson, "x", {value});
            EXPECT_EQ(error, R"({"code":"not_json","error":"x","line":)" + written + "}");
        }
    }
    // Through the command line: the 10,000th line, and a departure at minute 10,000.
    const CliResult tenThousandth = runCli({"--jsonl"}, ".", std::string(9999, '\n') + R"({"ma": [1, 2], "am": [3, "x"]})");
    EXPECT_NE(tenThousandth.out.find(R"("line":10000})"), std::string::npos) << tenThousandth.out;
    const CliResult late = runCli({"--json", "--ma", "166.67 167 168", "--am", "155 160 165"});
    EXPECT_NE(late.out.find(R"("departure":10000,)"), std::string::npos) << late.out;
    EXPECT_NO_THROW(late.parsed());
}

TEST(MexicoCliBatch, OverlongLineIsReportedAndSkipped)
{
    // Too long by ten bytes, then exactly as long as allowed, then a timetable without a final
    // line break.
    const std::string input = "\"" + std::string(cli::MaxLineBytes + 10, 'x') + "\"\n" + "\"" +
                              std::string(cli::MaxLineBytes - 2, 'x') + "\"\n" +
                              R"({"ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})";
    for (const char* jobs : {"1", "2"}) {
        const CliResult result = runCli({"--jsonl", "-", "--jobs", jobs}, ".", input);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out.find(R"({"code":"line_too_long","error":"line longer than 1 MiB","line":1})"), 0u);
        EXPECT_NE(result.out.find(R"("error":"not a JSON object","line":2})"), std::string::npos);
        EXPECT_NE(result.out.find(R"("line":3,)"), std::string::npos);
    }
}

// An input that fails part way (a disk's read error): the lines read before it are answered,
// and the batch stops at once with file_unreadable, on one worker or two.
TEST(MexicoCliBatch, AnInputThatFailsStopsTheBatch)
{
    // Two timetables, then read errors; after three of them, the end (where a reader that
    // retried would have stopped at last).
    struct Failing : std::streambuf {
        std::string text = R"({"ma": [18.5, 19, 20.5], "am": [7.5, 10.5, 22]})"
                           "\n\nnot json\n";
        int faults = 0;
        Failing() { setg(text.data(), text.data(), text.data() + text.size()); }
        int_type underflow() override
        {
            if (++faults > 3)
                return traits_type::eof();
            errno = EIO;
            throw std::ios_base::failure("read error");
        }
    };
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        Failing failing;
        std::istream in(&failing);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runMexicoCli({"mexico-cli", "--jsonl", "--jobs", jobs}, ".", in, out, err), 2);
        EXPECT_EQ(err.str(), "mexico-cli: file_unreadable: Не удаётся прочитать «стандартный ввод», строка 4: "
                             "ошибка ввода-вывода на диске\n");
        std::istringstream answers(out.str());
        std::vector<json> objects;
        for (std::string line; std::getline(answers, line);)
            objects.push_back(json::parse(line));
        ASSERT_EQ(objects.size(), 2u) << out.str();
        EXPECT_EQ(objects[0]["bestTotal"], expected::ThreeFlights.total);
        EXPECT_EQ(objects[1]["line"], 3);
        EXPECT_EQ(failing.faults, 1);
    }
}

// What scripts lean on: options that say what is missing, one answer under any locale, files
// from standard input, output written whole, and a word when standard input goes unread.
TEST(MexicoCli, ScriptingConventions)
{
    const CliResult onlyAm = runCli({"--am", "5 6"});
    EXPECT_EQ(onlyAm.status, 2);
    EXPECT_NE(onlyAm.err.find("usage: --ma is missing"), std::string::npos) << onlyAm.err;
    const CliResult commas = runCli({"--ma", "1,2", "--am", "3 4"});
    EXPECT_EQ(commas.status, 2);
    EXPECT_NE(commas.err.find("cells are separated by spaces"), std::string::npos) << commas.err;

    // --decimal-point overrides the locale's separator, for reading and for the hours written.
    const expected::Run& three = expected::ThreeFlights;
    for (const char* locale : {".", ","}) {
        const CliResult pointed = runCli({"--json", "--decimal-point", ",", "--ma", "18,5 19 20,5", "--am", "7,5 10,5 22"}, locale);
        EXPECT_EQ(pointed.status, 0) << pointed.err;
        EXPECT_EQ(pointed.parsed()["bestTotal"], three.total);
        EXPECT_EQ(pointed.parsed()["crews"][0]["first"]["hours"], "7,5");
    }
    EXPECT_EQ(runCli({"--decimal-point", ";"}).status, 2);
    const CliResult batchComma = runCli({"--jsonl", "--decimal-point", ","}, ".", R"({"ma": ["18,5", 19, 20.5], "am": [7.5, 10.5, 22]})");
    EXPECT_EQ(batchComma.status, 0) << batchComma.out;

    // A timetable file from standard input.
    std::ifstream saved(std::string(TEST_DATA_DIR) + "/three-flights.csv", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    const CliResult piped = runCli({"--file", "-", "--json"}, ".", file);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.parsed()["bestTotal"], three.total);
    EXPECT_EQ(runCli({"--file", "-"}, ".", "").err.rfind("mexico-cli: file_empty: ", 0), 0u);

    // -o writes the results to a file, and nothing to standard output.
    const std::string output = ::testing::TempDir() + "/mexico-results.json";
    const CliResult written = runCli({"--json", "-o", output});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    std::ifstream result(output);
    EXPECT_EQ(json::parse(result)["bestTotal"], expected::DefaultTimetable.total);
    // A refused timetable leaves an old -o file as it was where it writes no results (text,
    // CSV, the planner's text); JSON writes its error object, and a batch its error lines.
    struct Refusal {
        std::vector<std::string> arguments;
        std::string input;
        std::string leaves; // how the file starts
    };
    const std::string old = ::testing::TempDir() + "/mexico-old-results";
    for (Refusal refusal : std::vector<Refusal>{
             {{"--ma", "x 6", "--am", "5 7"}, "", "OLD\n"},
             {{"--ma", "x 6", "--am", "5 7", "--format", "csv"}, "", "OLD\n"},
             {{"--ma", "x 6", "--am", "5 7", "--improve"}, "", "OLD\n"},
             {{"--ma", "x 6", "--am", "5 7", "--what-if"}, "", "OLD\n"},
             {{"--ma", "x 6", "--am", "5 7", "--json"}, "", R"({"cell":{"column":0,)"},
             {{"--jsonl"}, R"({"ma": ["x", 6], "am": [5, 7]})", R"({"cell":{"column":0,)"},
         }) {
        SCOPED_TRACE(joined(refusal.arguments));
        std::ofstream(old, std::ios::binary) << "OLD\n";
        refusal.arguments.insert(refusal.arguments.end(), {"-o", old});
        EXPECT_EQ(runCli(refusal.arguments, ".", refusal.input).status, 1);
        std::ifstream left(old, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.substr(0, refusal.leaves.size()), refusal.leaves);
    }
    const CliResult nowhere = runCli({"--json", "-o", "/nonexistent/folder/r.json"});
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.err.rfind("mexico-cli: write_failed: ", 0), 0u) << nowhere.err;

    // The built-in timetable with data waiting on standard input: results, and a warning.
    std::istringstream in("{\"ma\": [1, 2]}\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runMexicoCli({"mexico-cli", "--json"}, ".", in, out, err, false, true), 0);
    EXPECT_NE(err.str().find("warning: standard input was not read"), std::string::npos);

    // Help lines: each option, its value's name, then its description; every exit status named.
    const std::string help = runCli({"--help"}).out;
    EXPECT_EQ(help.find("Excludes"), std::string::npos) << help;
    EXPECT_EQ(help.find("{text,json,csv}"), std::string::npos);
    EXPECT_NE(help.find("--count N"), std::string::npos);
    for (const char* status : {"0 results", "1 invalid timetable", "2 usage error"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
}

// The planner on the command line: what-if and improve as JSON, and their usage errors.
TEST(MexicoCli, PlannerOptions)
{
    const CliResult table = runCli({"--what-if", "--range", "30", "--step", "15", "--json"});
    ASSERT_EQ(table.status, 0) << table.err;
    const json whatIf = table.parsed();
    EXPECT_EQ(whatIf["plannerTotal"], 2010);
    EXPECT_EQ(whatIf["shifts"], json::parse("[-30, -15, 0, 15, 30]"));
    ASSERT_EQ(whatIf["flights"].size(), 10u);
    EXPECT_EQ(whatIf["flights"][0]["flight"], "ma1");
    EXPECT_EQ(whatIf["flights"][5]["flight"], "am1");
    EXPECT_EQ(whatIf["flights"][0]["totals"][2], 2010);
    EXPECT_EQ(whatIf["best"], json::parse(R"({"flight": "ma1", "shift": -30, "plannerTotal": 1980})"));

    const CliResult improved = runCli({"--improve", "--window", "60", "--step", "30", "--lock", "ma1,am3", "--json"});
    ASSERT_EQ(improved.status, 0) << improved.err;
    const json found = improved.parsed();
    EXPECT_LE(found["after"].get<int>(), found["before"].get<int>());
    EXPECT_EQ(found["maHours"].size(), 5u);
    for (const json& move : found["moves"])
        EXPECT_TRUE(move["flight"] != "ma1" && move["flight"] != "am3") << move.dump();
    // The new timetable, run again, gives the total reported.
    std::string ma;
    std::string am;
    for (std::size_t i = 0; i < 5; ++i) {
        ma += found["maHours"][i].get<std::string>() + " ";
        am += found["amHours"][i].get<std::string>() + " ";
    }
    EXPECT_EQ(runCli({"--json", "--ma", ma, "--am", am}).parsed()["total"], found["total"]);

    // Departures days away widen their columns in the text, rather than breaking it.
    for (const char* far : {"-1667 1", "16667 1", "-166666 0"}) {
        const CliResult wide = runCli({"--ma", far, "--am", "5 6", "--what-if"});
        EXPECT_EQ(wide.status, 0) << far << ": " << wide.err;
        EXPECT_NE(wide.out.find("ma1"), std::string::npos) << wide.out;
    }

    // A refused timetable is refused as a single run is; bounds and names are usage errors.
    const CliResult refused = runCli({"--what-if", "--json", "--ma", "1 x", "--am", "3 4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.parsed()["code"], "cell_not_a_number");
    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {"--what-if", "--range", "0"}, {"--what-if", "--range", "721"}, {"--what-if", "--range", "30", "--step", "31"},
             {"--improve", "--window", "800"}, {"--improve", "--lock", "ma6"}, {"--improve", "--lock", "xx1"},
             {"--what-if", "--improve"}, {"--range", "30"}, {"--step", "5"}}) {
        const CliResult result = runCli(usage);
        EXPECT_EQ(result.status, 2) << joined(usage);
        EXPECT_EQ(result.err.rfind("mexico-cli: usage: ", 0), 0u) << result.err;
    }
}

// The choices among pairings on the command line: each answer's JSON on the default timetable,
// the file's rows of pairs, and the faults a script meets.
TEST(MexicoCli, ChoicesAmongPairings)
{
    const json ranked = runCli({"--alternatives", "3"}).parsed();
    EXPECT_EQ(ranked["plannerTotal"], 2010);
    EXPECT_EQ(ranked["optimalCount"], 1);
    EXPECT_EQ(ranked["optimalCountExact"], true);
    ASSERT_EQ(ranked["pairings"].size(), 3u);
    // The first is the pairing Start shows: d-1, e-2, a-3, b-4, c-5.
    EXPECT_EQ(ranked["pairings"][0]["pairs"], json::parse(R"(["am1-ma4","am2-ma5","am3-ma1","am4-ma2","am5-ma3"])"));
    EXPECT_EQ(ranked["pairings"][1]["totalMinutes"], 2130);
    EXPECT_EQ(ranked["pairings"][1]["extraMinutes"], 120);
    EXPECT_EQ(runCli({"--alternatives"}).parsed()["pairings"].size(), 10u);

    // A pin alone gives the best pairing that keeps it; its price is the same figure.
    const json pinned = runCli({"--pin", "am1-ma3"}).parsed();
    EXPECT_EQ(pinned["extraMinutes"], 1140);
    EXPECT_EQ(pinned["pairs"][0], "am1-ma3");
    const json prices = runCli({"--pair-prices"}).parsed()["prices"];
    EXPECT_EQ(prices[0][2], 1140);
    EXPECT_EQ(prices[0][3], 0);
    const json forbidden = runCli({"--alternatives", "1", "--forbid", "am1-ma4", "--forbid", "am2-ma5,am3-ma1"}).parsed();
    EXPECT_EQ(forbidden["plannerTotal"], 2010);
    EXPECT_GT(forbidden["pairings"][0]["extraMinutes"].get<int>(), 0);

    const json crews = runCli({"--crews-per-base"}).parsed();
    EXPECT_EQ(crews["totals"].size(), 6u);
    EXPECT_EQ(crews["totals"][crews["shown"].get<std::size_t>()].is_number(), true);
    const json sweep = runCli({"--rest-sweep"}).parsed()["points"];
    EXPECT_EQ(sweep[0]["minLayover"], 1);
    EXPECT_EQ(sweep.back()["minLayover"].get<int>() <= 720, true);

    // The file's pinned pair counts; a pair beyond the count is left out with a warning.
    const std::string file = std::string(TEST_DATA_DIR) + "/pinned.csv";
    const CliResult fromFile = runCli({"--file", file, "--alternatives", "1"});
    EXPECT_EQ(fromFile.parsed()["pairings"][0]["pairs"][0], "am1-ma3") << fromFile.err;
    const CliResult shorter = runCli({"--file", file, "--count", "2", "--alternatives", "1"});
    EXPECT_EQ(shorter.status, 0);
    EXPECT_NE(shorter.err.find("am1-ma3 names a flight beyond the 2 flights"), std::string::npos) << shorter.err;
    // The questions that do not honour rules say so once, in a warning and in their JSON.
    for (const char* question : {"--what-if", "--improve", "--crews-per-base", "--rest-sweep"}) {
        SCOPED_TRACE(question);
        const CliResult ignoring = runCli({"--file", file, question, "--json"});
        EXPECT_EQ(ignoring.status, 0) << ignoring.err;
        EXPECT_EQ(ignoring.err, std::string("mexico-cli: rules_ignored: ") + question +
                                    " does not honour pinned or forbidden pairs; the file's row «Закреплённые пары» left "
                                    "out of its answer\n");
        EXPECT_EQ(ignoring.parsed()["rulesIgnored"], true);
        const CliResult plain = runCli({question, "--json"});
        EXPECT_EQ(plain.err, "");
        EXPECT_EQ(plain.parsed()["rulesIgnored"], false);
    }

    // A refused timetable exits 1 with its error object; rules and counts that make no sense are
    // usage errors naming the fault.
    const CliResult refused = runCli({"--alternatives", "--ma", "1 x", "--am", "3 4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.parsed()["code"], "cell_not_a_number");
    struct Usage {
        std::vector<std::string> arguments;
        const char* says;
    };
    for (const Usage& usage : std::vector<Usage>{
             {{"--alternatives", "0"}, "1..1000, not \"0\""},
             {{"--alternatives", "1001"}, "1..1000"},
             {{"--pin", "am1-ma6"}, "no pair \"am1-ma6\""},
             {{"--forbid", "ma1-am2"}, "no pair \"ma1-am2\""},
             {{"--pin", "am1-ma3", "--forbid", "am1-ma3"}, "am1-ma3 is both pinned and forbidden"},
             {{"--pin", "am1-ma3", "--pin", "am2-ma3"}, "both give flight ma3"},
             {{"--alternatives", "--forbid", "am1-ma1,am1-ma2,am1-ma3,am1-ma4,am1-ma5"}, "no pairing keeps"},
             {{"--pair-prices", "--alternatives"}, "excludes"},
             {{"--rest-sweep", "--pin", "am1-ma1"}, "excludes"},
             // A number is decimal digits with an optional sign; an empty one says so.
             {{"--alternatives", ""}, "--alternatives is empty"},
             {{"--what-if", "--range", ""}, "--range is empty"},
             {{"--what-if", "--range", "0x10"}, "not \"0x10\""},
             {{"--improve", "--window", "1e2"}, "not \"1e2\""},
             {{"--what-if", "--step", " 5"}, "not \" 5\""},
             {{"--count", ""}, "--count is empty"},
             {{"--count", "+0x3"}, "not \"+0x3\""},
             {{"--what-if", "--range", "99999999999999999999"}, "1..720, not"},
         }) {
        const CliResult result = runCli(usage.arguments);
        EXPECT_EQ(result.status, 2) << joined(usage.arguments);
        EXPECT_NE(result.err.find(usage.says), std::string::npos) << result.err;
    }
}

} // namespace
