#pragma once

// A quick reader for the batch lines most inputs consist of: one object whose values are lists
// of plain strings or a small whole number. It hands its parts to a SAX handler as nlohmann's
// SAX parser would, the same calls with the same texts, and it gives up on
// anything it does not know (escapes, non-ASCII text, numbers in lists, nesting beyond a list),
// leaving that line to the full parser.

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

enum class PlainLine {
    Read,     // the whole line was read and every call returned true
    Stopped,  // a call returned false; the full parser would have stopped at the same call
    NotPlain, // something the quick reader does not know; calls may have been made, so the
              // line must be read again from the start with a fresh handler
};

// Reads `line` and calls `handler`'s start_object, key, start_array, string, end_array,
// number_unsigned and end_object, in the order and with the values nlohmann::json::sax_parse
// gives for the same line; key and string are given a std::string_view of the text where it
// stands in `line` (a plain string needs no unescaping), valid as long as the line. When it answers Read or Stopped, sax_parse on the same line with a
// handler answering the same would have made the same calls and ended the same way (a parse
// error can only come after a call that stopped it). Any other line is NotPlain. O(length).
template <class Handler>
PlainLine lexPlainLine(std::string_view line, Handler& handler)
{
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
    };
    const auto next = [&] {
        skipSpaces();
        return i < line.size() ? line[i] : '\0';
    };
    // A string of printable ASCII without escapes, the opening quote at i; false on anything else.
    std::string_view text;
    const auto plainString = [&] {
        const std::size_t start = ++i;
        while (i < line.size() && line[i] != '"') {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if (c < 0x20 || c > 0x7E || c == '\\')
                return false;
            ++i;
        }
        if (i == line.size())
            return false;
        text = line.substr(start, i - start);
        ++i;
        return true;
    };
#define PLAIN_CALL(call)                                                                                               \
    if (!(call))                                                                                                       \
        return PlainLine::Stopped;

    if (next() != '{')
        return PlainLine::NotPlain;
    ++i;
    PLAIN_CALL(handler.start_object(std::size_t(-1)));
    if (next() == '}') {
        ++i;
    } else {
        for (;;) {
            if (next() != '"' || !plainString() || next() != ':')
                return PlainLine::NotPlain;
            ++i;
            PLAIN_CALL(handler.key(text));
            const char value = next();
            if (value == '[') {
                ++i;
                PLAIN_CALL(handler.start_array(std::size_t(-1)));
                if (next() == ']') {
                    ++i;
                } else {
                    for (;;) {
                        if (next() != '"' || !plainString())
                            return PlainLine::NotPlain;
                        PLAIN_CALL(handler.string(text));
                        const char after = next();
                        ++i;
                        if (after == ']')
                            break;
                        if (after != ',')
                            return PlainLine::NotPlain;
                    }
                }
                PLAIN_CALL(handler.end_array());
            } else if (value >= '0' && value <= '9') {
                // A whole number of at most nine digits, without the leading zero JSON forbids.
                const std::size_t start = i;
                std::uint64_t number = 0;
                while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - start < 9)
                    number = number * 10 + static_cast<std::uint64_t>(line[i++] - '0');
                const char after = next();
                if ((line[start] == '0' && i - start > 1) || (after != ',' && after != '}'))
                    return PlainLine::NotPlain;
                PLAIN_CALL(handler.number_unsigned(number));
            } else {
                return PlainLine::NotPlain;
            }
            const char after = next();
            ++i;
            if (after == '}')
                break;
            if (after != ',')
                return PlainLine::NotPlain;
        }
    }
    PLAIN_CALL(handler.end_object());
#undef PLAIN_CALL
    return next() == '\0' && i == line.size() ? PlainLine::Read : PlainLine::NotPlain;
}

} // namespace cli
