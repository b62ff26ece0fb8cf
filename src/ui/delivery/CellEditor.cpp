/*
 * Makes a frameless line edit for a grid cell and, when asked for, lays a tool button over its
 * right end, placed again on every resize; a double click then emits the button's signal instead
 * of selecting a word.
 */
#include "CellEditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

CellEditor::CellEditor(bool withButton, QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    if (!withButton)
        return;
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnEllipsis"));
    m_button->setText(QStringLiteral("…"));
    // The button takes no focus, so clicking it leaves the focus in the text.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &CellEditor::buttonClicked);
}

void CellEditor::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    if (!m_button)
        return;
    // As wide as a vertical scroll bar, the whole height of the cell.
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_button->setGeometry(width() - w, 0, w, height());
    // The right text margin keeps typed text from running under the button.
    setTextMargins(0, 0, w, 0);
}

void CellEditor::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!m_button) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit buttonClicked();
}
