#pragma once

#include <QObject>
#include <QSet>

class QWidget;

// Enter moves on to the next control of a form, as Tab does, so that a form is filled in from
// the keyboard alone. Made once the form's controls are built, it watches the form's line
// edits, combo boxes, spin and date boxes, check boxes and radio buttons; multi-line editors
// keep Enter for new lines and buttons keep it for clicking, unless a button is watched too
// (a small button beside a field). Read-only boxes are passed over.
//
//     auto *enter = new EnterMovesFocus(this);
//     connect(enter, &EnterMovesFocus::enterPressed, this, [this](QWidget *control) {
//         if (control == m_remarkEdit) save();
//     });
class EnterMovesFocus final : public QObject {
    Q_OBJECT

public:
    explicit EnterMovesFocus(QWidget *form);

    // Leaves Enter in `control` to the control itself (a search box that searches on Enter).
    void exclude(QWidget *control);
    // Moves on from `control` as well (a button that belongs to a field).
    void watch(QWidget *control);
    // The control Enter moves to from `control`: the next one in the tab order that takes
    // input; null when there is none.
    QWidget *nextControl(QWidget *control) const;

signals:
    // Enter was pressed in `control`, just before the focus moves on.
    void enterPressed(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    QSet<QWidget *> m_excluded;
};
