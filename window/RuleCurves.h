#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

// A small chart of what a rule of the service costs: the smallest total against one number,
// as bars (one per value, such as the crews based in Mexico City) or as steps (a total that
// holds from one value to the next, such as the minimum layover). One value is marked: the
// split Start shows, or the rule in force.
struct CurveData {
    QString title;
    QString axis; // what the values along the bottom are
    bool bars = false;
    struct Point {
        int x = 0;
        std::optional<std::int64_t> total; // nothing: no pairing
    };
    std::vector<Point> points; // increasing x; a step holds until the next point's x
    int lastX = 0;             // where the last step ends
    std::optional<int> marked;
    QString markCaption;

    // The total at `x`, and whether `x` lies within the chart.
    std::optional<std::int64_t> totalAt(int x) const;
    bool covers(int x) const { return !points.empty() && x >= points.front().x && x <= lastX; }
    // Every value in words, for a screen reader and the chart's tooltip.
    QString described() const;
};

// Where the chart's parts go in `area`: the title (wrapped to as many lines as it needs), the
// plot below it clear of the top total's label, and the labels of both axes at round values
// spaced to be read. Without any total, only the title, plot and axis are set.
struct CurveLayout {
    QRectF title;
    QRectF plot;
    QRectF axis; // the values' labels, then the axis caption
    std::optional<std::int64_t> least;
    std::optional<std::int64_t> most;
    double floor = 0; // the total at the plot's bottom
    int firstX = 0;
    int valueCount = 1;
    std::vector<std::pair<QRectF, QString>> totalLabels; // up the left side
    std::vector<std::pair<QRectF, QString>> valueLabels; // along the bottom

    double y(double total) const { return plot.bottom() - plot.height() * (total - floor) / (static_cast<double>(*most) - floor); }
    double x(double value) const { return plot.left() + plot.width() * (value - firstX) / valueCount; }
};
CurveLayout layOutCurve(const QRectF& area, const QFontMetricsF& metrics, const CurveData& data);

// Draws the chart into `area` of any paint device.
void paintCurve(QPainter& painter, const QRectF& area, const CurveData& data);

// The chart as a control: focusable, its values read out, the value under the mouse in a
// tooltip, and Ctrl+S (or its context menu) saves it as PNG or SVG like the rotation chart.
class RuleCurve : public QWidget {
    Q_OBJECT

public:
    explicit RuleCurve(QWidget* parent = nullptr);
    void setData(CurveData data);
    const CurveData& data() const { return data_; }
    bool saveTo(const QString& path, QString& error) const;
    // Where Save as proposes to put the picture, asked each time it opens.
    void setProposedPath(std::function<QString()> proposedPath) { proposedPath_ = std::move(proposedPath); }

public slots:
    void saveAs();

signals:
    // The picture was written to `path`.
    void saved(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    CurveData data_;
    std::function<QString()> proposedPath_;
};
