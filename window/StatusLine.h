#pragma once

#include <QLabel>

// The line under the window's controls: why a run was refused, that the pairing shown is not
// the smallest, that the results belong to the previous timetable, what a paste left out. It
// wraps over two lines, so a whole reason stays readable at the window's smallest size, and it
// is its own accessible name, so a screen reader reads all of it.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void say(const QString& text);
    void clear();
};
