#pragma once

#include "windowlogic/CurveChart.h"

#include <QString>
#include <QWidget>

#include <functional>

// A rule curve (windowlogic/CurveChart) as a control: focusable, its values read out, the value
// under the mouse in a tooltip, Ctrl+C copies its values as tab-separated text, and Ctrl+S (or
// its context menu) saves it as PNG or SVG like the rotation chart.
class RuleCurve : public QWidget {
    Q_OBJECT

public:
    explicit RuleCurve(QWidget* parent = nullptr);
    void setData(windowlogic::CurveData data);
    const windowlogic::CurveData& data() const { return data_; }
    bool saveTo(const QString& path, QString& error) const;
    // The timetable file the proposed picture name goes beside, asked each time Save as opens
    // (empty: none yet).
    void setTimetableFile(std::function<QString()> timetableFile) { timetableFile_ = std::move(timetableFile); }

public slots:
    void saveAs();
    void copy();

signals:
    // The picture was written to `path`.
    void saved(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    windowlogic::CurveData data_;
    std::function<QString()> timetableFile_;
};
