// The charts laid out without a display: the rule curves' axes, labels and title, the rotation
// chart's bars, and what both say as text. Texts are measured at 6 pixels a character (about
// the window's own font), lines 14 pixels high, so every layout here is the same on any machine.

#include "windowlogic/CurveChart.h"
#include "windowlogic/RotationLayout.h"

#include "pairing/StartRun.h"
#include "windowlogic/MatrixSheet.h"
#include "windowlogic/WindowTexts.h"

#include "ExpectedResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace windowlogic;

namespace {

const TextMeasure Measure{[](std::string_view text) {
                              // Code points: UTF-8 bytes that do not continue one.
                              return 6.0 * static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
                                         return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                     }));
                          },
                          14, 11};

planner::Departures departuresOf(int count, const std::vector<std::string>& ma, const std::vector<std::string>& am,
                                 pairing::RunState& state, pairing::RunSummary& summary)
{
    std::array<std::string, pairing::TimetableColumns> typedMa{}, typedAm{};
    std::copy(ma.begin(), ma.end(), typedMa.begin());
    std::copy(am.begin(), am.end(), typedAm.begin());
    const auto outcome = pairing::computeRun(state, count, typedMa, typedAm, ".");
    summary = std::get<pairing::RunSummary>(outcome);
    return {count, summary.timetable.DeparturesMA, summary.timetable.DeparturesAM};
}

const std::vector<std::string> FifteenMA = {"1.35", "0.45", "21.45", "7.95", "18.7", "18.45", "13.6", "0.35",
                                            "4.85", "13.15", "9.9",  "18.05", "22.85", "17.35", "4.45"};
const std::vector<std::string> FifteenAM = {"11.35", "18.1", "2.65", "1.35", "20.7", "4.35", "16.8", "3.45",
                                            "19.15", "10.35", "3.7", "14.3", "22.2", "15.15", "16.85"};

} // namespace

TEST(ChartPicture, RoundTicksTakeTheFinestStepOfOneTwoOrFive)
{
    struct Case {
        double low, high;
        int most;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {0, 10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 10, 6, {0, 2, 4, 6, 8, 10}},
        {0, 10, 5, {0, 5, 10}},
        {1, 720, 4, {200, 400, 600}},
        {1, 720, 3, {200, 400, 600}},
        {1, 720, 2, {500}},
        {-163.5, 2370, 3, {0, 1000, 2000}},
        {1941.5, 2370, 5, {2000, 2100, 2200, 2300}},
        {3, 3, 0, {3}}, // at least one, and never a step below 1
        {0.2, 0.8, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high) + " at most " + std::to_string(c.most));
        EXPECT_EQ(roundTicks(c.low, c.high, c.most), c.ticks);
    }
}

TEST(ChartPicture, TextsWrapAtSpacesWithinTheWidth)
{
    // 6 pixels a character: 16 characters to a 100-pixel line.
    EXPECT_EQ(wrappedLines("Ожидание по числу экипажей", 100, Measure), (std::vector<std::string>{"Ожидание по", "числу экипажей"}));
    EXPECT_EQ(wrappedLines("один два три", 72, Measure), (std::vector<std::string>{"один два три"}));
    EXPECT_EQ(wrappedLines("один два три", 71, Measure), (std::vector<std::string>{"один два", "три"}));
    EXPECT_EQ(wrappedLines("сверхдлинноеслово и", 30, Measure), (std::vector<std::string>{"сверхдлинноеслово", "и"}));
    EXPECT_EQ(wrappedLines("", 30, Measure), (std::vector<std::string>{""}));
    EXPECT_EQ(pictureFileName("рейсы", "экипажи"), "рейсы-экипажи.png");
    EXPECT_EQ(pictureFileName("", "стоянка"), "расписание-стоянка.png");
}

// The curves of the default timetable and of fifteen flights: each title clear of the totals'
// labels, both axes with several round values whose labels do not overlap, at the panel's size
// and at the chart's smallest (200 pixels by nine lines).
TEST(CurveChart, LabelsStayApartAndClearOfTheTitle)
{
    pairing::RunState state;
    pairing::RunSummary summary;
    const expected::Run& five = expected::DefaultTimetable;
    std::vector<CurveData> curves;
    for (const auto& [count, ma, am] : {std::tuple{five.count, five.ma, five.am}, std::tuple{15, FifteenMA, FifteenAM}}) {
        const planner::Departures departures = departuresOf(count, ma, am, state, summary);
        curves.push_back(crewsPerBaseCurve(planner::crewsPerBase(departures)));
        curves.push_back(restCurve(planner::restSweep(departures)));
    }
    const auto apart = [](const std::vector<std::pair<Rect, std::string>>& labels) {
        for (std::size_t i = 1; i < labels.size(); ++i)
            if (labels[i - 1].first.intersects(labels[i].first))
                return false;
        return true;
    };
    for (const CurveData& curve : curves)
        for (const Rect area : {Rect{0, 0, 340, 220}, Rect{0, 0, 200, 9 * Measure.height}}) {
            SCOPED_TRACE(curve.title + " " + std::to_string(curve.points.size()) + " at " + std::to_string(area.width) + "x" +
                         std::to_string(area.height));
            const CurveLayout layout = layOutCurve(area, Measure, curve);
            EXPECT_GE(layout.totalLabels.size(), 2u);
            EXPECT_GE(layout.valueLabels.size(), 3u);
            for (const auto& [box, text] : layout.totalLabels)
                EXPECT_FALSE(box.intersects(layout.title)) << text;
            EXPECT_TRUE(apart(layout.totalLabels));
            EXPECT_TRUE(apart(layout.valueLabels));
            // The title wraps to the chart's width, its lines a whole pixel step apart.
            EXPECT_EQ(layout.title.height, Measure.height * static_cast<double>(layout.titleLines.size()));
            EXPECT_EQ(layout.titleLines.size(), area.width < 216 ? 2u : 1u);
            for (const std::string& line : layout.titleLines)
                EXPECT_LE(Measure.width(line), area.width) << line;
        }
}

// A small curve of each kind, a value with no pairing among them: its words, its table, the
// tooltip under a bar, and its shapes.
TEST(CurveChart, SaysItsValuesInWordsInATableAndUnderThePointer)
{
    CurveData bars{"Ожидание, мин", "экипажей в Мехико", true, {{0, 2310}, {1, std::nullopt}, {2, 2010}}, 2, 2, "Start", "экипажи"};
    EXPECT_EQ(curveDescription(bars), "Ожидание, мин (экипажей в Мехико) — 0: 2310 мин; 1: нет сочетания; 2: 2010 мин. Отмечено: 2 (Start)");
    EXPECT_EQ(curveTable(bars), "экипажей в Мехико\tОжидание, мин\n0\t2310\n1\t\n2\t2010\n");
    EXPECT_EQ(curveFileName(bars, "рейсы"), "рейсы-экипажи.png");
    CurveData steps{"Ожидание, мин", "стоянка не короче, мин", false, {{1, 750}, {61, std::nullopt}, {91, 1230}}, 720, 240, "в силе", "стоянка"};
    EXPECT_EQ(curveDescription(steps),
              "Ожидание, мин (стоянка не короче, мин) — 1–60: 750 мин; 61–90: нет сочетания; 91–720: 1230 мин. Отмечено: 240 (в силе)");
    EXPECT_EQ(curveTable(steps), "стоянка не короче, мин\tпо\tОжидание, мин\n1\t60\t750\n61\t90\t\n91\t720\t1230\n");

    const Rect area{0, 0, 300, 200};
    const CurveLayout layout = layOutCurve(area, Measure, bars);
    const double middle = layout.plot.centre().y;
    EXPECT_EQ(curveTip(area, Measure, bars, {layout.x(0.5), middle}), "экипажей в Мехико 0: 2310 мин");
    EXPECT_EQ(curveTip(area, Measure, bars, {layout.x(1.5), middle}), "экипажей в Мехико 1: нет сочетания");
    EXPECT_EQ(curveTip(area, Measure, bars, {layout.x(2.9), middle}), "экипажей в Мехико 2: 2010 мин");
    EXPECT_EQ(curveTip(area, Measure, bars, {1, 1}), curveDescription(bars));

    // The marked bar in the mark's colour, the other in the curve's; a dash where no pairing is.
    const ChartPicture picture = curvePicture(area, Measure, bars);
    std::vector<ChartRole> barRoles;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < picture.shapes.size(); ++i) {
        if (const auto* box = std::get_if<ChartBox>(&picture.shapes[i]); box && box->filled && i >= picture.smoothFrom)
            barRoles.push_back(box->role);
        if (const auto* text = std::get_if<ChartText>(&picture.shapes[i]))
            texts.push_back(text->text);
    }
    EXPECT_EQ(barRoles, (std::vector<ChartRole>{ChartRole::Curve, ChartRole::Mark}));
    for (const char* said : {"Ожидание, мин", "—", "Start", "экипажей в Мехико"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), said), texts.end()) << said;

    // Without any total, the frame and the note only.
    const ChartPicture empty = curvePicture(area, Measure, {"Ожидание, мин", "x", true, {{0, std::nullopt}}, 0, {}, "", "x"});
    ASSERT_TRUE(std::holds_alternative<ChartText>(empty.shapes.back()));
    EXPECT_EQ(std::get<ChartText>(empty.shapes.back()).text, "нет сочетания");
}

// Three flights: crew 1 leaves Acapulco at 7:30 and flight a leaves Mexico City 300 minutes after
// it lands at 13:30, at 18:30; crew 3 flies flight b at 19:00 and returns on flight 3 at 22:00
// next day. The axis runs from 7:00 to 4:00 two days later (22:00 + 6 h), 45 hours.
TEST(RotationLayout, BarsStandAtTheFlightsTimesAndSayTheirCrews)
{
    pairing::RunState state;
    pairing::RunSummary summary;
    const expected::Run& three = expected::ThreeFlights;
    departuresOf(three.count, three.ma, three.am, state, summary);
    const MatrixSheet sheet = startSheet(summary, state);
    const RotationData data{sheet.departures, sheet.crews, three.totalLine};

    const std::vector<CrewBars> bars = rotationBars(data, {0, 0, 450, 300});
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[0].firstFlight.left, 5.0);    // 7:30
    EXPECT_DOUBLE_EQ(bars[0].wait.left, 65.0);          // 13:30
    EXPECT_DOUBLE_EQ(bars[0].secondFlight.left, 115.0); // 18:30
    EXPECT_DOUBLE_EQ(bars[2].firstFlight.left, 120.0);  // 19:00
    EXPECT_DOUBLE_EQ(bars[2].secondFlight.right(), 450.0);
    EXPECT_LT(bars[0].firstFlight.bottom(), bars[1].firstFlight.top);

    EXPECT_EQ(rotationTable(data), "Экипаж из\tПервый рейс\tОбратный рейс\tОжидание, мин\n"
                                   "Аккапулько\tАккапулько 7:30 (a)\tМехико 18:30 (1)\t300\n"
                                   "Аккапулько\tАккапулько 10:30 (b)\tМехико 20:30 (3)\t240\n"
                                   "Мехико\tМехико 19:00 (2)\tАккапулько 22:00 (c)\t1260\n");
    EXPECT_EQ(rotationText(data).substr(rotationText(data).rfind('\n') + 1), "Суммарное время ожидания: 1800=30 часа(ов)");

    // Each bar of the picture is its crew's under the pointer, its colour its base city's; the
    // row labels, the hours' unit and the total are there.
    const Rect area{0, 0, 720, 420};
    const ChartPicture picture = rotationPicture(area, Measure, data, false);
    std::vector<std::pair<Rect, ChartRole>> filled;
    std::vector<std::string> texts;
    for (const ChartShape& shape : picture.shapes) {
        if (const auto* box = std::get_if<ChartBox>(&shape); box && box->role != ChartRole::Paper)
            filled.push_back({box->box, box->role});
        if (const auto* text = std::get_if<ChartText>(&shape))
            texts.push_back(text->text);
    }
    int bases[2] = {0, 0};
    for (const auto& [box, role] : filled) {
        const int crew = crewAt(area, Measure, data, box.centre());
        if (crew < 0)
            continue;
        const bool mexico = data.crews[static_cast<std::size_t>(crew)].basedInMexico;
        EXPECT_TRUE(role == (mexico ? ChartRole::MexicoFlight : ChartRole::AcapulcoFlight) ||
                    role == (mexico ? ChartRole::MexicoWait : ChartRole::AcapulcoWait));
        ++bases[mexico];
    }
    EXPECT_EQ(bases[0], 6);
    EXPECT_EQ(bases[1], 3);
    EXPECT_EQ(crewAt(area, Measure, data, {1, 1}), -1);
    for (const char* said : {"Аккапулько 7:30 (a) → Мехико 18:30 (1)", "Мехико 19:00 (2) → Аккапулько 22:00 (+1) (c)", "ч", "300",
                             "Суммарное время ожидания: 1800=30 часа(ов)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), said), texts.end()) << said;

    // Of an earlier timetable: veiled, and the band says so; no results: the note.
    const ChartPicture stale = rotationPicture(area, Measure, data, true);
    ASSERT_TRUE(std::holds_alternative<ChartText>(stale.shapes.back()));
    EXPECT_EQ(std::get<ChartText>(stale.shapes.back()).text, StaleResultsText);
    const ChartPicture none = rotationPicture(area, Measure, {}, false);
    ASSERT_EQ(none.shapes.size(), 2u);
    EXPECT_EQ(std::get<ChartText>(none.shapes.back()).text, NoRotationText);
}
