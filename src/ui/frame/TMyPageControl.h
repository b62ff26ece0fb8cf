#pragma once

#include <QColor>
#include <QList>
#include <QTabBar>

class QToolButton;

// The main window's tab bar: one tab per child window, named after it, drawn in the colours of
// the active and the other tabs, and a close button "×" on the active tab only.
class TMyPageControl final : public QTabBar {
    Q_OBJECT
    Q_PROPERTY(QColor ActivePageColor READ ActivePageColor WRITE setActivePageColor)
    Q_PROPERTY(QColor DeActivePageColor READ DeActivePageColor WRITE setDeActivePageColor)

public:
    explicit TMyPageControl(QWidget *parent = nullptr);
    ~TMyPageControl() override;

    // Adds a tab named `tsName` with the caption `CapStr` (also its tool tip) and its close
    // button "btn" + `tsName`, and makes it the active tab. An empty name is refused with a
    // message; false then.
    bool AddPage(const QString &tsName, const QString &CapStr);
    // Removes the tab and its close button; false for an index that is not a tab.
    bool FreePage(int TabIndex);
    // The first tab with this name, or -1.
    int PageIndex(const QString &tsName) const;
    QString PageName(int index) const;
    // The close button of tab `index` (every tab has one; only the active tab's is visible).
    QToolButton *CloseButton(int index) const;

    QColor ActivePageColor() const { return FActivePageColor; }
    void setActivePageColor(const QColor &color);
    QColor DeActivePageColor() const { return FDeActivePageColor; }
    void setDeActivePageColor(const QColor &color);

    // The prefix of a close button's name; the rest is the name of its tab.
    static QString closeButtonPrefix() { return QStringLiteral("btn"); }

signals:
    // A close button was clicked; its object name tells the tab.
    void BtnClick(QToolButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateCloseButtons();
    QToolButton *makeCloseButton(const QString &tsName);

    QList<QToolButton *> FCloseBtn; // one per tab, in tab order
    QColor FActivePageColor;
    QColor FDeActivePageColor;
};
