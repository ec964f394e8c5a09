#pragma once

#include <QLineEdit>

// A line of text the user reads and copies but never types into, such as the total. A screen
// reader hears it as read-only text with its value, not as an editable field (Qt's own
// interface for line edits reports even a read-only one as editable).
class ReadOnlyField : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyField(QWidget* parent = nullptr);
};
