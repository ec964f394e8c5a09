#include "Batch.h"
#include "JsonOutput.h"
#include "PlainLineLexer.h"

#include "pairing/ResultDisplay.h"
#include "pairing/StartRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <istream>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace cli {

using namespace pairing;
using nlohmann::json;

namespace {

// Reads one timetable object as the parser meets it, straight into views of the cell texts,
// without building a JSON tree: a batch reads one per timetable, and the tree would cost more
// than the run. Stops at the first thing that is wrong and says what it is. An "id" is passed over here;
// the caller takes it from the line when there is one.
class TimetableReader : public nlohmann::json_sax<json> {
public:
    TimetableReader(BatchRunner::LineCells& cells, const std::string& separator, std::int64_t lineNumber)
        : cells_(cells), separator_(separator), lineNumber_(lineNumber)
    {
    }

    // Why the line cannot be run, or empty when it can, and the kind of fault.
    std::string why;
    ErrorCode code = ErrorCode::NotObject;
    bool hasId = false;
    // A cell written as a number too large for a double (1e400), which stopped the parser: its
    // text and where it ends in the line; empty when there was none.
    std::string overflowingCell;
    std::size_t overflowEnd = 0;
    static constexpr int NumberOverflow = 406; // the parser's error for it

    bool finish()
    {
        if (!why.empty())
            return false;
        if (!seenMA_)
            return fail(ErrorCode::NotObject, "no \"ma\" list");
        if (!seenAM_)
            return fail(ErrorCode::NotObject, "no \"am\" list");
        if (!count_ && given_[0] < MinFlights)
            return fail(ErrorCode::BadCount,
                        "without \"count\", \"ma\" must have " + minFlightsText() + " to " + maxFlightsText() + " cells");
        // Cells not given are blank; the count defaults to the number of Mexico City cells.
        std::fill(cells_.ma.begin() + given_[0], cells_.ma.end(), std::string_view(BlankCell));
        std::fill(cells_.am.begin() + given_[1], cells_.am.end(), std::string_view(BlankCell));
        return true;
    }

    int flightCount() const { return count_.value_or(given_[0]); }

    bool null() override { return value(nullptr); }
    bool boolean(bool) override { return value(nullptr); }
    bool number_integer(number_integer_t number) override { return integer(number); }
    bool number_unsigned(number_unsigned_t number) override
    {
        return integer(number > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(number));
    }
    bool number_float(number_float_t, const string_t& written) override
    {
        if (idValue() || depth_ != 2)
            return value(nullptr);
        std::string* text = keptCell(); // as written, with this locale's separator for the point
        if (!text)
            return tooManyCells();
        *text = written;
        if (const std::size_t point = text->find('.'); point != std::string::npos)
            text->replace(point, 1, separator_);
        return cell(*text);
    }
    // A string from the parser, whose text is gone after the call: a cell keeps a copy.
    bool string(string_t& text) override { return string(text, false); }
    // A string as it stands in the line, from the quick reader: a cell views it there.
    bool string(std::string_view text) { return string(text, true); }
    bool binary(binary_t&) override { return value(nullptr); }

    bool start_object(std::size_t) override
    {
        if (skipping_ > 0 || (depth_ == 1 && key_ == Key::Id)) {
            ++skipping_;
            return true;
        }
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return value(nullptr);
    }
    bool key(string_t& key) override { return this->key(std::string_view(key)); }
    bool key(std::string_view key)
    {
        if (skipping_ > 0)
            return true;
        const auto known = std::find(KeyNames.begin() + 1, KeyNames.end(), key);
        if (known != KeyNames.end()) {
            const auto named = static_cast<Key>(known - KeyNames.begin());
            if ((named == Key::MA && seenMA_) || (named == Key::AM && seenAM_) || (named == Key::Count && count_) ||
                (named == Key::Id && hasId))
                return fail(ErrorCode::NotObject, "\"" + std::string(key) + "\" is given twice");
            key_ = named;
            hasId = hasId || named == Key::Id;
            return true;
        }
        return fail(ErrorCode::UnknownKey,
                    "unknown key \"" + std::string(key) + "\" (expected \"ma\", \"am\", \"count\", \"id\")");
    }
    bool end_object() override
    {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (skipping_ > 0 || (depth_ == 1 && key_ == Key::Id)) {
            ++skipping_;
            return true;
        }
        if (depth_ == 1 && key_ != Key::Count) {
            depth_ = 2;
            (key_ == Key::MA ? seenMA_ : seenAM_) = true;
            return true;
        }
        return value(nullptr);
    }
    bool end_array() override
    {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        depth_ = 1;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override
    {
        // A number beyond a double's range where a cell belongs: the caller reads the line
        // again with it as a string, so that it is refused as the same text in quotes is.
        if (error.id == NumberOverflow && depth_ == 2 && !idValue()) {
            overflowingCell = token;
            overflowEnd = position;
        }
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the
        // bracketed code, with the line of the input rather than of the line alone.
        std::string what = error.what();
        what = what.substr(what.find(']') + 2);
        if (const std::size_t at = what.find("at line 1,"); at != std::string::npos)
            what.replace(at, 10, "at line " + std::to_string(lineNumber_) + ",");
        return fail(ErrorCode::NotJson, "not JSON: " + what);
    }

private:
    static std::string countRange()
    {
        return "\"count\" must be an integer from " + minFlightsText() + " to " + maxFlightsText();
    }

    bool fail(ErrorCode kind, std::string reason)
    {
        code = kind;
        why = std::move(reason);
        return false;
    }

    // Whether a plain value is (part of) the "id", which is passed over.
    bool idValue() const { return skipping_ > 0 || (depth_ == 1 && key_ == Key::Id); }

    bool integer(std::int64_t number)
    {
        if (idValue())
            return true;
        if (depth_ == 1 && key_ == Key::Count) {
            if (number < MinFlights || number > MaxFlights)
                return fail(ErrorCode::BadCount, countRange());
            count_ = static_cast<int>(number);
            return true;
        }
        if (depth_ != 2)
            return value(nullptr);
        std::string* text = keptCell();
        if (!text)
            return tooManyCells();
        *text = std::to_string(number);
        return cell(*text);
    }

    bool string(std::string_view text, bool standsInLine)
    {
        if (idValue())
            return true;
        if (depth_ != 2)
            return value(nullptr);
        // An empty cell, or one of spaces only, is a blank cell, like a missing one.
        if (text.find_first_not_of(' ') == std::string_view::npos)
            return cell(BlankCell);
        if (standsInLine)
            return cell(text);
        std::string* kept = keptCell();
        if (!kept)
            return tooManyCells();
        kept->assign(text);
        return cell(*kept);
    }

    // Anything that is not a cell, a list of cells or a count where one of those belongs.
    bool value(std::nullptr_t)
    {
        if (idValue())
            return true;
        if (depth_ == 0)
            return fail(ErrorCode::NotObject, "not a JSON object");
        if (depth_ == 2)
            return fail(ErrorCode::NotObject,
                        "cell " + keyName() + std::to_string(given() + 1) + " is neither a string nor a number");
        if (key_ == Key::Count)
            return fail(ErrorCode::BadCount, countRange());
        return fail(ErrorCode::NotObject, "\"" + keyName() + "\" is not a list");
    }

    // The next cell of the list being read: `text` must outlive the run of the line.
    bool cell(std::string_view text)
    {
        int& given = this->given();
        if (given == TimetableColumns)
            return tooManyCells();
        (key_ == Key::MA ? cells_.ma : cells_.am)[given++] = text;
        return true;
    }

    // Where the next cell's text is kept when it does not stand in the line; nothing when the
    // list is full.
    std::string* keptCell()
    {
        const int given = this->given();
        if (given == TimetableColumns)
            return nullptr;
        return &cells_.kept[static_cast<std::size_t>((key_ == Key::MA ? 0 : TimetableColumns) + given)];
    }

    bool tooManyCells()
    {
        return fail(ErrorCode::BadCount, "\"" + keyName() + "\" has more than " + maxFlightsText() + " cells");
    }

    // How many cells the list being read has given so far.
    int& given() { return given_[key_ == Key::MA ? 0 : 1]; }

    std::string keyName() const { return std::string(KeyNames[static_cast<std::size_t>(key_)]); }

    BatchRunner::LineCells& cells_;
    std::optional<int> count_;
    int given_[2] = {0, 0}; // of "ma" and of "am"
    const std::string& separator_;
    std::int64_t lineNumber_;
    int depth_ = 0;    // 0 outside the object, 1 in it, 2 in a list of cells
    int skipping_ = 0; // how deep within an "id" that is a list or an object
    // The key whose value is being read, kept by its place in KeyNames: a line has thirty cells,
    // and naming their list by its text would compare texts for each of them.
    enum class Key { None, MA, AM, Count, Id };
    static constexpr std::array<std::string_view, 5> KeyNames = {"", "ma", "am", "count", "id"};
    Key key_ = Key::None;
    bool seenMA_ = false;
    bool seenAM_ = false;
};

// Reads lines into a buffer of its own. istream::getline scans what is already read for the
// line break at once, where taking character by character costs a call each.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in), buffer_(MaxLineBytes + 1) {}

    enum Result {
        Line,       // a line was read
        End,        // the input ended
        Unreadable, // the input failed (readError() says why); nothing more is read
    };

    // Reads one line without its '\n' into `line`, which stays valid until the next read.
    // Keeps at most MaxLineBytes of it and sets `tooLong` when more was skipped. Blocks only
    // until that line has arrived. A read error is no line that is too long: reading it again
    // would fail again, without end.
    Result read(std::string_view& line, bool& tooLong)
    {
        tooLong = false;
        errno = 0; // a stream error keeps the error number of the read that failed
        in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        const auto taken = static_cast<std::size_t>(in_.gcount());
        if (in_.bad())
            return unreadable();
        if (in_.eof()) {
            line = {buffer_.data(), taken}; // the last line, without a line break
            return taken > 0 ? Line : End;
        }
        if (in_.fail()) { // MaxLineBytes taken and no line break yet
            in_.clear();
            in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            if (in_.bad())
                return unreadable();
            tooLong = true;
            line = {buffer_.data(), taken};
            return Line;
        }
        line = {buffer_.data(), taken - 1}; // without the line break taken with it
        return Line;
    }

    int readError() const { return readError_; }

private:
    Result unreadable()
    {
        readError_ = errno;
        return Unreadable;
    }

    std::istream& in_;
    std::vector<char> buffer_;
    int readError_ = 0;
};

// The text of the value of the "id" key, however its name is escaped ("\u0069d"), of `line`,
// which must be one JSON value; nothing when it is not an object or has no "id". Nothing of
// the line is copied or built: an id may be a megabyte. O(length).
std::optional<std::string_view> rawIdOf(std::string_view line)
{
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n' || line[i] == '\r'))
            ++i;
    };
    const auto skipString = [&] { // from the opening quote to past the closing one
        for (++i; line[i] != '"'; ++i)
            if (line[i] == '\\')
                ++i;
        ++i;
    };
    const auto skipValue = [&] {
        if (line[i] == '{' || line[i] == '[') {
            int depth = 0;
            do {
                if (line[i] == '"') {
                    skipString();
                    continue;
                }
                if (line[i] == '{' || line[i] == '[')
                    ++depth;
                else if (line[i] == '}' || line[i] == ']')
                    --depth;
                ++i;
            } while (depth > 0);
        } else if (line[i] == '"') {
            skipString();
        } else { // a number, true, false or null
            while (i < line.size() && std::string_view(",}] \t\r\n").find(line[i]) == std::string_view::npos)
                ++i;
        }
    };
    const auto isId = [](std::string_view key) {
        return key == "\"id\"" ||
               (key.find('\\') != std::string_view::npos && json::parse(key.begin(), key.end()) == "id");
    };
    skipSpaces();
    if (i == line.size() || line[i] != '{')
        return std::nullopt;
    ++i;
    skipSpaces();
    while (line[i] != '}') {
        const std::size_t keyStart = i;
        skipString();
        const std::string_view key = line.substr(keyStart, i - keyStart);
        skipSpaces();
        ++i; // the colon
        skipSpaces();
        const std::size_t valueStart = i;
        skipValue();
        if (isId(key))
            return line.substr(valueStart, i - valueStart);
        skipSpaces();
        if (line[i] == ',')
            ++i;
        skipSpaces();
    }
    return std::nullopt;
}

// Whether the line's lists and objects nest deeper than MaxLineDepth, counting brackets
// outside strings. Copying or destroying a JSON tree recurses once per level, so a line of
// 100,000 opening brackets would overflow the stack. O(length).
bool nestedTooDeep(std::string_view line)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxLineDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

BatchRunner::BatchRunner(std::string decimalSeparator, ResultFields fields)
    : decimalSeparator_(std::move(decimalSeparator)), fields_(fields)
{
}

bool BatchRunner::runLine(std::string_view line, std::int64_t lineNumber, std::string& out)
{
    // The JSON parser would take a NUL byte for the end of the line and ignore what follows.
    if (line.find('\0') != std::string_view::npos) {
        appendErrorJson(out, ErrorCode::NulInLine, "line holds a NUL byte", {lineNumber});
        return false;
    }
    // Most lines are plain and read quickly. A plain line read whole nests two levels at most;
    // any other is checked for depth first, as that fault is reported before any other, and a
    // line that is not plain is read again by the full parser.
    std::optional<TimetableReader> reading(std::in_place, cells_, decimalSeparator_, lineNumber);
    const PlainLine plain = lexPlainLine(line, *reading);
    if (plain != PlainLine::Read && nestedTooDeep(line)) {
        appendErrorJson(out, ErrorCode::TooDeep,
                        "lists and objects nested deeper than " + std::to_string(MaxLineDepth) + " levels", {lineNumber});
        return false;
    }
    std::string_view text = line; // what is read: the line, or it with overflowing cells quoted
    std::string quoted;
    bool read = plain == PlainLine::Read;
    if (plain == PlainLine::NotPlain) {
        // Each overflowing cell is quoted in turn; a line has at most that many cells.
        for (int cell = 0; cell <= 2 * TimetableColumns; ++cell) {
            reading.emplace(cells_, decimalSeparator_, lineNumber);
            read = json::sax_parse(text.begin(), text.end(), &*reading);
            const std::string& number = reading->overflowingCell;
            const std::size_t end = reading->overflowEnd;
            if (number.empty() || end < number.size() || text.substr(end - number.size(), number.size()) != number)
                break;
            std::string cellText = number; // with this locale's separator for the point, as numbers are read
            if (const std::size_t point = cellText.find('.'); point != std::string::npos)
                cellText.replace(point, 1, decimalSeparator_);
            quoted = std::string(text.substr(0, end - number.size())) + '"' + cellText + '"' + std::string(text.substr(end));
            text = quoted;
        }
    }
    TimetableReader& reader = *reading;
    read = read && reader.finish();
    // The id, as written, on results and errors alike; on a line the reader stopped early, only
    // when the whole line is one JSON value (an object followed by junk is no object with an id).
    Answering answering{lineNumber, std::nullopt};
    if (read ? reader.hasId
             : (text.find("\"id\"") != std::string_view::npos || text.find('\\') != std::string_view::npos) &&
                   json::accept(text.begin(), text.end()))
        answering.id = rawIdOf(text);
    if (!read) {
        appendErrorJson(out, reader.code, reader.why, answering);
        return false;
    }
    const RunOutcome outcome = computeRunOnViews(state_, reader.flightCount(), cells_.ma, cells_.am, decimalSeparator_,
                                                 fields_.has(ResultKey::SmallestTotal));
    if (const auto* summary = std::get_if<RunSummary>(&outcome)) {
        appendResultJson(out, state_, *summary, cells_.ma, cells_.am, answering, fields_);
        return true;
    }
    const auto& invalid = std::get<InvalidTimetable>(outcome);
    appendErrorJson(out, codeOf(invalid.reason), invalidTimetableMessage(), answering, &invalid);
    return false;
}

namespace {

// Appends one read line's object and its line break to `out`; returns whether it failed.
bool answerLine(BatchRunner& runner, std::string_view line, bool tooLong, std::int64_t number, std::string& out)
{
    if (tooLong) {
        appendErrorJson(out, ErrorCode::LineTooLong, "line longer than 1 MiB", {number});
        out += '\n';
        return true;
    }
    const std::size_t start = out.size();
    bool done = false;
    try {
        done = runner.runLine(line, number, out);
    } catch (const std::bad_alloc&) {
        out.resize(start);
        appendErrorJson(out, ErrorCode::OutOfMemory, "out of memory", {number});
    }
    out += '\n';
    return !done;
}

// Lines read together and answered by one worker, and their answers. A job's buffers serve
// later chunks again, so a batch allocates nothing once the first jobs are done.
struct Job {
    struct Line {
        std::size_t end; // where the line ends in `lines`
        std::int64_t number;
        bool tooLong;
    };
    std::string lines; // the lines' texts, one after another
    std::vector<Line> read;
    std::string answers; // their objects, in the chunk's order
    bool anyFailed = false;

    void answer(const std::string& decimalSeparator, ResultFields fields)
    {
        BatchRunner runner(decimalSeparator, fields);
        answers.clear();
        anyFailed = false;
        std::size_t begin = 0;
        for (const Line& line : read) {
            const std::string_view text(lines.data() + begin, line.end - begin);
            anyFailed = answerLine(runner, text, line.tooLong, line.number, answers) || anyFailed;
            begin = line.end;
        }
    }
};

// Answers chunks on a fixed set of worker threads, in the order they are given; the caller takes
// them back oldest first. The threads are all the batch starts: the caller reads and writes.
class Workers {
public:
    // Starts `count` threads; throws std::system_error when one cannot start (for want of
    // memory), having stopped those that did.
    Workers(int count, const std::string& decimalSeparator, ResultFields fields)
        : decimalSeparator_(decimalSeparator), fields_(fields)
    {
        try {
            for (int i = 0; i < count; ++i)
                threads_.emplace_back([this] { work(); });
        } catch (...) {
            stop();
            throw;
        }
    }
    // Chunks not yet taken by a worker are dropped; those being answered are finished first.
    ~Workers() { stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void give(Job job)
    {
        {
            const std::lock_guard lock(mutex_);
            slots_.push_back({std::move(job)});
        }
        toWork_.notify_one();
    }

    // The oldest chunk given, once answered; rethrows what answering it threw.
    Job takeOldest()
    {
        std::unique_lock lock(mutex_);
        toCaller_.wait(lock, [this] { return slots_.front().done; });
        Slot oldest = std::move(slots_.front());
        slots_.pop_front();
        lock.unlock();
        if (oldest.fault)
            std::rethrow_exception(oldest.fault);
        return std::move(oldest.job);
    }

    // Chunks given and not yet taken back.
    std::size_t held()
    {
        const std::lock_guard lock(mutex_);
        return slots_.size();
    }

private:
    struct Slot {
        Job job;
        bool taken = false; // by a worker
        bool done = false;
        std::exception_ptr fault = nullptr;
    };

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A deque keeps its elements in place as others come and go at its ends.
            const auto untaken = [this] {
                return std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.taken; });
            };
            toWork_.wait(lock, [&] { return stopping_ || untaken() != slots_.end(); });
            if (stopping_)
                return;
            Slot& slot = *untaken();
            slot.taken = true;
            lock.unlock();
            std::exception_ptr fault = nullptr;
            try {
                slot.job.answer(decimalSeparator_, fields_);
            } catch (...) {
                fault = std::current_exception();
            }
            lock.lock();
            slot.done = true;
            slot.fault = fault;
            toCaller_.notify_one();
        }
    }

    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        toWork_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    const std::string& decimalSeparator_;
    ResultFields fields_;
    std::mutex mutex_;
    std::condition_variable toWork_;
    std::condition_variable toCaller_;
    std::deque<Slot> slots_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Fills `job` with up to ChunkLines lines (or ChunkBytes of them) from `in`, blank lines
// skipped but counted in `number`; no lines at the end of the input.
constexpr std::size_t ChunkLines = 256;
// A chunk of lines a megabyte long holds one of them: with an answer as long (an "id" comes
// back whole), the chunks held stay within a few megabytes each.
constexpr std::size_t ChunkBytes = std::size_t{1} << 18;
// Chunks answered ahead of the one being written, beyond one per worker: while a write waits
// on the disk, the workers go on.
constexpr int QueuedChunks = 4;
// Returns false when the input could not be read on.
bool readChunk(LineReader& in, std::int64_t& number, Job& job)
{
    job.lines.clear();
    job.read.clear();
    std::string_view line;
    bool tooLong = false;
    while (job.read.size() < ChunkLines && job.lines.size() < ChunkBytes) {
        const LineReader::Result result = in.read(line, tooLong);
        if (result != LineReader::Line)
            return result == LineReader::End;
        const std::int64_t lineNumber = number++;
        if (!tooLong && isBlank(line))
            continue; // a blank line asks nothing; it still counts for the line numbers
        job.lines += line;
        job.read.push_back({job.lines.size(), lineNumber, tooLong});
    }
    return true;
}

} // namespace

BatchOutcome runBatch(std::istream& in, std::ostream& out, const std::string& decimalSeparator,
                      const BatchOptions& options)
{
    BatchOutcome outcome;
    std::int64_t number = 1;
    LineReader lines(in);
    const auto readFailed = [&] {
        outcome.unreadable = true;
        outcome.readError = lines.readError();
    };
    if (options.jobs <= 1) {
        // Line by line: each answer goes out as soon as its line is read, so a pausing input
        // (a pipe, a terminal) never holds an answer back.
        BatchRunner runner(decimalSeparator, options.fields);
        std::string_view line;
        bool tooLong = false;
        std::string object;
        for (;; ++number) {
            const LineReader::Result result = lines.read(line, tooLong);
            if (result != LineReader::Line) {
                if (result == LineReader::Unreadable)
                    readFailed();
                break;
            }
            if (!tooLong && isBlank(line))
                continue;
            object.clear();
            outcome.anyFailed = answerLine(runner, line, tooLong, number, object) || outcome.anyFailed;
            out << object;
            if (options.flushEachLine)
                out.flush();
            if (!out)
                break; // the results have nowhere to go; the caller reports it
        }
        out.flush();
        outcome.linesRead = number - 1;
        return outcome;
    }
    // Chunks of lines answered on `jobs` workers while this thread reads the next chunk and
    // writes the answers in the input's order. At most jobs + QueuedChunks + 1 chunks are held,
    // so memory stays flat.
    Workers workers(options.jobs, decimalSeparator, options.fields);
    std::vector<Job> spare; // written jobs, whose buffers the next chunks take
    const auto writeOldest = [&] {
        Job done = workers.takeOldest();
        outcome.anyFailed = outcome.anyFailed || done.anyFailed;
        out << done.answers;
        if (options.flushEachLine)
            out.flush();
        spare.push_back(std::move(done));
        return static_cast<bool>(out);
    };
    for (;;) {
        Job job;
        if (!spare.empty()) {
            job = std::move(spare.back());
            spare.pop_back();
        }
        if (!readChunk(lines, number, job))
            readFailed(); // the lines read before the fault are still answered
        if (job.read.empty())
            break;
        workers.give(std::move(job));
        if (outcome.unreadable)
            break;
        if (static_cast<int>(workers.held()) > options.jobs + QueuedChunks && !writeOldest())
            break; // the results have nowhere to go; the caller reports it
    }
    while (workers.held() > 0 && out)
        writeOldest();
    out.flush(); // after a failed write, the chunks still held are dropped
    outcome.linesRead = number - 1;
    return outcome;
}

} // namespace cli
