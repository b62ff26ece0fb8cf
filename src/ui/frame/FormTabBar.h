#pragma once

#include <QColor>
#include <QList>
#include <QTabBar>

class QToolButton;

// The main window's tab bar: one tab per child window, named after it, drawn in the colours of
// the active and the other tabs, and a close button "×" on the active tab only.
class FormTabBar final : public QTabBar {
    Q_OBJECT
    Q_PROPERTY(QColor activePageColor READ activePageColor WRITE setActivePageColor)
    Q_PROPERTY(QColor inactivePageColor READ inactivePageColor WRITE setInactivePageColor)

public:
    explicit FormTabBar(QWidget *parent = nullptr);
    ~FormTabBar() override;

    // Adds a tab named `tabName` with the caption `caption` (also its tool tip) and its close
    // button "btn" + `tabName`, and makes it the active tab. An empty name is refused with a
    // message; false then.
    bool addPage(const QString &tabName, const QString &caption);
    // Removes the tab and its close button; false for an index that is not a tab.
    bool removePage(int index);
    // The first tab with this name, or -1.
    int pageIndex(const QString &tabName) const;
    QString pageName(int index) const;
    // The close button of tab `index` (every tab has one; only the active tab's is visible).
    QToolButton *closeButton(int index) const;
    // A page that is not closable never shows its close button (the start page).
    void setPageClosable(int index, bool closable);

    QColor activePageColor() const { return m_activePageColor; }
    void setActivePageColor(const QColor &color);
    QColor inactivePageColor() const { return m_inactivePageColor; }
    void setInactivePageColor(const QColor &color);

    // The prefix of a close button's name; the rest is the name of its tab.
    static QString closeButtonPrefix() { return QStringLiteral("btn"); }

signals:
    // A close button was clicked; its object name tells the tab.
    void closeButtonClicked(QToolButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateCloseButtons();
    QToolButton *makeCloseButton(const QString &tabName);

    QList<QToolButton *> m_closeButtons; // one per tab, in tab order
    QColor m_activePageColor;
    QColor m_inactivePageColor;
};
