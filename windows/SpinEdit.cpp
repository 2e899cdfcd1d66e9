#include "windows/SpinEdit.h"

#include "platform/StrictNumbers.h"

#include <QLineEdit>
#include <limits>

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    // The box itself accepts every whole number: the bounds of the window are applied on
    // leaving the box, not while typing, so "12" can be typed and then becomes 8.
    QSpinBox::setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

void SpinEdit::setBounds(int minValue, int maxValue)
{
    minValue_ = minValue;
    maxValue_ = maxValue;
    setValueChecked(Value());
}

int SpinEdit::clampToBounds(int value) const
{
    if (minValue_ == maxValue_)
        return value;
    return std::clamp(value, minValue_, maxValue_);
}

int SpinEdit::Value() const
{
    int value = 0;
    if (!TryStrToInt(lineEdit()->text(), value))
        return minValue_;
    return value;
}

void SpinEdit::setValueChecked(int value)
{
    const int bounded = clampToBounds(value);
    setValue(bounded);
    // setValue leaves the text alone when the value did not change, but the text may hold
    // something else the user typed.
    lineEdit()->setText(QString::number(bounded));
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    if (minValue_ != maxValue_)
        setValueChecked(Value());
    QSpinBox::focusOutEvent(event);
}

void SpinEdit::stepBy(int steps)
{
    setValueChecked(Value() + steps);
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    if (input.isEmpty() || input == QLatin1String("-") || input == QLatin1String("+"))
        return QValidator::Intermediate;
    int value = 0;
    return TryStrToInt(input, value) ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString& text) const
{
    int value = 0;
    return TryStrToInt(text, value) ? value : minValue_;
}

void SpinEdit::fixup(QString& input) const
{
    int value = 0;
    if (!TryStrToInt(input, value))
        input = QString::number(minValue_);
}
