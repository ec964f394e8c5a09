// Fuzzes the command line's batch of JSON lines through its real line handling. Input: byte 0
// picks the decimal separator ("," when it is a comma, "." otherwise); the rest is the batch's
// input, any bytes. Every input line that is not blank must give exactly one output line, in
// order, numbered as its input line: a JSON object with either results or an error with its
// code; a blank line gives none. Never a crash or a lost line. The quick reader of plain lines
// must agree with the full JSON parser on every line it takes.

#include "FuzzCheck.h"

#include "Batch.h"
#include "PlainLineOracle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string separator = data[0] == ',' ? "," : ".";
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The numbers of the lines that ask something: all but the blank ones (spaces, tabs, CR).
    std::vector<std::int64_t> asking;
    std::istringstream lines(input);
    std::int64_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            asking.push_back(number);
        check(oracle::comparePlainLineReading(line).disagreement.empty());
    }

    std::istringstream in(input);
    std::ostringstream out;
    const cli::BatchOutcome outcome = cli::runBatch(in, out, separator, {});
    check(!outcome.unreadable);

    std::istringstream written(out.str());
    std::size_t outputLines = 0;
    bool sawError = false;
    for (std::string line; std::getline(written, line); ++outputLines) {
        const auto object = nlohmann::json::parse(line, nullptr, false);
        check(object.is_object());
        check(outputLines < asking.size() && object.value("line", std::int64_t{0}) == asking[outputLines]);
        const bool isError = object.contains("error");
        check(isError ? object["error"].is_string() && object["code"].is_string()
                      : object.contains("bestTotal") && object.contains("crews"));
        sawError = sawError || isError;
    }
    check(outputLines == asking.size());
    check(outcome.anyFailed == sawError);
    return 0;
}
