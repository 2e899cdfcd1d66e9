#pragma once

#include <QSpinBox>

// A whole-number spin box whose value is its text read as a whole number, the minimum when the
// text is not one. Any number can be typed; bounds, when the minimum and maximum differ, are
// enforced when a value is set and when the box loses the keyboard focus. Equal bounds mean none.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void setBounds(int minValue, int maxValue);
    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }

    // The value as the window's logic reads it.
    int Value() const;
    void setValueChecked(int value);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    int clampToBounds(int value) const;

    int minValue_ = 0;
    int maxValue_ = 0;
};
