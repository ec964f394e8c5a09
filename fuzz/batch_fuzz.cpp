// Fuzzes the command line's batch of JSON lines through its real line handling. Input: byte 0
// picks the decimal separator ("," when it is a comma, "." otherwise); the rest is the batch's
// input, any bytes. Every input line must give exactly one output line, in order: a JSON object
// with its line number and either results or an error, never a crash or a lost line.

#include "FuzzCheck.h"

#include "Batch.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string separator = data[0] == ',' ? "," : ".";
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::int64_t inputLines = std::count(input.begin(), input.end(), '\n');
    if (!input.empty() && input.back() != '\n')
        ++inputLines;

    std::istringstream in(input);
    std::ostringstream out;
    const bool anyFailed = cli::runBatch(in, out, separator, false);

    std::istringstream written(out.str());
    std::int64_t outputLines = 0;
    bool sawError = false;
    for (std::string line; std::getline(written, line);) {
        ++outputLines;
        const auto object = nlohmann::json::parse(line, nullptr, false);
        check(object.is_object());
        check(object.value("line", std::int64_t{0}) == outputLines);
        const bool isError = object.contains("error");
        check(isError ? object["error"].is_string() : object.contains("bestTotal") && object.contains("pairs"));
        sawError = sawError || isError;
    }
    check(outputLines == inputLines);
    check(anyFailed == sawError);
    return 0;
}
