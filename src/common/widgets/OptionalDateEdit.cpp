#include "OptionalDateEdit.h"

#include "Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

// The box shows its special text at its lowest date: nothing when empty, or a date it cannot
// show itself (before the year 100). The operator picks dates after it.
const QDate Lowest(100, 1, 1);
const QString Format = QStringLiteral("yyyy-MM-dd");

} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : QDateEdit(parent) {
    setMinimumDate(Lowest);
    setCalendarPopup(true);
    setDisplayFormat(Format);
    setValue(QDate());
    // What the operator types or picks becomes the value; stepped down to the lowest date, the
    // box is empty.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &shown) {
        if (m_setting)
            return;
        m_value = shown > Lowest ? shown : QDate();
        setSpecialValueText(QStringLiteral(" "));
    });
}

void OptionalDateEdit::setValue(const QDate &value) {
    m_value = value.isValid() ? value : QDate();
    m_setting = true;
    if (m_value.isValid() && m_value > Lowest) {
        setSpecialValueText(QStringLiteral(" "));
        setDate(m_value);
    } else {
        setSpecialValueText(m_value.isValid() ? m_value.toString(Format) : QStringLiteral(" "));
        setDate(Lowest);
    }
    m_setting = false;
}

void OptionalDateEdit::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setValue(QDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void OptionalDateEdit::mousePressEvent(QMouseEvent *event) {
    if (isEmpty() && calendarWidget()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    QDateEdit::mousePressEvent(event);
}
