#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

// Types `text` into whatever has the focus, as an operator would: ASCII characters as key
// presses; Chinese characters through an input method, which shows its composition first and then
// commits the character; full-width digits and signs as an input method commits them, at once.
inline void typeText(const QString &text) {
    for (const QChar c : text) {
        if (!QApplication::focusWidget())
            return;
        if (c.unicode() < 0x80) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            continue;
        }
        const bool fullWidth = c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E;
        if (!fullWidth) {
            QInputMethodEvent composing(QStringLiteral("pinyin"), {});
            QApplication::sendEvent(QApplication::focusWidget(), &composing);
        }
        // The composition may have opened an editor that now has the focus.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
    }
}

// Presses a key on whatever has the focus.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, key, modifiers);
}
