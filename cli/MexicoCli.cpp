/*
 * Parses one command line, does the work it asks for and turns the outcome into an exit status. A
 * Command parses and checks the options into its members, then goes to the batch path or to a
 * single run; a single run fills an in-memory window, performs Start on it and, if a planner
 * question was asked, hands the resulting departures on. Those later steps read the members
 * without checking them again, so parsing has to come first. Failures are printed at the point
 * where they are found, and their status is returned up the chain. With -o the same steps write to
 * a stream over a new file, which is committed last.
 */
#include "MexicoCli.h"

#include "Batch.h"
#include "ChoicesOutput.h"
#include "JsonOutput.h"
#include "PlannerOutput.h"
#include "TextOutput.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/ResultDisplay.h"
#include "planner/Choices.h"
#include "planner/Planner.h"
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
#include <system_error>
#include <thread>
#include <tuple>

#include <sys/stat.h>

namespace {

using namespace pairing;

// The text ends in "not " so that each caller appends the refused value, quoted text or a plain
// number.
std::string countRange()
{
    return "the count must be an integer from " + minFlightsText() + " to " + maxFlightsText() + ", not ";
}

// Cells separated by spaces into a time row: at most its fifteen columns, the rest blank.
// Returns how many cells the text held.
int splitCells(const std::string& cells, TimetableRow& row)
{
    // Extraction skips any run of whitespace, so double spaces make no blank cells and an empty
    // text gives 0.
    std::istringstream words(cells);
    int given = 0;
    // Words past the last column are counted but not stored: seventeen words fill the row and
    // return 17, which lets the caller refuse the count instead of quietly dropping two cells.
    for (std::string word; words >> word; ++given)
        if (given < TimetableColumns)
            row[given] = std::move(word);
    return given;
}

// A number argument as given: decimal digits with an optional sign and nothing else, so that
// "0x10" or "1e3" is not taken for another number. Nothing for anything else; "" is told apart
// by the caller. Values beyond ±999,999,999 are clamped there, which every bound refuses.
std::optional<std::int64_t> decimalArgument(const std::string& text)
{
    // The size is tested before text[0] is read. A lone sign leaves at equal to the size, just as
    // an empty text does, and both give nothing.
    std::size_t at = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        // Clamping after each digit keeps the next step at or below 10,000,000,009, so no length
        // of input overflows the 64-bit value, and the result also fits an int when callers narrow
        // it.
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), 1000000000);
    }
    // At least one digit was read to get here, so text[0] exists.
    return text[0] == '-' ? -value : value;
}

// How an input is named in messages: "-" is standard input.
std::string inputName(const std::string& name)
{
    return name.empty() || name == "-" ? "стандартный ввод" : name;
}

// Why reading failed, from the system's error number (0 when it gave none).
std::string readErrorText(int error)
{
    return error ? timetablefile::systemErrorText(error) : "ошибка чтения";
}

// The help text spells out the error codes and the result keys by hand. A change to codeName or to
// ResultKeyNames has to be repeated here, or the help no longer matches what is written and
// accepted.
const char* const Description =
    "Pairs the flights of the Mexico City - Acapulco shuttle into crew rotations, as the\n"
    "window's Start button does, and prints the waiting-time matrix, the pairs and the total.\n"
    "\n"
    "Without --ma, --am or --file the built-in five-flight timetable is used. Otherwise the\n"
    "timetables come from --ma and --am, whitespace-separated departure hours, or from a\n"
    "timetable file the window saved (--file; '-' reads it from standard input), read exactly\n"
    "as the window reads its cells, with the decimal separator of the locale (LC_ALL or\n"
    "LC_NUMERIC; '.' under the C locale; on Windows the user's Windows setting) or of\n"
    "--decimal-point. Cells beyond the count are\n"
    "ignored; a missing cell is blank. --format csv prints the results as the window's Export\n"
    "results writes them.\n"
    "\n"
    "--jsonl reads one timetable per line as JSON, {\"ma\": [...], \"am\": [...], \"count\": n,\n"
    "\"id\": any}, from FILE or, without one or with '-', from standard input, and writes one\n"
    "JSON object per line: the --json result with its \"line\" number (and \"id\"), or an error\n"
    "object {\"code\": ..., \"error\": ..., \"line\": n}. A blank line gives nothing.\n"
    "\n"
    "--fields KEYS writes only the listed keys of each --json or --jsonl result, such as\n"
    "--fields bestTotal,pairs, and works out only what they need; \"line\", \"id\" and\n"
    "\"schemaVersion\" are always written, and error objects are whole. The keys: bestPairing,\n"
    "bestTotal, columns, crews, departuresAM, departuresMA, diagonal, firstColumn, flightCount,\n"
    "id, line, pairs, schemaVersion, smallestTotal, total, waitMatrix.\n"
    "\n"
    "--alternatives, --pin, --forbid, --pair-prices, --crews-per-base and --rest-sweep answer\n"
    "the planner's questions about pairings, each as one JSON object. A pair is named by its\n"
    "flights' columns as typed, such as am1-ma3. Pins and forbids a --file holds count for\n"
    "them; --what-if, --improve, --crews-per-base and --rest-sweep leave them out and warn\n"
    "(rules_ignored).\n"
    "\n"
    "Errors are told on standard error as 'mexico-cli: CODE: text', with CODE one of: not_json,\n"
    "not_object, unknown_key, bad_count, cell_blank, cell_not_a_number, cell_beyond_limit,\n"
    "no_first_rotation, line_too_long, nul_in_line, too_deep, file_not_found, file_unreadable,\n"
    "not_a_regular_file, is_a_folder, file_empty, bad_encoding, not_a_timetable_file,\n"
    "write_failed, out_of_memory, usage.\n"
    "\n"
    "Exit status: 0 results printed; 1 invalid timetable (with --jsonl: any line failed);\n"
    "2 usage error, a file that cannot be read, results that could not be written, or memory\n"
    "that ran out.";

// Goes in parentheses after every usage error, so it is kept free of line breaks and the error
// stays on one line.
constexpr const char* Usage =
    "usage: mexico-cli [--ma CELLS --am CELLS | --file FILE] [--count N] [--format text|json|csv] "
    "[--decimal-point SEP] [-o FILE] [--fields KEYS] | --jsonl [FILE] [--fields KEYS]";

// Option lines as "--count N    Number of flights..." with nothing between the option and its
// description: no "Excludes:" lists and no repeated choices.
class HelpLayout : public CLI::Formatter {
public:
    HelpLayout() { column_width(26); }
    // Returns the value's type name alone, such as " N" for --count. Flags have no type name and
    // get an empty text, without a stray space.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->get_type_name().empty() ? std::string() : " " + option->get_type_name();
    }
};

// Writes into a NewFile, so that -o FILE appears whole or not at all.
class NewFileBuffer : public std::streambuf {
public:
    // The put area covers the whole buffer, so characters collect in memory and reach the file
    // when the buffer fills or the stream is flushed.
    explicit NewFileBuffer(timetablefile::NewFile& file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }
    // The result of this last sync cannot be returned. Command::run flushes the stream before the
    // buffer is destroyed, so by then there is normally nothing pending.
    ~NewFileBuffer() override { sync(); }

protected:
    // Called when the put area is full. sync empties it and resets the pointers, which is what
    // makes room for c; if the write fails, c is not stored and the stream goes bad.
    int overflow(int c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            // The pointer moves by hand because the character was stored through pptr directly;
            // without this step the next character would overwrite it.
            pbump(1);
        }
        // Success must differ from eof even when c itself is eof, which asks for a flush with no
        // character to add.
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        // The pending range is taken before setp, which moves pbase and pptr back to the start and
        // would make it empty.
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        // Resetting the pointers leaves the bytes in place, so the view stays valid for the write
        // below. After a failed write those bytes are given up, not sent again with the next ones.
        setp(buffer_, buffer_ + sizeof buffer_);
        // write gives back a fault, if any, so a false value means success. The -1 makes the
        // stream set its bad bit, and an empty buffer succeeds without touching the file.
        return pending.empty() || !file_.write(pending) ? 0 : -1;
    }

private:
    // Borrowed, not owned: the file must outlive this buffer, whose destructor may still write to
    // it.
    timetablefile::NewFile& file_;
    char buffer_[1 << 16];
};

// What one command line asks for, as parsed.
struct Request {
    std::string ma;
    std::string am;
    // Numbers are kept as text so that decimalArgument judges them, not the option library's own
    // conversion, and so that an empty argument can get its own message.
    std::string count;
    std::string timetableFile;
    std::string format = "text";
    std::string decimalPoint;
    std::string outputFile;
    // Both "-" and an empty name mean standard input in runBatch.
    std::string batchFile = "-";
    std::string jobs;
    std::string fields;
    bool whatIf = false;
    // The default is text like a given value and passes through the same numberOption check.
    std::string range = "60";
    std::string step = "5";
    bool improve = false;
    std::string window = "30";
    std::string locks;
    std::vector<std::string> alternatives; // the count given, or none for the default
    std::vector<std::string> pins;
    std::vector<std::string> forbids;
    bool pairPrices = false;
    bool crewsPerBase = false;
    bool restSweep = false;
};

// The most workers --jobs may ask for.
constexpr int MaxJobs = 64;

// Carries one command line from its arguments to its exit status and is meant for a single run,
// since parsed options stay in its members. It borrows the input and error streams, which must
// outlive it. The output stream is passed from method to method instead, because -o replaces it
// with a file.
class Command {
public:
    // The separator given here is the caller's default; --decimal-point replaces it during run,
    // before any cell is read.
    Command(const std::string& separator, std::istream& in, std::ostream& err, bool flushEachLine, bool inputHoldsData)
        : separator_(separator), in_(in), err_(err), flushEachLine_(flushEachLine), inputHoldsData_(inputHoldsData)
    {
    }

    int run(const std::vector<std::string>& arguments, std::ostream& out);

private:
    // Prints and returns the status together, so callers can write "return error(...)" and the
    // message cannot be separated from its exit status.
    int error(cli::ErrorCode code, const std::string& text)
    {
        err_ << "mexico-cli: " << cli::codeName(code) << ": " << text << '\n';
        // A refused timetable is 1; what keeps the run from happening at all is 2.
        const bool refused = code == cli::ErrorCode::CellBlank || code == cli::ErrorCode::CellNotANumber ||
                             code == cli::ErrorCode::CellBeyondLimit || code == cli::ErrorCode::NoFirstRotation;
        return refused ? 1 : 2;
    }
    int usageError(const std::string& why) { return error(cli::ErrorCode::Usage, why + " (" + Usage + "; see --help)"); }
    // Reads the number argument of `option` into `value` when it lies in low..high; otherwise says
    // what is wrong as a usage error and returns its status.
    std::optional<int> numberOption(const std::string& option, const std::string& text, int low, int high,
                                    const std::string& what, int& value);
    int fileError(const timetablefile::FileError& fault, const std::string& name)
    {
        return error(cli::codeOf(fault), timetablefile::describe(fault, name));
    }
    int runBatch(std::ostream& out);
    int runOne(std::ostream& out);
    // The run's departures for the planner, with a warning when they are not in departure order.
    planner::Departures plannerDepartures(const RunSummary& run);
    int runPlanner(const RunSummary& run, bool rulesIgnored, std::ostream& out);
    // Whether the file gave pins or forbids that the question asked does not honour; if so, says
    // so in one warning naming the rows.
    bool rulesIgnored(const TypedTimetable& fileRules);
    int runChoices(const RunSummary& run, const TypedTimetable& fileRules, std::ostream& out);
    bool choicesAsked() const;

    std::string separator_;
    std::istream& in_;
    std::ostream& err_;
    bool flushEachLine_;
    // Serves just the warning that waiting input was ignored in favour of the built-in timetable;
    // it does not choose where the cells come from.
    bool inputHoldsData_;
    Request request_;
    // Set when either --ma or --am is given. run refuses one without the other, so later steps may
    // take this to mean both.
    bool ownCells_ = false;
    bool countGiven_ = false;
    bool fileGiven_ = false;
    bool alternativesGiven_ = false;
    int alternativesCount_ = 10;
    // Holds the parsed --count and means nothing while countGiven_ is false.
    int count_ = 0;
    int range_ = 60;
    int step_ = 5;
    int window_ = 30;
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum then
    // leaves one worker.
    int jobs_ = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    cli::ResultFields fields_; // the keys a result is written with
};

// An empty optional means success here. A filled one is the exit status of an error already
// printed, and value is then left as it was.
std::optional<int> Command::numberOption(const std::string& option, const std::string& text, int low, int high,
                                         const std::string& what, int& value)
{
    if (text.empty())
        return usageError(option + " is empty: give " + what + ", " + std::to_string(low) + ".." + std::to_string(high));
    // decimalArgument clamps huge numbers at a thousand million, above the limits used here, so an
    // overlong argument is refused as out of range and the cast below cannot lose digits.
    const std::optional<std::int64_t> number = decimalArgument(text);
    if (!number || *number < low || *number > high)
        return usageError(option + " must be " + what + " in decimal digits, " + std::to_string(low) + ".." +
                          std::to_string(high) + ", not \"" + text + "\"");
    value = static_cast<int>(*number);
    return std::nullopt;
}

bool Command::choicesAsked() const
{
    // alternativesGiven_ is copied from the parser in run, so this answer is complete only after
    // that assignment. The pins and forbids are recognised by their lists being non-empty.
    const Request& r = request_;
    return alternativesGiven_ || !r.pins.empty() || !r.forbids.empty() || r.pairPrices || r.crewsPerBase || r.restSweep;
}

// Works in a fixed order: declare the options and which may go together, parse, check values that
// depend on one another, then start the work. Nothing is read from an input and no output file is
// created until every check here has passed.
int Command::run(const std::vector<std::string>& arguments, std::ostream& out)
{
    CLI::App app(Description, "mexico-cli");
    app.formatter(std::make_shared<HelpLayout>());
    app.allow_windows_style_options(false); // on Windows too "/data/t.csv" is a path, not an option
    // The options are bound to these fields by reference, and parsing writes into them. The option
    // pointers are kept so that count() can later tell an option given with an empty value from
    // one not given.
    Request& r = request_;
    bool json = false;
    auto* maOption = app.add_option("--ma", r.ma, "Mexico City -> Acapulco departures, in hours.")->type_name("CELLS");
    auto* amOption = app.add_option("--am", r.am, "Acapulco -> Mexico City departures, in hours.")->type_name("CELLS");
    auto* countOption = app.add_option("--count", r.count,
                                       "Number of flights per direction, " + minFlightsText() + ".." + maxFlightsText() +
                                           " (default: the number of --ma cells).")
                            ->type_name("N");
    auto* fileOption =
        app.add_option("--file", r.timetableFile, "Read both timetables and the count from a timetable file ('-': standard input).")
            ->type_name("FILE");
    auto* formatOption = app.add_option("--format", r.format, "Print the results as text (default), json or csv.")
                             ->type_name("text|json|csv");
    auto* jsonOption = app.add_flag("--json", json, "The same as --format json.");
    auto* separatorOption =
        app.add_option("--decimal-point", r.decimalPoint,
                       "Read cells and write hours with this decimal separator, '.' or ',', whatever the locale.")
            ->type_name("SEP");
    auto* outputOption =
        app.add_option("-o,--output", r.outputFile, "Write the results to FILE, whole or not at all, instead of standard output (a device or a pipe is written in place).")
            ->type_name("FILE");
    auto* whatIfOption = app.add_flag("--what-if", r.whatIf,
                                      "Print the total if one departure moved: every flight, every shift k*step within "
                                      "+-range, each flight's stable range and the best single move.");
    auto* rangeOption = app.add_option("--range", r.range, "How far --what-if moves a departure, 1..720 minutes (default 60).")
                            ->type_name("R");
    auto* stepOption =
        app.add_option("--step", r.step, "The step of --what-if and --improve, 1..range or 1..window minutes (default 5).")
            ->type_name("S");
    auto* improveOption = app.add_flag("--improve", r.improve,
                                       "Print the best timetable within reach: each departure moved by k*step within "
                                       "+-window, unless locked.");
    auto* windowOption =
        app.add_option("--window", r.window, "How far --improve may move a departure, 1..720 minutes (default 30).")
            ->type_name("W");
    auto* lockOption = app.add_option("--lock", r.locks, "Flights --improve leaves where they are, such as ma1,am3.")
                           ->type_name("FLIGHTS");
    auto* alternativesOption =
        app.add_option("--alternatives", r.alternatives,
                       "Print the K best pairings (1..1000, default 10) by total, ties in Start's order, and how many "
                       "share the smallest total.")
            ->type_name("[K]")
            ->expected(0, 1)
            ->default_str("10"); // what a bare --alternatives gives, told apart from an empty K
    auto* pinOption = app.add_option("--pin", r.pins,
                                     "A pair every pairing must keep, such as am1-ma3; repeatable. Alone, print the best "
                                     "pairing that keeps the pins and avoids the forbids, and its extra total.")
                          ->type_name("PAIR");
    auto* forbidOption =
        app.add_option("--forbid", r.forbids, "A pair no pairing may hold, such as am2-ma2; repeatable.")->type_name("PAIR");
    auto* pricesOption = app.add_flag("--pair-prices", r.pairPrices,
                                      "Print, for every pair, the extra total of the best pairing that holds it (null: none).");
    auto* crewsOption = app.add_flag("--crews-per-base", r.crewsPerBase,
                                     "Print the smallest total with exactly k crews based in Mexico City, k = 0..n.");
    auto* restOption = app.add_flag("--rest-sweep", r.restSweep,
                                    "Print the planner's total for every minimum layover 1..720 where it changes.");
    app.set_version_flag("--version", MEXICO_VERSION, "Print the version and exit.");
    // Each occurrence takes exactly one value, so a vector option does not swallow the words after
    // it, and TakeAll gathers the repeats: "--pin am1-ma3 --pin am2-ma1" leaves two entries.
    for (CLI::Option* option : {pinOption, forbidOption})
        option->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    const std::vector<CLI::Option*> questions = {whatIfOption, improveOption, alternativesOption, pricesOption, crewsOption, restOption};
    // Each pair is declared once, since the library records an exclusion on both options. Six
    // questions give fifteen pairs, and at most one question can pass the parse.
    for (std::size_t i = 0; i < questions.size(); ++i)
        for (std::size_t j = i + 1; j < questions.size(); ++j)
            questions[i]->excludes(questions[j]);
    // Pins and forbids remain allowed with --alternatives and --pair-prices, and on their own,
    // because those are the answers computed under the rules.
    for (CLI::Option* option : {pinOption, forbidOption})
        option->excludes(whatIfOption)->excludes(improveOption)->excludes(crewsOption)->excludes(restOption);
    // --step is missing from these dependencies because it serves two options; needs would demand
    // every option named, so that case is checked by hand after parsing.
    rangeOption->needs(whatIfOption);
    windowOption->needs(improveOption);
    lockOption->needs(improveOption);
    fileOption->excludes(maOption)->excludes(amOption);
    jsonOption->excludes(formatOption);
    auto* batchOption = app.add_option("--jsonl", r.batchFile, "Run one timetable per JSON line of FILE (default: standard input).")
                            ->type_name("[FILE]")
                            ->expected(0, 1);
    // A batch line carries its own cells, count and id, so options that describe a single run are
    // refused with it. --decimal-point, -o and --fields still apply.
    batchOption->excludes(maOption)->excludes(amOption)->excludes(countOption)->excludes(jsonOption);
    batchOption->excludes(fileOption)->excludes(formatOption);
    for (CLI::Option* option : questions)
        batchOption->excludes(option);
    batchOption->excludes(pinOption)->excludes(forbidOption);
    auto* jobsOption = app.add_option("--jobs", r.jobs,
                                      "With --jsonl: answer lines on N worker threads at once (1.." + std::to_string(MaxJobs) +
                                          ", default: one per core), beside the one that reads and writes. An "
                                          "input that may pause (a pipe, a terminal) is answered line by line, on one.")
                           ->type_name("N");
    jobsOption->needs(batchOption);
    auto* fieldsOption =
        app.add_option("--fields", r.fields,
                       "With --json or --jsonl: write only these keys of each result, comma-separated, such as "
                       "bestTotal,pairs (\"line\", \"id\" and \"schemaVersion\" always).")
            ->type_name("KEYS");

    // The parser skips the first entry as the program's name, so arguments must begin with one.
    // The pointers borrow from the strings in arguments, which stay unchanged while parsing.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // The help and version exceptions derive from ParseError, so their handlers have to come
    // first; otherwise asking for help would end as a usage error with status 2.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "mexico-cli " << MEXICO_VERSION << '\n';
        return 0;
    } catch (const CLI::ParseError& parseError) {
        return usageError(parseError.what());
    }
    // The two options exclude each other, so this cannot overwrite a format the user typed. From
    // here on r.format alone is consulted.
    if (json)
        r.format = "json";
    if (r.format != "text" && r.format != "json" && r.format != "csv")
        return usageError("--format must be text, json or csv, not \"" + r.format + "\"");
    // Testing count() instead of the text means that an empty separator is refused and not
    // mistaken for a missing option.
    if (separatorOption->count() > 0) {
        if (r.decimalPoint != "." && r.decimalPoint != ",")
            return usageError("--decimal-point must be '.' or ',', not \"" + r.decimalPoint + "\"");
        separator_ = r.decimalPoint;
    }
    // Counting occurrences makes --ma "" count as given: it holds zero cells, and without --count
    // runOne refuses that number.
    ownCells_ = maOption->count() > 0 || amOption->count() > 0;
    if (ownCells_ && (maOption->count() == 0 || amOption->count() == 0))
        return usageError(maOption->count() == 0 ? "--ma is missing: give the Mexico City -> Acapulco departures too"
                                                 : "--am is missing: give the Acapulco -> Mexico City departures too");
    // The range has to be settled before the step, because it is the step's upper bound: with
    // --range 20, a --step of 30 is refused as outside 1..20.
    if (r.whatIf)
        if (const auto refused = numberOption("--range", r.range, 1, 720, "a number of minutes", range_))
            return *refused;
    if (r.improve)
        if (const auto refused = numberOption("--window", r.window, 1, 720, "a number of minutes", window_))
            return *refused;
    if (stepOption->count() > 0 && !r.whatIf && !r.improve)
        return usageError("--step goes with --what-if or --improve");
    // The two questions exclude each other, so the bound is the range for --what-if and the window
    // for --improve.
    if (r.whatIf || r.improve)
        if (const auto refused = numberOption("--step", r.step, 1, r.whatIf ? range_ : window_, "a number of minutes", step_))
            return *refused;
    countGiven_ = countOption->count() > 0;
    if (countGiven_) {
        if (r.count.empty())
            return usageError("--count is empty: give a number of flights, " + minFlightsText() + ".." + maxFlightsText());
        const std::optional<std::int64_t> count = decimalArgument(r.count);
        if (!count)
            return usageError(countRange() + "\"" + r.count + "\"");
        // Just the form of the number is checked here; whether it lies within the allowed flights
        // is decided in runOne. The clamped value fits an int.
        count_ = static_cast<int>(*count);
    }
    fileGiven_ = fileOption->count() > 0;
    alternativesGiven_ = alternativesOption->count() > 0;
    // The vector holds at most one entry, and the member's default stands when it is empty.
    if (alternativesGiven_ && !r.alternatives.empty())
        if (const auto refused = numberOption("--alternatives", r.alternatives.front(), 1, planner::MaxAlternatives,
                                              "a count of pairings", alternativesCount_))
            return *refused;
    if (jobsOption->count() > 0)
        if (const auto refused = numberOption("--jobs", r.jobs, 1, MaxJobs, "a number of workers", jobs_))
            return *refused;
    if (fieldsOption->count() > 0) {
        // Depends on alternativesGiven_, assigned a few steps above; moved before that, this check
        // would let --alternatives through.
        if (r.whatIf || r.improve || choicesAsked())
            return usageError("--fields chooses the keys of the Start result (--json, --jsonl), not of a planner question");
        if (r.format != "json" && batchOption->count() == 0)
            return usageError("--fields goes with --json or --jsonl");
        auto parsed = cli::ResultFields::parse(r.fields);
        if (const auto* refused = std::get_if<std::string>(&parsed))
            return usageError(*refused);
        fields_ = std::get<cli::ResultFields>(parsed);
    }
    // This overrides a --format of text or csv as well, and must come before the work starts:
    // runOne writes a refusal as an object by this value, and the -o path below keeps it by the
    // same value.
    if (choicesAsked())
        r.format = "json"; // the answers are JSON, and so is a refusal

    if (outputOption->count() == 0)
        return batchOption->count() > 0 ? runBatch(out) : runOne(out);

    // The results go to a new file that replaces FILE only once they are whole.
    auto created = timetablefile::NewFile::create(timetablefile::utf8Path(r.outputFile));
    if (const auto* fault = std::get_if<timetablefile::FileError>(&created))
        return error(cli::ErrorCode::WriteFailed, "не удалось записать «" + r.outputFile + "»: " + fault->what);
    timetablefile::NewFile& file = std::get<timetablefile::NewFile>(created);
    // The inner block ends the buffer's life before the commit, so that no characters are still
    // held in memory when the file takes its final place. Within it the stream is declared after
    // the buffer and so is destroyed first.
    int status = 0;
    {
        NewFileBuffer buffer(file);
        std::ostream toFile(&buffer);
        status = batchOption->count() > 0 ? runBatch(toFile) : runOne(toFile);
        toFile.flush();
    }
    // Status 2 leaves without a commit, so a failed run does not replace an existing file.
    if (status == 2)
        return status;
    // A refused timetable writes no text or CSV: the old file stays as it was. (JSON carries
    // the error object, and a batch its error lines.)
    if (status == 1 && batchOption->count() == 0 && r.format != "json")
        return status;
    // A batch with refused lines still gets here and keeps its status 1: the file is put in place
    // and the caller learns that some line failed.
    if (const auto fault = file.commit())
        return error(cli::ErrorCode::WriteFailed, "не удалось записать «" + r.outputFile + "»: " + fault->what);
    return status;
}

int Command::runBatch(std::ostream& out)
{
    const std::string& name = request_.batchFile;
    // Lines are answered in chunks on several cores only from an input that never pauses: a
    // file, or text already in memory. A pipe or a terminal is answered line by line.
    const auto options = [&](bool mayPause) { return cli::BatchOptions{flushEachLine_, mayPause ? 1 : jobs_, fields_}; };
    // The answers given before the input failed stay; nothing after them is read.
    const auto ended = [&](const cli::BatchOutcome& outcome) {
        if (outcome.unreadable)
            return error(cli::ErrorCode::FileUnreadable,
                         "Не удаётся прочитать «" + inputName(name) + "», строка " +
                             std::to_string(outcome.linesRead + 1) + ": " + readErrorText(outcome.readError));
        return outcome.anyFailed ? 1 : 0;
    };
    if (name.empty() || name == "-") {
        struct stat input {};
        // Descriptor 0 says something about the input only when in_ is std::cin; another stream is
        // taken as text in memory. "< file" is a regular file and does not pause, while a failing
        // fstat is treated as a possible pause.
        const bool mayPause = &in_ == &std::cin && !(fstat(0, &input) == 0 && S_ISREG(input.st_mode));
        return ended(cli::runBatch(in_, out, separator_, options(mayPause)));
    }
    // A stream, so a named pipe may feed it; only a fault of the file system stops it here.
    const std::filesystem::path path = timetablefile::utf8Path(name);
    std::ifstream file(path, std::ios::binary);
    // Some platforms let a folder be opened as a stream and fail on the first read, so an open
    // stream is not enough proof of a readable file.
    if (!file || std::filesystem::is_directory(path)) {
        // A folder is reported as such whether or not the open succeeded. Otherwise the error
        // number chooses the kind: ENOENT becomes NotFound, and others, such as a denied
        // permission, become Unreadable.
        const int fault = std::filesystem::is_directory(path) ? EISDIR : errno;
        using timetablefile::FileError;
        const FileError::Kind kind = fault == EISDIR ? FileError::Folder : fault == ENOENT ? FileError::NotFound : FileError::Unreadable;
        return fileError({0, fault == ENOENT ? "файл не найден" : timetablefile::systemErrorText(fault), kind}, name);
    }
    // A named pipe opens like a file but is not a regular one, so it is answered by one worker.
    return ended(cli::runBatch(file, out, separator_, options(!std::filesystem::is_regular_file(path))));
}

// Decides the count, fills the window from one source, performs Start and writes the result in the
// chosen format. Planner questions branch off only after Start has accepted the cells, so they
// work on departures already read as valid minutes.
int Command::runOne(std::ostream& out)
{
    const Request& r = request_;
    // The count: --count, else the number of --ma cells, else the file's or the default one.
    TypedTimetable typed = TypedTimetable::blank();
    // Without --ma and --am both texts are empty and the rows stay blank, so no condition is
    // needed here.
    const int maCells = splitCells(r.ma, typed.ma);
    splitCells(r.am, typed.am);
    // Stays empty when neither --count nor own cells were given; the count of the file or of the
    // built-in timetable then stands.
    std::optional<int> runCount;
    if (countGiven_)
        runCount = count_;
    else if (ownCells_)
        runCount = maCells;
    // Checked before any file or standard input is read, so a bad count is refused without
    // consuming input.
    if (runCount && (*runCount < MinFlights || *runCount > MaxFlights)) {
        // "1,2" where the decimal separator is "." is one cell that was meant as two.
        const bool commas = separator_ == "." && (r.ma + r.am).find(',') != std::string::npos;
        // For example, --ma "8,12" under '.' is one cell, which gives a count of 1; the message
        // then adds the hint about spaces.
        return usageError(countRange() + std::to_string(*runCount) +
                          (commas ? "; cells are separated by spaces, and the decimal separator here is '.'" : ""));
    }

    MemoryWindow window;
    labelGrids(window.GridMA, window.GridAM, window.GridRez);
    TypedTimetable fileRules; // the file's pinned and forbidden pairs, if a file was read
    if (fileGiven_) {
        // A file that cannot be opened is not a usage error: it is told like the window tells it.
        std::variant<std::string, timetablefile::FileError> bytes;
        if (r.timetableFile == "-") {
            // One byte more than the limit makes an input beyond it differ in length from one that
            // exactly fits.
            std::string read(timetablefile::MaxFileBytes + 1, '\0');
            errno = 0; // a stream error keeps the error number of the read that failed
            // A short input sets the end and fail bits, which is the normal case here. So gcount
            // gives the real length, and just the bad bit below is taken as a read error.
            in_.read(read.data(), static_cast<std::streamsize>(read.size()));
            read.resize(static_cast<std::size_t>(in_.gcount()));
            using timetablefile::FileError;
            if (in_.bad())
                return error(cli::ErrorCode::FileUnreadable,
                             "Не удаётся прочитать «" + inputName("-") + "»: " + readErrorText(errno));
            // Both arms are wrapped in the variant's type because a conditional needs one common
            // type. An empty input becomes a fault here and is reported together with those of
            // readFileBytes.
            bytes = read.empty() ? decltype(bytes)(FileError{0, "файл пуст", FileError::Empty}) : decltype(bytes)(std::move(read));
        } else {
            bytes = timetablefile::readFileBytes(timetablefile::utf8Path(r.timetableFile), timetablefile::MaxFileBytes);
        }
        if (const auto* fault = std::get_if<timetablefile::FileError>(&bytes))
            return fileError(*fault, r.timetableFile);
        const auto opened = timetablefile::readTimetable(std::get<std::string>(bytes), separator_);
        if (const auto* fault = std::get_if<timetablefile::FileError>(&opened))
            return fileError(*fault, r.timetableFile);
        // Kept whole beyond this branch, because the window receives the count and the cells while
        // the pinned and forbidden pairs are needed later.
        fileRules = std::get<TypedTimetable>(opened);
        enterTimetable(fileRules, window.EditKol, window.GridMA, window.GridAM);
    } else if (ownCells_) {
        enterTimetable(typed, window.EditKol, window.GridMA, window.GridAM);
    } else {
        if (inputHoldsData_)
            err_ << "mexico-cli: warning: standard input was not read; the built-in timetable was used "
                    "(give --file - or --jsonl to read it)\n";
        loadDefaultTimetable(window.EditKol, window.GridMA, window.GridAM, separator_);
    }
    // Must follow the loading above, which is given the same count field: a file of seven flights
    // with --count 4 is run with four.
    if (runCount)
        window.EditKol.setText(std::to_string(*runCount));

    RunState state;
    // Start is performed through the same entry point as the button, with the in-memory fields in
    // place of the real ones. The outcome is a bad count, a refused cell or a summary, and state
    // holds results for the last.
    RunControls controls = window.controls(separator_);
    const RunOutcome outcome = BtnStartClick(state, controls);
    // --count was checked above, so this covers a count that came in with the timetable, such as
    // one from a file.
    if (const auto* badCount = std::get_if<InvalidCount>(&outcome))
        return usageError(countRange() + badCount->text);
    const auto* summary = std::get_if<RunSummary>(&outcome);
    if (!summary) {
        // The message, and the cell and reason the window's status line gives.
        const auto& invalid = std::get<InvalidTimetable>(outcome);
        const TextGrid& grid = invalid.timetable == Direction::MexicoAcapulco ? window.GridMA : window.GridAM;
        const std::string reason = refusalText(invalid, grid.cell(invalid.col, 1), separator_);
        // With JSON the refusal is told twice: as an object on the output, for the script, and as
        // the usual line on the error stream. The empty Answering leaves out "line" and "id".
        if (r.format == "json") {
            std::string line;
            cli::appendErrorJson(line, cli::codeOf(invalid.reason), invalidTimetableMessage(), {}, &invalid);
            out << line << '\n';
        }
        return error(cli::codeOf(invalid.reason), invalidTimetableMessage() + ": " + reason);
    }
    // The warning about ignored rules is printed while the arguments are evaluated, so it precedes
    // the answer.
    if (r.whatIf || r.improve)
        return runPlanner(*summary, rulesIgnored(fileRules), out);
    if (choicesAsked())
        return runChoices(*summary, fileRules, out);
    if (r.format == "json") {
        std::string line;
        // Read back from the window so that file and built-in cells are covered too; the outer
        // variable of this name holds just --ma and --am. The views point into this copy, which
        // must live through the call.
        const TypedTimetable typed = typedTimetable(window.EditKol, window.GridMA, window.GridAM);
        cli::appendResultJson(line, state, *summary, viewOf(typed.ma), viewOf(typed.am), {}, fields_);
        out << line << '\n';
    } else if (r.format == "csv") {
        out << timetablefile::writeResults(state, *summary);
    } else {
        cli::printText(out, window, state.FlightCount);
        // The note appears only when some pairing has a smaller total than the one shown.
        if (summary->smallestTotal < state.BestTotal)
            out << smallestTotalNote(summary->smallestTotal) << '\n';
    }
    return 0;
}

// Prints as well as answers, so each command calls it once. Callers use it just for the four
// questions that leave rules out, which is why the last choice below can be --rest-sweep without a
// test.
bool Command::rulesIgnored(const TypedTimetable& fileRules)
{
    const Request& r = request_;
    const bool pinned = !fileRules.pinnedPairs.empty();
    const bool forbidden = !fileRules.forbiddenPairs.empty();
    if (!pinned && !forbidden)
        return false;
    const char* question = r.whatIf ? "--what-if" : r.improve ? "--improve" : r.crewsPerBase ? "--crews-per-base" : "--rest-sweep";
    const std::string rows = pinned && forbidden ? "rows «" + std::string(timetablefile::PinnedPairsLabel) + "» and «" +
                                                       std::string(timetablefile::ForbiddenPairsLabel) + "»"
                                                 : "row «" + std::string(pinned ? timetablefile::PinnedPairsLabel
                                                                                : timetablefile::ForbiddenPairsLabel) + "»";
    err_ << "mexico-cli: rules_ignored: " << question << " does not honour pinned or forbidden pairs; the file's " << rows
         << " left out of its answer\n";
    return true;
}

planner::Departures Command::plannerDepartures(const RunSummary& run)
{
    planner::Departures departures;
    // Takes the minutes Start has already worked out, so the cells are not parsed a second time
    // and both answers rest on the same departures.
    departures.count = run.timetable.FlightCount;
    departures.ma = run.timetable.DeparturesMA;
    departures.am = run.timetable.DeparturesAM;
    // This warns without sorting: the departures are returned in the order typed.
    if (!planner::inDepartureOrder(departures))
        err_ << "mexico-cli: warning: the timetable is not in departure order; the planner works on it sorted\n";
    return departures;
}

int Command::runPlanner(const RunSummary& run, bool rulesIgnored, std::ostream& out)
{
    const Request& r = request_;
    const planner::Departures departures = plannerDepartures(run);
    const int n = departures.count;
    if (r.whatIf) {
        cli::printWhatIf(out, planner::whatIf(departures, range_, step_), n, rulesIgnored, r.format);
        return 0;
    }
    // One flag per flight, the Mexico City departures at 0..n-1 and the Acapulco ones at n..2n-1.
    std::vector<bool> locked(static_cast<std::size_t>(2 * n), false);
    std::istringstream names(r.locks);
    // Empty names are passed over, so "ma1,,am3" locks two flights. Spaces are not trimmed here.
    for (std::string name; std::getline(names, name, ',');) {
        if (name.empty())
            continue;
        const std::optional<planner::Flight> flight = planner::flightNamed(name, n);
        if (!flight)
            return usageError("--lock: no flight \"" + name + "\" in a timetable of " + std::to_string(n) +
                              " flights (ma1..ma" + std::to_string(n) + ", am1..am" + std::to_string(n) + ")");
        // With five flights, am3 has column 2 and sets flag 5 + 2 = 7, while ma3 sets flag 2.
        locked[static_cast<std::size_t>((flight->direction == Direction::MexicoAcapulco ? 0 : n) + flight->column)] = true;
    }
    const planner::Improvement found = planner::improve(departures, window_, step_, locked);
    // What Start shows for the new timetable in departure order: the first-row shortcut may
    // show more than the planner's total, and the text says so.
    const TypedTimetable typed = planner::writtenInDepartureOrder(found.timetable, TypedTimetable::blank(), separator_);
    RunState state;
    // Runs Start's calculation on the improved timetable in a state of its own. The cells were
    // written with separator_ and have to be read with the same one.
    const RunOutcome shown = computeRun(state, n, typed.ma, typed.am, separator_);
    // If the new timetable were refused, the refusal message would take the place of the total.
    std::string startTotal = std::holds_alternative<RunSummary>(shown) ? totalLine(state.BestTotal) : invalidTimetableMessage();
    // found.after is tested before it is dereferenced, since there may be no total. The added
    // explanation is limited to the text format.
    if (std::holds_alternative<RunSummary>(shown) && found.after && state.BestTotal != *found.after && r.format == "text")
        startTotal += " (больше найденного: Start берёт диагональ по правилу первой строки)";
    cli::printImprovement(out, found, n, startTotal, separator_, rulesIgnored, r.format);
    return 0;
}

int Command::runChoices(const RunSummary& run, const TypedTimetable& fileRules, std::ostream& out)
{
    const Request& r = request_;
    const planner::Departures departures = plannerDepartures(run);
    const int n = departures.count;
    // These two questions take no rules, so they return before any pairs are gathered.
    if (r.crewsPerBase) {
        cli::printCrewsPerBase(out, planner::crewsPerBase(departures), rulesIgnored(fileRules));
        return 0;
    }
    if (r.restSweep) {
        cli::printRestSweep(out, planner::restSweep(departures), rulesIgnored(fileRules));
        return 0;
    }

    // The file's pins and forbids, then the command line's.
    const planner::TypedRules fromFile = planner::typedRules(fileRules, n);
    // A pair beyond the count can come from running a larger file with a smaller --count, so it is
    // warned about and dropped. The same mistake on the command line is a usage error below.
    for (const std::string& name : fromFile.outside)
        err_ << "mexico-cli: warning: the file's pair " << name << " names a flight beyond the " << n
             << " flights; it is left out\n";
    planner::PairRules rules = fromFile.rules;
    // Each tuple joins an option's texts, its name for messages and the list to extend. The lists
    // are held by pointer, so the pairs land in rules itself and one loop serves both options.
    for (const auto& [given, option, into] : {std::tuple{&r.pins, "--pin", &rules.pinned},
                                              std::tuple{&r.forbids, "--forbid", &rules.forbidden}}) {
        for (const std::string& list : *given) {
            // One argument may hold several pairs: "--pin am1-ma3,am2-ma1" pins the same two as
            // two separate options.
            std::istringstream names(list);
            for (std::string name; std::getline(names, name, ',');) {
                if (name.empty())
                    continue;
                const std::optional<planner::Pair> pair = planner::pairNamed(name, n);
                if (!pair)
                    return usageError(std::string(option) + ": no pair \"" + name + "\" in a timetable of " +
                                      std::to_string(n) + " flights (am1..am" + std::to_string(n) + " with ma1..ma" +
                                      std::to_string(n) + ", such as am1-ma" + std::to_string(n) + ")");
                // Pairs are appended without comparing them with those already there;
                // contradictions come back from the planner as a RuleConflict.
                into->push_back(*pair);
            }
        }
    }

    if (alternativesGiven_) {
        const auto found = planner::alternatives(departures, rules, alternativesCount_);
        // Contradictory rules are treated as a mistake in the request: status 2 and no answer on
        // the output.
        if (const auto* conflict = std::get_if<planner::RuleConflict>(&found))
            return usageError(cli::conflictText(*conflict));
        cli::printAlternatives(out, std::get<planner::Alternatives>(found), n);
        return 0;
    }
    if (r.pairPrices) {
        const auto prices = planner::pairPrices(departures, rules);
        if (const auto* conflict = std::get_if<planner::RuleConflict>(&prices))
            return usageError(cli::conflictText(*conflict));
        cli::printPairPrices(out, std::get<planner::PairPrices>(prices), n);
        return 0;
    }
    // Reached when pins or forbids were given on the command line without another question, since
    // the other four have returned by now.
    const auto found = planner::ruledPairing(departures, rules);
    if (const auto* conflict = std::get_if<planner::RuleConflict>(&found))
        return usageError(cli::conflictText(*conflict));
    cli::printRuledPairing(out, std::get<planner::RuledPairing>(found), n);
    return 0;
}

} // namespace

// Returns the exit status and turns exhausted memory and failed output into status 2. Other
// exceptions pass through to the caller.
int runMexicoCli(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
                 std::ostream& out, std::ostream& err, bool flushEachLine, bool inputHoldsData)
{
    int status = 0;
    try {
        // The Command is a temporary, so its destructor has run by the end of this statement; an
        // exception unwinds an unfinished output file before the handlers print.
        status = Command(decimalSeparator, in, err, flushEachLine, inputHoldsData).run(arguments, out);
    } catch (const std::bad_alloc&) {
        err << OutOfMemoryMessage; // a literal: nothing more to allocate
        return 2;
    } catch (const std::system_error& fault) {
        // A thread that cannot start: no memory is left for its stack.
        if (fault.code() != std::errc::resource_unavailable_try_again)
            throw;
        err << OutOfMemoryMessage;
        return 2;
    }
    // Results that did not reach their reader are no success. A write that failed before this
    // flush left its errno; a batch stops at once after one.
    if (out) {
        // Cleared so that an older error number is not blamed on this flush. If the stream had
        // already failed, this is skipped and the number left by that failure is kept for the
        // message.
        errno = 0;
        out.flush();
    }
    // A failed output outranks the status of the work: even a run that ended with 0 or 1 returns
    // 2.
    if (!out) {
        const int error = errno;
        err << "mexico-cli: write_failed: не удалось записать результаты"
            << (error ? ": " + timetablefile::systemErrorText(error) : std::string()) << '\n';
        return 2;
    }
    return status;
}
