#include "StatusLine.h"

#include <QAccessible>

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines from the start, so a long reason never resizes the window.
    setMinimumHeight(2 * fontMetrics().lineSpacing() + 2);
}

void StatusLine::say(const QString& text)
{
    setText(text);
    setAccessibleName(text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void StatusLine::clear()
{
    say(QString());
}
