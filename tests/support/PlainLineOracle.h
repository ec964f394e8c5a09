#pragma once

// Holds the batch's quick reader of plain lines to its promise: wherever it answers, it makes
// the calls nlohmann's SAX parser makes, ends as the parser ends, and stops at the same call.
// For the tests and the batch's fuzz target.

#include "PlainLineLexer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

// Writes down every call a JSON reader makes, and refuses the call numbered `stopAt`.
struct CallRecorder : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::string> calls;
    std::size_t stopAt = SIZE_MAX;

    bool note(std::string call)
    {
        calls.push_back(std::move(call));
        return calls.size() - 1 != stopAt;
    }
    bool null() override { return note("null"); }
    bool boolean(bool value) override { return note(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return note("int " + std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return note("unsigned " + std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return note("float " + text); }
    bool string(string_t& text) override { return note("string " + text); }
    bool string(std::string_view text) { return note("string " + std::string(text)); }
    bool binary(binary_t&) override { return note("binary"); }
    bool start_object(std::size_t) override { return note("{"); }
    bool key(string_t& text) override { return note("key " + text); }
    bool key(std::string_view text) { return note("key " + std::string(text)); }
    bool end_object() override { return note("}"); }
    bool start_array(std::size_t) override { return note("["); }
    bool end_array() override { return note("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        calls.push_back("error");
        return false;
    }
};

struct PlainLineVerdict {
    bool readQuickly = false;  // the quick reader took the line
    std::string disagreement;  // empty when it kept its promise
};

// Reads `line` with both readers, and again stopping at each call in turn. O(calls x length).
inline PlainLineVerdict comparePlainLineReading(std::string_view line)
{
    const auto joined = [](const std::vector<std::string>& calls) {
        std::string text;
        for (const std::string& call : calls)
            text += call + "; ";
        return text;
    };
    CallRecorder quick;
    const cli::PlainLine answer = cli::lexPlainLine(line, quick);
    if (answer == cli::PlainLine::Stopped)
        return {true, "stopped though no call refused"};
    if (answer == cli::PlainLine::NotPlain)
        return {};
    CallRecorder full;
    if (!nlohmann::json::sax_parse(line.begin(), line.end(), &full))
        return {true, "read quickly, but not JSON to the parser: " + joined(full.calls)};
    if (quick.calls != full.calls)
        return {true, "calls differ: quick " + joined(quick.calls) + "full " + joined(full.calls)};
    for (std::size_t stop = 0; stop < full.calls.size(); ++stop) {
        CallRecorder quickStopped;
        CallRecorder fullStopped;
        quickStopped.stopAt = fullStopped.stopAt = stop;
        if (cli::lexPlainLine(line, quickStopped) != cli::PlainLine::Stopped ||
            nlohmann::json::sax_parse(line.begin(), line.end(), &fullStopped) ||
            quickStopped.calls != fullStopped.calls)
            return {true, "different stops at call " + std::to_string(stop) + ": quick " + joined(quickStopped.calls) +
                              "full " + joined(fullStopped.calls)};
    }
    return {true, ""};
}

} // namespace oracle
