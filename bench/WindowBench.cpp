// The window's own speed, in process: Start at fifteen flights until the total has painted, and
// the window thread's share of an edit with the planner panel open, each over 200 distinct
// timetables, beside their floor, the smallest Qt window repainting a label it was given a new
// text for. Each family reports its median in milliseconds ("median_ms"), which the CI guard
// reads (bench/window_speed_guard.sh).

#include "Mexico.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int Timetables = 200;

// Fifteen random departures each way, on a five-minute grid within the day, in hours.
std::vector<std::pair<QStringList, QStringList>> fifteenFlightTimetables()
{
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> fiveMinutes(0, 24 * 12 - 1);
    std::vector<std::pair<QStringList, QStringList>> timetables;
    for (int t = 0; t < Timetables; ++t) {
        std::vector<int> ma(15);
        std::vector<int> am(15);
        for (int i = 0; i < 15; ++i) {
            ma[static_cast<std::size_t>(i)] = fiveMinutes(random) * 5;
            am[static_cast<std::size_t>(i)] = fiveMinutes(random) * 5;
        }
        std::sort(ma.begin(), ma.end());
        std::sort(am.begin(), am.end());
        QStringList maHours;
        QStringList amHours;
        for (int i = 0; i < 15; ++i) {
            maHours << QString::number(ma[static_cast<std::size_t>(i)] / 60.0, 'f', 4);
            amHours << QString::number(am[static_cast<std::size_t>(i)] / 60.0, 'f', 4);
        }
        timetables.emplace_back(maHours, amHours);
    }
    return timetables;
}

// Counts paint events of one widget, so a benchmark can run the event loop until it painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }
    // Runs the event loop until the widget has painted once more.
    void waitForPaint()
    {
        painted_ = false;
        while (!painted_)
            QApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

using Clock = std::chrono::steady_clock;

// Runs the event loop for a while, so that the views' delayed layouts and timers of what came
// before have run and are not counted in what is timed next.
void settle()
{
    const auto until = Clock::now() + std::chrono::milliseconds(30);
    while (Clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Median of the samples, in milliseconds, as the family's counter.
void reportMedian(benchmark::State& state, std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples.empty() ? 0.0 : samples[samples.size() / 2] * 1000.0;
}

struct Window {
    TForm1 form;
    StringGrid* ma = form.findChild<StringGrid*>("GridMA");
    StringGrid* am = form.findChild<StringGrid*>("GridAM");
    QPushButton* start = form.findChild<QPushButton*>("BtnStart");
    QLineEdit* total = form.findChild<QLineEdit*>("LabeledEdit");
    PaintWatch watch{total};

    Window()
    {
        form.show();
        QApplication::processEvents();
        form.findChild<CountSpinEdit*>("EditKol")->setText(QStringLiteral("15"));
    }
    void enter(const std::pair<QStringList, QStringList>& timetable)
    {
        for (int i = 0; i < 15; ++i) {
            ma->setCell(i, 1, timetable.first[i]);
            am->setCell(i, 1, timetable.second[i]);
        }
    }
};

// Click on Start until the total field has painted, at fifteen flights.
void startAtFifteenFlights(benchmark::State& state, bool plannerOpen)
{
    const auto timetables = fifteenFlightTimetables();
    Window window;
    if (plannerOpen) {
        window.form.findChild<QAction*>("ShowPlanner")->trigger();
        window.form.planner()->waitForWork();
    }
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        window.enter(timetables[next++ % timetables.size()]);
        emit window.ma->edited();
        if (plannerOpen)
            window.form.planner()->waitForWork();
        settle();
        const auto begun = Clock::now();
        window.start->click();
        window.watch.waitForPaint();
        const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    reportMedian(state, samples);
}

void BM_StartFifteenFlights(benchmark::State& state) { startAtFifteenFlights(state, false); }
BENCHMARK(BM_StartFifteenFlights)->Iterations(Timetables)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_StartFifteenFlightsPlannerOpen(benchmark::State& state) { startAtFifteenFlights(state, true); }
BENCHMARK(BM_StartFifteenFlightsPlannerOpen)->Iterations(Timetables)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window thread's share of one edit of a fifteen-flight timetable with the planner panel
// open: the cell committed, the step of undo, the panel told and greyed; its table and variants
// are worked out in the background, waited for and painted outside the timing (painting them
// happens once for edits that come faster, and is reported as "figures_paint_ms").
void BM_EditPlannerOpen(benchmark::State& state)
{
    const auto timetables = fifteenFlightTimetables();
    Window window;
    window.enter(timetables[0]);
    window.form.findChild<QAction*>("ShowPlanner")->trigger();
    window.form.planner()->waitForWork();
    std::vector<double> samples;
    std::size_t next = 1;
    double emitted = 0;
    double painted = 0; // waiting for the new figures, showing and painting them
    for (auto _ : state) {
        const QString value = timetables[next++ % timetables.size()].first[7];
        const auto begun = Clock::now();
        window.ma->setCell(7, 1, value);
        emit window.ma->edited();
        emitted += std::chrono::duration<double>(Clock::now() - begun).count();
        // What the edit itself changed, painted; figures the panel's worker may already have
        // sent are not this edit's work (they are shown once for edits that come together).
        QCoreApplication::sendPostedEvents(&window.form, QEvent::UpdateRequest);
        const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // The figures of this timetable shown and painted, before the next edit is timed.
        const auto shown = Clock::now();
        window.form.planner()->waitForWork();
        QApplication::processEvents();
        painted += std::chrono::duration<double>(Clock::now() - shown).count();
        settle();
    }
    reportMedian(state, samples);
    std::sort(samples.begin(), samples.end());
    state.counters["p95_ms"] = samples[samples.size() * 95 / 100] * 1000.0;
    state.counters["commit_ms"] = emitted / static_cast<double>(samples.size()) * 1000.0;
    state.counters["figures_ms"] = painted / static_cast<double>(samples.size()) * 1000.0;
}
BENCHMARK(BM_EditPlannerOpen)->Iterations(Timetables)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: a window of a button and a label, the label given a new text and repainted.
void BM_MinimalWindowRepaint(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Start"), &window);
    auto* label = new QLabel(&window);
    layout->addWidget(button);
    layout->addWidget(label);
    QObject::connect(button, &QPushButton::clicked, label, [label, n = 0]() mutable {
        label->setText(QString::fromUtf8("%1=%2 часа(ов)").arg(1000 + n).arg(n));
        ++n;
    });
    window.show();
    QApplication::processEvents();
    PaintWatch watch(label);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto begun = Clock::now();
        button->click();
        watch.waitForPaint();
        const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    reportMedian(state, samples);
}
BENCHMARK(BM_MinimalWindowRepaint)->Iterations(Timetables)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
