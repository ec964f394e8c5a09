#pragma once

#include <QSpinBox>

// The flight count field. Any text may be typed; it steps by 1 within its bounds with its
// buttons and the arrow keys, and when it loses focus (or before a run reads it) its text is
// corrected by the shared rule of windowlogic/FlightCount.h: a text that is not an integer
// becomes the minimum and an integer outside the bounds the nearer bound.
class CountSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit CountSpinEdit(QWidget* parent = nullptr);

    // Applies the correction now and returns the corrected text.
    QString correctedText();

    // Replaces the text and corrects it at once.
    void setText(const QString& text);

    // The note of the last correction ("Количество рейсов исправлено: 1 → 2, допустимо 2–15"),
    // handed over once; empty when there was none since, or a count has been typed since.
    QString takeNote();

signals:
    // The field has just corrected a typed count; `note` says how.
    void corrected(const QString& note);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString note_;
};
