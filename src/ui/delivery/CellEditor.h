#pragma once

#include <QLineEdit>

class QToolButton;

// The in-place editor of a line-grid cell: a line edit, with a small "…" button at its right end
// in cells that offer a chooser; there a double click asks for the chooser as the button does.
class CellEditor final : public QLineEdit {
    Q_OBJECT

public:
    CellEditor(bool withButton, QWidget *parent = nullptr);

    QToolButton *button() const { return m_button; }

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QToolButton *m_button = nullptr;
};
