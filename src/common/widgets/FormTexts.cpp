/*
 * Applies one change to every control of a form: trimming the texts, emptying them, or setting
 * them read-only. controlsOf gathers all descendants of the form except the line edits owned by
 * combo boxes and spin boxes. Each routine then dispatches on the widget's class with
 * qobject_cast, and only the first matching branch runs. A null form gives an empty list, so
 * nothing happens.
 */
#include "FormTexts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace {

// The line edit inside a combo box or spin box belongs to its owner: changing it directly would
// leave the owner's value and its text out of step.
bool isInnerEditor(const QWidget *widget) {
    const QWidget *parent = widget->parentWidget();
    return qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent);
}

QList<QWidget *> controlsOf(QWidget *form) {
    QList<QWidget *> controls;
    if (!form)
        return controls;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        if (!isInnerEditor(widget))
            controls << widget;
    }
    return controls;
}

// Removes white space at both ends through a cursor, so the characters in between keep their
// formatting and the edit keeps its undo history.
void trimDocument(QTextDocument *document) {
    // characterCount includes the closing paragraph separator. For " ab " the count is 5 and last
    // is 4; the loops below end with end 3 and begin 1, and the two removals leave "ab".
    const int last = document->characterCount() - 1; // the final paragraph separator stays
    int end = last;
    while (end > 0 && document->characterAt(end - 1).isSpace())
        --end;
    int begin = 0;
    while (begin < end && document->characterAt(begin).isSpace())
        ++begin;
    // Nothing to trim, so the function returns before any cursor edit is made.
    if (begin == 0 && end == last)
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The tail is removed before the head. Removing the head first would shift the positions held
    // in end and last.
    if (end < last) {
        cursor.setPosition(end);
        cursor.setPosition(last, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (begin > 0) {
        cursor.setPosition(0);
        cursor.setPosition(begin, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

} // namespace

void trimAllTexts(QWidget *form) {
    for (QWidget *widget : controlsOf(form)) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            const QString trimmed = edit->text().trimmed();
            // The text is set only when trimming changed it, so an edit that is already trimmed is
            // not rewritten.
            if (trimmed != edit->text())
                edit->setText(trimmed);
        } else if (auto *textEdit = qobject_cast<QTextEdit *>(widget)) {
            trimDocument(textEdit->document());
        } else if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(widget)) {
            trimDocument(plainEdit->document());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable()) {
            const QString trimmed = combo->currentText().trimmed();
            if (trimmed != combo->currentText())
                combo->setEditText(trimmed);
        }
    }
}

void clearAllTexts(QWidget *form) {
    for (QWidget *widget : controlsOf(form)) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->clear();
        } else if (auto *textEdit = qobject_cast<QTextEdit *>(widget)) {
            textEdit->clear();
        } else if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(widget)) {
            plainEdit->clear();
        } else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable()) {
            combo->clearEditText();
        } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
            spin->setValue(spin->minimum());
        } else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(widget)) {
            doubleSpin->setValue(doubleSpin->minimum());
        }
    }
}

void setAllReadOnly(QWidget *form) {
    for (QWidget *widget : controlsOf(form)) {
        // The property is found through the meta-object, so any class with a writable readOnly
        // property is reached without naming it. A missing or non-writable property leaves the
        // widget as it is.
        const int index = widget->metaObject()->indexOfProperty("readOnly");
        if (index >= 0 && widget->metaObject()->property(index).isWritable())
            widget->setProperty("readOnly", true);
    }
}
