#pragma once

#include <QDateEdit>

// A date box that may be empty, for dates that are not always known (an employee's birth
// date): empty shows nothing and reads as a null date. Delete empties it; typing a date or
// picking one in the calendar fills it. The calendar of an empty box opens on today's month.
class OptionalDateEdit final : public QDateEdit {
    Q_OBJECT

public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    // The date, or a null date when empty.
    QDate value() const;
    // A null or invalid date empties the box.
    void setValue(const QDate &date);
    bool isEmpty() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
