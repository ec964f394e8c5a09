#include "CountSpinEdit.h"

#include <QLineEdit>

#include <algorithm>

CountSpinEdit::CountSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(false);
}

QValidator::State CountSpinEdit::validate(QString& input, int& /*pos*/) const
{
    bool isInteger = false;
    const int value = input.trimmed().toInt(&isInteger);
    return isInteger && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                                 : QValidator::Intermediate;
}

void CountSpinEdit::fixup(QString& input) const
{
    bool isInteger = false;
    const qlonglong value = input.trimmed().toLongLong(&isInteger);
    const qlonglong corrected = isInteger ? std::clamp<qlonglong>(value, minimum(), maximum()) : minimum();
    input = QString::number(corrected);
}

QString CountSpinEdit::correctedText()
{
    QString corrected = lineEdit()->text();
    int pos = 0;
    if (validate(corrected, pos) != QValidator::Acceptable)
        fixup(corrected);
    setValue(corrected.toInt());
    lineEdit()->setText(corrected);
    return corrected;
}

void CountSpinEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
    correctedText();
}

void CountSpinEdit::focusOutEvent(QFocusEvent* event)
{
    correctedText();
    QSpinBox::focusOutEvent(event);
}
