#include "MexicoCli.h"

#include "Batch.h"
#include "JsonOutput.h"
#include "TextOutput.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/ResultDisplay.h"
#include "timetablefile/LocalFiles.h"
#include "timetablefile/TimetableFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>

namespace {

using namespace pairing;

std::string countRange()
{
    return "the count must be an integer from " + minFlightsText() + " to " + maxFlightsText() + ", not ";
}

// Cells separated by spaces into a time row: at most its fifteen columns, the rest blank.
// Returns how many cells the text held.
int splitCells(const std::string& cells, TimetableRow& row)
{
    std::istringstream words(cells);
    int given = 0;
    for (std::string word; words >> word; ++given)
        if (given < TimetableColumns)
            row[given] = std::move(word);
    return given;
}

const char* const Description =
    "Pairs the flights of the Mexico City - Acapulco shuttle into crew rotations, as the\n"
    "window's Start button does, and prints the waiting-time matrix, the pairs and the total.\n"
    "\n"
    "Without --ma, --am or --file the built-in five-flight timetable is used. Otherwise the\n"
    "timetables come from the options, whitespace-separated departure hours, or from a\n"
    "timetable file the window saved (--file), read exactly as the window reads its cells,\n"
    "with the decimal separator of the locale (LC_ALL/LC_NUMERIC; '.' under the C locale).\n"
    "Cells beyond the count are ignored; a missing cell is blank. --format csv prints the\n"
    "results as the window's Export results writes them.\n"
    "\n"
    "--jsonl reads one timetable per line as JSON, {\"ma\": [...], \"am\": [...], \"count\": n}\n"
    "(cells as strings or numbers, count optional), from FILE or, without one or with '-',\n"
    "from standard input, and writes one JSON object per line: the --json result with its\n"
    "\"line\" number, or {\"line\": n, \"error\": \"...\"} for a line it cannot run.\n"
    "\n"
    "Exit status: 0 results printed, 1 invalid timetable (with --jsonl: any line failed),\n"
    "2 usage error or a file that cannot be read.";

constexpr const char* Usage =
    "usage: mexico-cli [--ma CELLS --am CELLS | --file FILE] [--count N] [--format text|json|csv] | --jsonl [FILE]";

int runCommand(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
               std::ostream& out, std::ostream& err, bool flushEachLine)
{
    CLI::App app(Description, "mexico-cli");
    app.allow_windows_style_options(false); // on Windows too "/data/t.csv" is a path, not an option
    std::string ma;
    std::string am;
    int count = 0;
    bool json = false;
    std::string batchFile = "-";
    auto* maOption = app.add_option("--ma", ma, "Mexico City -> Acapulco departures, in hours.")->type_name("CELLS");
    auto* amOption = app.add_option("--am", am, "Acapulco -> Mexico City departures, in hours.")->type_name("CELLS");
    auto* countOption =
        app.add_option("--count", count,
                       "Number of flights per direction, " + minFlightsText() + ".." + maxFlightsText() +
                           " (default: the number of --ma cells).")
            ->type_name("N");
    std::string timetableFile;
    std::string format = "text";
    auto* fileOption = app.add_option("--file", timetableFile, "Read both timetables and the count from a timetable file.")
                           ->type_name("FILE");
    auto* formatOption = app.add_option("--format", format, "Print the results as text (default), json or csv.")
                             ->type_name("text|json|csv")
                             ->check(CLI::IsMember({"text", "json", "csv"}));
    auto* jsonOption = app.add_flag("--json", json, "The same as --format json.");
    app.set_version_flag("--version", MEXICO_VERSION, "Print the version and exit.");
    fileOption->excludes(maOption)->excludes(amOption);
    jsonOption->excludes(formatOption);
    auto* batchOption = app.add_option("--jsonl", batchFile, "Run one timetable per JSON line of FILE (default: standard input).")
                            ->type_name("[FILE]")
                            ->expected(0, 1);
    batchOption->excludes(maOption)->excludes(amOption)->excludes(countOption)->excludes(jsonOption);
    batchOption->excludes(fileOption)->excludes(formatOption);

    const auto usageError = [&](const std::string& why) {
        err << "mexico-cli: " << why << " (" << Usage << "; see --help)\n";
        return 2;
    };
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "mexico-cli " << MEXICO_VERSION << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    if (batchOption->count() > 0) {
        if (batchFile.empty() || batchFile == "-")
            return cli::runBatch(in, out, decimalSeparator, flushEachLine) ? 1 : 0;
        // A stream, so a named pipe may feed it; only a fault of the file system stops it here.
        std::ifstream file(batchFile, std::ios::binary);
        if (!file || std::filesystem::is_directory(batchFile)) {
            const int error = std::filesystem::is_directory(batchFile) ? EISDIR : errno;
            const std::string why = error == ENOENT ? "файл не найден" : timetablefile::systemErrorText(error);
            err << "mexico-cli: " << timetablefile::describe({0, why}, batchFile) << '\n';
            return 2;
        }
        return cli::runBatch(file, out, decimalSeparator, flushEachLine) ? 1 : 0;
    }

    if (json)
        format = "json";
    // The count: --count, else the number of --ma cells, else the file's or the default one.
    const bool ownCells = maOption->count() > 0 || amOption->count() > 0;
    TypedTimetable typed = TypedTimetable::blank();
    const int maCells = splitCells(ma, typed.ma);
    splitCells(am, typed.am);
    std::optional<int> runCount;
    if (countOption->count() > 0)
        runCount = count;
    else if (ownCells)
        runCount = maCells;
    if (runCount && (*runCount < MinFlights || *runCount > MaxFlights))
        return usageError(countRange() + std::to_string(*runCount));

    MemoryWindow window;
    labelGrids(window.GridMA, window.GridAM, window.GridRez);
    if (fileOption->count() > 0) {
        // A file that cannot be opened is not a usage error: it is told like the window tells it.
        const auto fileFault = [&](const timetablefile::FileError& fault) {
            err << "mexico-cli: " << timetablefile::describe(fault, timetableFile) << '\n';
            return 2;
        };
        const auto bytes = timetablefile::readFileBytes(timetableFile, timetablefile::MaxFileBytes);
        if (const auto* fault = std::get_if<timetablefile::FileError>(&bytes))
            return fileFault(*fault);
        const auto opened = timetablefile::readTimetable(std::get<std::string>(bytes), decimalSeparator);
        if (const auto* fault = std::get_if<timetablefile::FileError>(&opened))
            return fileFault(*fault);
        enterTimetable(std::get<TypedTimetable>(opened), window.EditKol, window.GridMA, window.GridAM);
    } else if (ownCells) {
        enterTimetable(typed, window.EditKol, window.GridMA, window.GridAM);
    } else {
        loadDefaultTimetable(window.EditKol, window.GridMA, window.GridAM, decimalSeparator);
    }
    if (runCount)
        window.EditKol.setText(std::to_string(*runCount));

    RunState state;
    RunControls controls = window.controls(decimalSeparator);
    const RunOutcome outcome = BtnStartClick(state, controls);
    if (const auto* badCount = std::get_if<InvalidCount>(&outcome))
        return usageError(countRange() + badCount->text);
    const auto* summary = std::get_if<RunSummary>(&outcome);
    if (!summary) {
        // The message, and the cell and reason the window's status line gives.
        const auto& invalid = std::get<InvalidTimetable>(outcome);
        const TextGrid& grid = invalid.timetable == Direction::MexicoAcapulco ? window.GridMA : window.GridAM;
        const std::string reason = refusalText(invalid, grid.cell(invalid.col, 1), decimalSeparator);
        err << invalidTimetableMessage() << ": " << reason << '\n';
        if (format == "json") {
            std::string line;
            cli::appendErrorJson(line, 0, invalidTimetableMessage(), &invalid);
            out << line << '\n';
        }
        return 1;
    }
    if (format == "json") {
        std::string line;
        cli::appendResultJson(line, state, *summary);
        out << line << '\n';
    } else if (format == "csv") {
        out << timetablefile::writeResults(state, *summary);
    } else {
        cli::printText(out, window, state.FlightCount);
    }
    return 0;
}

} // namespace

int runMexicoCli(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
                 std::ostream& out, std::ostream& err, bool flushEachLine)
{
    int status = 0;
    try {
        status = runCommand(arguments, decimalSeparator, in, out, err, flushEachLine);
    } catch (const std::bad_alloc&) {
        err << OutOfMemoryMessage; // a literal: nothing more to allocate
        return 2;
    }
    // Results that did not reach their reader are no success. A write that failed before this
    // flush left its errno; a batch stops at once after one.
    if (out) {
        errno = 0;
        out.flush();
    }
    if (!out) {
        const int error = errno;
        err << "mexico-cli: не удалось записать результаты"
            << (error ? ": " + timetablefile::systemErrorText(error) : std::string()) << '\n';
        return 2;
    }
    return status;
}
