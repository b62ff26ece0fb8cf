#pragma once

#include <QDate>
#include <QDateEdit>

// A date box that may be empty, for dates that are not always known (an employee's birth
// date): empty shows nothing and reads as a null date. Delete empties it; typing a date or
// picking one in the calendar fills it. The calendar of an empty box opens on today's month.
//
// Empty is a state of its own, not a date: every date a column may hold (1900-01-01 and earlier
// included) is shown and read back as it is, so that saving a record unchanged changes nothing.
class OptionalDateEdit final : public QDateEdit {
    Q_OBJECT

public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    // The date, or a null date when empty.
    QDate value() const { return m_value; }
    // A null or invalid date empties the box.
    void setValue(const QDate &date);
    bool isEmpty() const { return !m_value.isValid(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QDate m_value;
    bool m_setting = false;
};
