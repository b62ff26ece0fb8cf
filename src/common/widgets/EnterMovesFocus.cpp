/*
 * Turns Return and keypad Enter into a move to the next input control of a form. The constructor
 * installs this object as event filter on the watched controls that exist at that moment; later
 * ones join only through watch(). eventFilter emits enterPressed first. Only if the control still
 * exists and still has the focus does it move on, to the control nextControl finds by walking the
 * focus chain.
 */
#include "EnterMovesFocus.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

bool isWatched(const QWidget *w) {
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QRadioButton *>(w);
}

bool takesInput(const QWidget *w) {
    // A control with a focus proxy is passed over, because its proxy is the widget that takes the
    // focus.
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *box = qobject_cast<const QAbstractSpinBox *>(w))
        return !box->isReadOnly();
    return true;
}

} // namespace

EnterMovesFocus::EnterMovesFocus(QWidget *form) : QObject(form), m_form(form) {
    for (QWidget *w : form->findChildren<QWidget *>())
        if (isWatched(w) && !(qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget())))
            w->installEventFilter(this);
}

void EnterMovesFocus::exclude(QWidget *control) {
    m_excluded.insert(control);
}

void EnterMovesFocus::watch(QWidget *control) {
    control->installEventFilter(this);
}

QWidget *EnterMovesFocus::nextControl(QWidget *control) const {
    // The walk stops when it comes back round to `control`, so a form with no other input control
    // gives null instead of looping.
    for (QWidget *w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain())
        if (m_form->isAncestorOf(w) && takesInput(w))
            return w;
    return nullptr;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only the keypad modifier may come with the key. Shift+Enter or Ctrl+Enter pass through to
    // the control untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || m_excluded.contains(control))
        return false;
    QPointer<QWidget> guard(control);
    emit enterPressed(control);
    // The handler may have closed the form or moved the focus itself.
    if (guard && guard->hasFocus())
        if (QWidget *next = nextControl(control))
            next->setFocus(Qt::TabFocusReason);
    // The key is consumed even when no next control exists, so a watched control never sees a
    // plain Enter.
    return true;
}
