/*
 * Reads and checks a number typed in a line edit, and marks a refused text with a pale red ground.
 * The mark is a dynamic property plus a style sheet on the edit. editingFinished runs finished().
 * That either rewrites the text as its number and emits numberTaken, or marks the text and
 * schedules one deferred refusal. textEdited clears both the mark and the remembered refused text.
 */
#include "NumberField.h"

#include "DialogService.h"
#include "TypedNumber.h"

#include <QLineEdit>
#include <QTimer>

namespace {

const char *const RefusedProperty = "refusedNumber";

} // namespace

QColor refusedColor() {
    return QColor(0xFF, 0xD6, 0xD6);
}

void setRefusedMark(QLineEdit *edit, bool refused) {
    // Returning early when the mark already matches avoids resetting the style sheet. Setting it
    // replaces any style sheet the edit had.
    if (hasRefusedMark(edit) == refused)
        return;
    edit->setProperty(RefusedProperty, refused);
    edit->setStyleSheet(refused
                            ? QStringLiteral("QLineEdit { background-color: %1; }").arg(refusedColor().name())
                            : QString());
}

bool hasRefusedMark(const QLineEdit *edit) {
    return edit->property(RefusedProperty).toBool();
}

NumberField::NumberField(QLineEdit *edit, std::function<int()> decimals)
    : QObject(edit), m_edit(edit), m_decimals(std::move(decimals)) {
    connect(edit, &QLineEdit::editingFinished, this, &NumberField::finished);
    // Typing again clears the mark; the next leaving reads the new text.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        setRefusedMark(m_edit, false);
        m_announced.clear();
    });
}

std::optional<Money> NumberField::value() const {
    return readTypedNumber(m_edit->text(), m_decimals());
}

void NumberField::setValue(const Money &value) {
    m_edit->setText(value.toString(m_decimals()));
    setRefusedMark(m_edit, false);
}

void NumberField::finished() {
    if (m_edit->isReadOnly())
        return;
    const std::optional<Money> number = value();
    if (!number) {
        setRefusedMark(m_edit, true);
        // After the key or the click that left the field: a message box in the middle of a
        // focus change would swallow that click.
        QTimer::singleShot(0, this, [this] {
            // All of this is checked again after the delay. By then the field may be hidden,
            // retyped into a readable text, or already announced, for example by check() during a
            // save run by the same click.
            if (m_edit->isVisible() && !value() && m_announced != m_edit->text())
                refuse();
        });
        return;
    }
    // An empty text that reads is left empty rather than rewritten as a number.
    if (!m_edit->text().trimmed().isEmpty())
        setValue(*number);
    setRefusedMark(m_edit, false);
    emit numberTaken();
}

bool NumberField::check() {
    if (value()) {
        setRefusedMark(m_edit, false);
        return true;
    }
    refuse();
    return false;
}

void NumberField::refuse() {
    setRefusedMark(m_edit, true);
    // The text is remembered before the message box opens, so the deferred check in finished()
    // does not announce the same text a second time.
    m_announced = m_edit->text();
    showInfo(numberRefusalMessage());
    m_edit->setFocus();
    m_edit->selectAll();
}
