/*
 * Lets a count be typed freely and corrects it through windowlogic::correctCount, whether Qt asks
 * through fixup or the program through correctedText. Only correctedText keeps a note and emits
 * the signal.
 */
#include "CountSpinEdit.h"

#include "windowlogic/FlightCount.h"

#include <QLineEdit>

#include <utility>

CountSpinEdit::CountSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // valueChanged waits for the end of typing instead of following each key.
    setKeyboardTracking(false);
    setAccessibleDescription(QString::fromUtf8(windowlogic::CountRangeText));
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { note_.clear(); });
}

QValidator::State CountSpinEdit::validate(QString& input, int& /*pos*/) const
{
    // Never Invalid, which would make Qt refuse the keystroke.
    return windowlogic::correctCount(input.toStdString()).note.empty() ? QValidator::Acceptable : QValidator::Intermediate;
}

void CountSpinEdit::fixup(QString& input) const
{
    input = QString::fromStdString(windowlogic::correctCount(input.toStdString()).count);
}

QString CountSpinEdit::correctedText()
{
    const windowlogic::CountCorrection correction = windowlogic::correctCount(lineEdit()->text().toStdString());
    const QString corrected = QString::fromStdString(correction.count);
    setValue(corrected.toInt());
    // Text set in code does not emit textEdited, so the note of an earlier correction survives.
    lineEdit()->setText(corrected);
    if (!correction.note.empty()) {
        note_ = QString::fromStdString(correction.note);
        emit this->corrected(note_);
    }
    return corrected;
}

void CountSpinEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
    correctedText();
}

QString CountSpinEdit::takeNote()
{
    return std::exchange(note_, QString());
}

void CountSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Runs before the base class, which could otherwise correct the text through fixup and leave
    // no note.
    correctedText();
    QSpinBox::focusOutEvent(event);
}
