#pragma once

#include "planner/FlightLabels.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

// What the rotation chart shows: the crews of the pairing on view (Start's or a variant's), one
// per row, each flying at the times planner::crewTimes gives, and the total line.
struct ChartData {
    planner::Departures departures;
    std::vector<planner::Crew> crews;
    QString total;
};

// The chart as text for a screen reader: one line per crew as the variant's composition says it
// (planner::crewText), then the total line. O(n).
QString chartText(const ChartData& data);

// Where one crew's bars stand: the first flight, the wait on the ground, the flight back.
struct CrewBars {
    QRectF firstFlight;
    QRectF wait;
    QRectF secondFlight;
};

// The bars of every crew in `plot`, one row each from the top, on a time axis that runs from
// the hour before the earliest departure to the hour after the last landing. O(n).
std::vector<CrewBars> layoutChart(const ChartData& data, const QRectF& plot);

// The crew whose bar is at `point` of a chart drawn into `area` with a font of `metrics`, or -1.
int crewAt(const ChartData& data, const QRectF& area, const QFontMetricsF& metrics, const QPointF& point);

// Draws the chart into `area` of any paint device: widget, image, SVG or printer page.
void paintChart(QPainter& painter, const QRectF& area, const ChartData& data);

// The rotation chart window: one row per crew on a time axis in hours, bars coloured by the
// crew's base city, the wait in minutes on each wait bar and the total under the chart. It
// follows every Start run and saves itself as PNG or SVG.
class RotationChart : public QWidget {
    Q_OBJECT

public:
    explicit RotationChart(QWidget* parent = nullptr);

    void setData(ChartData data);
    const ChartData& data() const { return data_; }
    // Shows the chart as belonging to the timetable before the last change, or not.
    void setStale(bool stale);
    bool isStale() const { return stale_; }

    // Writes the chart at its window's size; the format follows the name's ending (.svg or
    // anything else for PNG). Returns false and says why in `error` when the file cannot be
    // written.
    bool saveTo(const QString& path, QString& error) const;

public slots:
    void saveAs();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    ChartData data_;
    bool stale_ = false;
};
