#include "RotationChart.h"

#include "windowlogic/WindowTexts.h"

#include "PictureFile.h"
#include "WrappedToolTip.h"

#include "pairing/WaitMatrices.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinutesPerHour = 60.0;

struct Palette {
    QColor flight;
    QColor wait;
};
const Palette MexicoCrew{QColor(0x1F, 0x6F, 0xB4), QColor(0xA9, 0xCB, 0xEA)};
const Palette AcapulcoCrew{QColor(0xC8, 0x6A, 0x16), QColor(0xF4, 0xCB, 0x9C)};

// The chart's parts within its area: labels on the left, legend and hours above, total below.
struct Frame {
    QRectF legend;
    QRectF plot;
    QRectF total;
    double labelWidth;
};

QString crewLabel(const ChartData& data, const planner::Crew& crew)
{
    return QString::fromStdString(planner::crewFlights(data.departures, crew));
}

Frame frameOf(const QRectF& area, const QFontMetricsF& metrics, const ChartData& data)
{
    const double line = metrics.height();
    Frame frame;
    double widest = 0;
    for (const planner::Crew& crew : data.crews)
        widest = std::max(widest, metrics.horizontalAdvance(crewLabel(data, crew)));
    frame.labelWidth = std::min(widest + 8, area.width() / 2);
    frame.legend = QRectF(area.left() + 8, area.top() + 6, area.width() - 16, line);
    frame.total = QRectF(area.left() + 8, area.bottom() - line - 6, area.width() - 16, line);
    const double top = frame.legend.bottom() + line + 10; // room for the hour labels
    frame.plot = QRectF(area.left() + 8 + frame.labelWidth, top, area.width() - 24 - frame.labelWidth,
                        frame.total.top() - 8 - top);
    return frame;
}

// The time axis: whole hours from before the first departure to after the last landing.
std::pair<double, double> timeSpan(const ChartData& data)
{
    double first = 0;
    double last = 0;
    bool any = false;
    for (const planner::Crew& crew : data.crews) {
        const planner::CrewTimes times = planner::crewTimes(data.departures, crew);
        const double start = static_cast<double>(times.first);
        const double end = static_cast<double>(times.second + pairing::FlightTime);
        first = any ? std::min(first, start) : start;
        last = any ? std::max(last, end) : end;
        any = true;
    }
    first = std::floor(first / MinutesPerHour) * MinutesPerHour;
    last = std::ceil(last / MinutesPerHour) * MinutesPerHour;
    return {first, std::max(last, first + MinutesPerHour)};
}

} // namespace

int crewAt(const ChartData& data, const QRectF& area, const QFontMetricsF& metrics, const QPointF& point)
{
    if (data.crews.empty())
        return -1;
    const std::vector<CrewBars> bars = layoutChart(data, frameOf(area, metrics, data).plot);
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (const QRectF& bar : {bars[i].firstFlight, bars[i].wait, bars[i].secondFlight})
            if (bar.contains(point))
                return static_cast<int>(i);
    return -1;
}

std::vector<CrewBars> layoutChart(const ChartData& data, const QRectF& plot)
{
    std::vector<CrewBars> bars;
    if (data.crews.empty())
        return bars;
    const auto [start, end] = timeSpan(data);
    const double perMinute = plot.width() / (end - start);
    const double rowHeight = plot.height() / static_cast<double>(data.crews.size());
    const auto x = [&](double minute) { return plot.left() + (minute - start) * perMinute; };
    for (std::size_t i = 0; i < data.crews.size(); ++i) {
        const planner::CrewTimes times = planner::crewTimes(data.departures, data.crews[i]);
        const double top = plot.top() + rowHeight * (static_cast<double>(i) + 0.2);
        const double height = rowHeight * 0.6;
        const double first = static_cast<double>(times.first);
        const double free = first + pairing::FlightTime;
        const double second = static_cast<double>(times.second);
        bars.push_back({QRectF(QPointF(x(first), top), QPointF(x(free), top + height)),
                        QRectF(QPointF(x(free), top), QPointF(x(second), top + height)),
                        QRectF(QPointF(x(second), top), QPointF(x(second + pairing::FlightTime), top + height))});
    }
    return bars;
}

void paintChart(QPainter& painter, const QRectF& area, const ChartData& data)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font());
    if (data.crews.empty()) {
        painter.drawText(area, Qt::AlignCenter, QString::fromUtf8("Нет результатов: нажмите Start в главном окне"));
        painter.restore();
        return;
    }
    const Frame frame = frameOf(area, metrics, data);

    // Legend.
    double legendX = frame.legend.left();
    for (const auto& [palette, caption] : {std::pair{MexicoCrew, "Экипаж из Мехико"}, std::pair{AcapulcoCrew, "Экипаж из Аккапулько"}}) {
        const QRectF swatch(legendX, frame.legend.top() + 2, frame.legend.height() - 4, frame.legend.height() - 4);
        painter.fillRect(swatch, palette.flight);
        const QString text = QString::fromUtf8(caption);
        painter.drawText(QPointF(swatch.right() + 4, frame.legend.top() + metrics.ascent()), text);
        legendX = swatch.right() + 4 + metrics.horizontalAdvance(text) + 16;
    }
    painter.drawText(QPointF(legendX, frame.legend.top() + metrics.ascent()), QString::fromUtf8("(светлее — ожидание, мин)"));

    // Hour grid: a line at each step, a stronger one at midnight, the hour of the day above.
    const auto [start, end] = timeSpan(data);
    const double perMinute = frame.plot.width() / (end - start);
    const double minGap = metrics.horizontalAdvance(QStringLiteral("00")) + 10;
    int stepHours = 1;
    for (int step : {1, 2, 3, 4, 6, 12, 24, 48, 96, 168})
        if ((stepHours = step) * MinutesPerHour * perMinute >= minGap)
            break;
    const double firstHour = std::ceil(start / MinutesPerHour / stepHours) * stepHours;
    for (double hour = firstHour; hour * MinutesPerHour <= end; hour += stepHours) {
        const double x = frame.plot.left() + (hour * MinutesPerHour - start) * perMinute;
        const bool midnight = std::fmod(std::fmod(hour, 24) + 24, 24) == 0;
        painter.setPen(midnight ? QColor(0x70, 0x70, 0x70) : QColor(0xDD, 0xDD, 0xDD));
        painter.drawLine(QPointF(x, frame.plot.top()), QPointF(x, frame.plot.bottom()));
        painter.setPen(Qt::black);
        const QString label = QString::number(static_cast<long long>(std::fmod(std::fmod(hour, 24) + 24, 24)));
        painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2, frame.plot.top() - 4), label);
    }
    // The axis's unit, left of the hour labels.
    painter.drawText(QRectF(area.left() + 8, frame.plot.top() - 4 - metrics.ascent(), frame.labelWidth - 8, metrics.height()),
                     Qt::AlignRight | Qt::AlignTop, QString::fromUtf8("ч"));

    // One row per crew.
    const std::vector<CrewBars> bars = layoutChart(data, frame.plot);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const planner::Crew& flown = data.crews[i];
        const Palette& palette = flown.basedInMexico ? MexicoCrew : AcapulcoCrew;
        const CrewBars& crew = bars[i];
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + 8, crew.wait.top(), frame.labelWidth - 8, crew.wait.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, crewLabel(data, flown));
        painter.fillRect(crew.firstFlight, palette.flight);
        painter.fillRect(crew.wait, palette.wait);
        painter.fillRect(crew.secondFlight, palette.flight);
        const QString wait = QString::number(flown.wait);
        if (metrics.horizontalAdvance(wait) + 4 <= crew.wait.width())
            painter.drawText(crew.wait, Qt::AlignCenter, wait);
    }

    painter.drawText(frame.total, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("Суммарное время ожидания: ") + data.total);
    painter.restore();
}

RotationChart::RotationChart(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromUtf8("График смен"));
    resize(720, 420);
    setMinimumSize(360, 220);
    auto* save = new QAction(QString::fromUtf8("Сохранить как…"), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &RotationChart::saveAs);
    auto* close = new QAction(QString::fromUtf8("Закрыть"), this);
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addActions({save, close});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setToolTip(QString::fromUtf8("Ctrl+S — сохранить как PNG или SVG; Escape — закрыть"));
    setAccessibleName(QString::fromUtf8("График смен"));
    setData({});
}

QString chartText(const ChartData& data)
{
    QStringList lines;
    for (const planner::Crew& crew : data.crews)
        lines << QString::fromStdString(planner::crewText(data.departures, crew));
    if (!data.total.isEmpty())
        lines << QString::fromUtf8("Суммарное время ожидания: ") + data.total;
    return lines.join(QLatin1Char('\n'));
}

void RotationChart::setData(ChartData data)
{
    data_ = std::move(data);
    // A screen reader reads the crews and their waits as text, then the keys.
    setAccessibleDescription((data_.crews.empty() ? QString::fromUtf8("Нет результатов: нажмите Start в главном окне")
                                                  : chartText(data_)) +
                             QLatin1Char('\n') + toolTip());
    update();
}

void RotationChart::setStale(bool stale)
{
    stale_ = stale;
    setWindowTitle(stale ? QString::fromUtf8("График смен — прежнее расписание") : QString::fromUtf8("График смен"));
    update();
}

void RotationChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(painter, rect(), data_);
    if (stale_) {
        // Greyed, with the reason across the top.
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
        const QString reason = QString::fromUtf8(windowlogic::StaleResultsText);
        const QRectF band(0, 0, width(), fontMetrics().height() + 8);
        painter.fillRect(band, QColor(0xF2, 0xF2, 0xF2));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(band, Qt::AlignCenter, reason);
    }
}

bool RotationChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Each bar explains its crew, as the matrix and the pairs do.
        const auto* help = static_cast<QHelpEvent*>(event);
        const int crew = crewAt(data_, rect(), QFontMetricsF(font()), help->pos());
        if (crew >= 0)
            QToolTip::showText(help->globalPos(),
                               wrappedToolTip(QString::fromStdString(planner::crewText(
                                                  data_.departures, data_.crews[static_cast<std::size_t>(crew)])),
                                              fontMetrics()),
                               this);
        else
            QToolTip::showText(help->globalPos(), toolTip(), this);
        return true;
    }
    return QWidget::event(event);
}

bool RotationChart::saveTo(const QString& path, QString& error) const
{
    return savePicture(path, size(), devicePixelRatioF(), font(), windowTitle(),
                       [this](QPainter& painter, const QRectF& area) { paintChart(painter, area, data_); }, error);
}

void RotationChart::saveAs()
{
    askAndSavePicture(this, windowTitle(), QString(), [this](const QString& path, QString& error) { return saveTo(path, error); });
}
