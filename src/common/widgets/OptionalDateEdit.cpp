#include "OptionalDateEdit.h"

#include "Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

// The lowest date stands for "no date"; it shows as the special value text.
const QDate EmptyDate(1900, 1, 1);

} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : QDateEdit(parent) {
    setMinimumDate(EmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setDate(EmptyDate);
}

QDate OptionalDateEdit::value() const {
    return isEmpty() ? QDate() : date();
}

void OptionalDateEdit::setValue(const QDate &value) {
    setDate(value.isValid() && value > EmptyDate ? value : EmptyDate);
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
