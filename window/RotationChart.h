#pragma once

#include "windowlogic/RotationLayout.h"

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// Draws the rotation chart (windowlogic/RotationLayout) into `area` of any paint device: widget,
// image, SVG or printer page.
void paintChart(QPainter& painter, const QRectF& area, const windowlogic::RotationData& data);

// The rotation chart window: one row per crew on a time axis in hours, bars coloured by the
// crew's base city, the wait in minutes on each wait bar and the total under the chart. It
// follows every Start run, copies its crews as tab-separated text and saves itself as PNG or SVG.
class RotationChart : public QWidget {
    Q_OBJECT

public:
    explicit RotationChart(QWidget* parent = nullptr);

    void setData(windowlogic::RotationData data);
    const windowlogic::RotationData& data() const { return data_; }
    // Shows the chart as belonging to the timetable before the last change, or not.
    void setStale(bool stale);
    bool isStale() const { return stale_; }

    // Writes the chart at its window's size; the format follows the name's ending (.svg or
    // anything else for PNG). Returns false and says why in `error` when the file cannot be
    // written.
    bool saveTo(const QString& path, QString& error) const;

public slots:
    void saveAs();
    void copy();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    windowlogic::RotationData data_;
    bool stale_ = false;
};
