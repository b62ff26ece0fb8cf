#pragma once

#include "Money.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

// Watches a line edit in which a number is typed (a price, an amount, a freight). When the
// operator leaves it or presses Enter, the text is read by readTypedNumber and shown as the
// number it stands for. A text that does not read stays as typed, marked, and - once the key or
// click that left the field is done with - the operator hears numberRefusalMessage() and is put
// back into the field. A save asks check() first and stores nothing while it says no.
class NumberField final : public QObject {
    Q_OBJECT

public:
    // `decimals` gives the places the number is read and shown with (the settings may change).
    NumberField(QLineEdit *edit, std::function<int()> decimals);

    QLineEdit *edit() const { return m_edit; }
    // The number the text stands for; nothing while it does not read.
    std::optional<Money> value() const;
    // Before a save: true when the text reads; otherwise the field is marked, the operator hears
    // why and the field gets the focus.
    bool check();
    // Shows `value` with the field's places, unmarked.
    void setValue(const Money &value);

signals:
    // The text was read and is shown as its number.
    void numberTaken();

private:
    void finished();
    void refuse();

    QLineEdit *m_edit;
    std::function<int()> m_decimals;
    // The refused text the operator was told about, so that one refusal is said once.
    QString m_announced;
};

// The ground of a field or cell whose typed text was refused.
QColor refusedColor();
// Marks a line edit whose text was refused, or clears the mark.
void setRefusedMark(QLineEdit *edit, bool refused);
bool hasRefusedMark(const QLineEdit *edit);
