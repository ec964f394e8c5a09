/*
 * Prints two kinds of planner answer, a table of single-flight shifts and an improved timetable,
 * each as JSON, CSV or readable text. Both functions test the format for "json", then for "csv",
 * and return from that branch; any other value falls through to the text form. A total can be
 * absent, and the forms mark that differently: null in JSON, an empty cell or a dash in CSV, a
 * dash in text. The two small helpers at the top make these marks, so absence is never printed as
 * a number.
 */
#include "PlannerOutput.h"

#include "timetablefile/TimetableFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>

namespace cli {
namespace {

using nlohmann::json;
using planner::flightName;

json totalOrNull(const std::optional<std::int64_t>& total)
{
    // Both branches are wrapped in json because ?: needs one common type. The test asks whether a
    // total is present, not whether it is nonzero, so a total of 0 is printed as 0 and not as
    // null.
    return total ? json(*total) : json(nullptr);
}

std::string totalText(const std::optional<std::int64_t>& total)
{
    return total ? std::to_string(*total) : std::string("—");
}

} // namespace

void printWhatIf(std::ostream& out, const planner::WhatIf& table, int count, bool rulesIgnored, const std::string& format)
{
    if (format == "json") {
        json flights = json::array();
        for (const auto& row : table.rows) {
            // Totals match the top-level "shifts" array by position, so an absent one is pushed as
            // null rather than skipped; skipping it would move later totals under the wrong shift.
            json totals = json::array();
            for (const auto& total : row.totals)
                totals.push_back(totalOrNull(total));
            flights.push_back({{"flight", flightName(row.flight)},
                               {"departure", row.departure},
                               {"totals", totals},
                               {"stable", {row.stableLow, row.stableHigh}}});
        }
        // Stays null when no single move was found, so the "best" key is present either way.
        json best = nullptr;
        if (table.best)
            best = {{"flight", flightName(table.best->flight)}, {"shift", table.best->shift}, {"plannerTotal", table.best->total}};
        // nlohmann::json sorts object keys, so the order written here does not decide the order
        // printed. dump() without an indent keeps the whole answer on one line.
        out << json{{"flightCount", count}, {"plannerTotal", totalOrNull(table.total)}, {"range", table.range},
                    {"step", table.step}, {"shifts", table.shifts}, {"flights", flights}, {"best", best},
                    {"rulesIgnored", rulesIgnored}}
                   .dump()
            << '\n';
        return;
    }
    if (format == "csv") {
        out << timetablefile::csvField("Рейс") << ',' << timetablefile::csvField("Вылет, мин");
        for (const std::int32_t shift : table.shifts)
            out << ',' << shift;
        out << ',' << timetablefile::csvField("Устойчив от") << ',' << timetablefile::csvField("Устойчив до") << "\r\n";
        for (const auto& row : table.rows) {
            out << flightName(row.flight) << ',' << row.departure;
            // An absent total still gets its comma, so the stable range stays in the last two
            // columns.
            for (const auto& total : row.totals)
                out << ',' << (total ? std::to_string(*total) : std::string());
            out << ',' << row.stableLow << ',' << row.stableHigh << "\r\n";
        }
        return;
    }
    out << "Суммарное ожидание сейчас: " << totalText(table.total) << " мин\n";
    // Spaces that pad a text shown `shown` characters wide to `width`; a wider text (a departure
    // days away, a total past a million) keeps one space before it and widens its line.
    const auto padding = [](std::size_t shown, std::size_t width) {
        // A departure of 615 in a width of 6 gets 6 - 3 = 3 spaces; a text of 6 or more characters
        // gets 1. Testing shown < width first also keeps the unsigned subtraction from wrapping.
        return std::string(shown < width ? width - shown : 1, ' ');
    };
    out << "Рейс  вылет";
    // The extra space and the width of 6 make 7 characters, the width each total gets in the rows:
    // a shift of -30 is one space, three more, then three characters.
    for (const std::int32_t shift : table.shifts)
        out << ' ' << padding(std::to_string(shift).size(), 6) << shift;
    out << "  устойчив\n";
    for (const auto& row : table.rows) {
        const std::string name = flightName(row.flight);
        const std::string departure = std::to_string(row.departure);
        // Name and departure are padded after the text, the totals before it, so the totals end in
        // the same column from row to row.
        out << name << padding(name.size(), 6) << departure << padding(departure.size(), 6);
        for (const auto& total : row.totals) {
            const std::string text = totalText(total);
            out << padding(total ? text.size() : 1, 7) << text; // "—" is one character in three bytes
        }
        out << "  " << row.stableLow << ".." << row.stableHigh << '\n';
    }
    // Only a positive shift needs a sign added, as a negative number prints its own minus.
    if (table.best)
        out << "Лучший одиночный сдвиг: " << flightName(table.best->flight) << ' ' << (table.best->shift > 0 ? "+" : "")
            << table.best->shift << " мин, ожидание " << table.best->total << " мин\n";
    else
        out << "Ни один одиночный сдвиг не уменьшает ожидание\n";
}

void printImprovement(std::ostream& out, const planner::Improvement& found, int count, const std::string& startTotal,
                      const std::string& decimalSeparator, bool rulesIgnored, const std::string& format)
{
    // The new timetable in departure order, as the window would write it.
    const pairing::TypedTimetable written =
        planner::writtenInDepartureOrder(found.timetable, pairing::TypedTimetable::blank(), decimalSeparator);
    // Only the first `count` entries belong to the answer, so `count` must not exceed the length
    // of either list.
    const std::vector<std::string> maHours(written.ma.begin(), written.ma.begin() + count);
    const std::vector<std::string> amHours(written.am.begin(), written.am.begin() + count);
    if (format == "json") {
        json moves = json::array();
        for (const auto& move : found.moves)
            moves.push_back({{"flight", flightName(move.flight)}, {"from", move.from}, {"to", move.to}});
        // "before" and "after" are numbers or null, while "total" is the ready text passed in by
        // the caller.
        out << json{{"before", totalOrNull(found.before)}, {"after", totalOrNull(found.after)}, {"proven", found.proven},
                    {"maHours", maHours}, {"amHours", amHours}, {"moves", moves}, {"total", startTotal},
                    {"rulesIgnored", rulesIgnored}}
                   .dump()
            << '\n';
        return;
    }
    if (format == "csv") {
        out << timetablefile::csvField("Рейс") << ',' << timetablefile::csvField("Было, мин") << ','
            << timetablefile::csvField("Стало, мин") << "\r\n";
        for (const auto& move : found.moves)
            out << flightName(move.flight) << ',' << move.from << ',' << move.to << "\r\n";
        // The summary follows the moves as rows of two fields, not three, so a reader of this CSV
        // cannot expect one width throughout.
        out << timetablefile::csvField("Ожидание до, мин") << ',' << totalText(found.before) << "\r\n"
            << timetablefile::csvField("Ожидание после, мин") << ',' << totalText(found.after) << "\r\n"
            << timetablefile::csvField("Доказано") << ',' << (found.proven ? "да" : "нет") << "\r\n";
        return;
    }
    out << "Ожидание до: " << totalText(found.before) << " мин, после: " << totalText(found.after) << " мин ("
        << (found.proven ? "лучшее доказано" : "лучшее из найденного, не доказано") << ")\n";
    // The sign is printed separately and the difference as an absolute value, because the minus
    // here is the typographic character: a move from 600 to 570 ends in "−30 мин".
    for (const auto& move : found.moves)
        out << "рейс " << flightName(move.flight) << ": " << planner::hoursText(move.from, decimalSeparator) << " → "
            << planner::hoursText(move.to, decimalSeparator) << " (" << (move.to > move.from ? "+" : "−")
            << std::abs(move.to - move.from) << " мин)\n";
    if (found.moves.empty())
        out << "Сдвиги не нужны: лучше нынешнего расписания в этих пределах нет\n";
    const auto joined = [](const std::vector<std::string>& texts) {
        std::string line;
        // The space goes in front of a text once the line has content, so none trails: "8" and "9"
        // give "8 9".
        for (const std::string& text : texts)
            line += (line.empty() ? "" : " ") + text;
        return line;
    };
    out << "Мехико-Аккапулько: " << joined(maHours) << '\n' << "Аккапулько-Мехико: " << joined(amHours) << '\n';
    out << "Start покажет: " << startTotal << '\n';
}

} // namespace cli
