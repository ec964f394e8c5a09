#pragma once

#include <QScrollArea>

// A scroll area that a screen reader may walk while its scroll bars come and go. A screen reader
// asks for a child by a number it counted a moment before; Qt's own accessible interface for
// scroll areas (Qt 6.4) reads past its list of children when a scroll bar has gone meanwhile,
// and the window crashed. This area's interface takes its children as any widget's, and answers
// nothing for a number out of range.
class AccessibleScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit AccessibleScrollArea(QWidget* parent = nullptr);
};
