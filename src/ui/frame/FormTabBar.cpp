/*
 * Manages a tab bar whose tabs hold their name in the tab data and their caption as text, each
 * with its own close button kept in m_closeButtons at the same index as its tab. addPage appends
 * both the tab and its button, and removePage takes both out at one index, so the list stays in
 * step with the tabs. Only the current tab's button is visible, and only while it is enabled.
 * paintEvent fills each tab in the active or inactive colour and fits the caption beside the
 * button.
 */
#include "FormTabBar.h"

#include "DialogService.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

namespace {

// Left margin of the caption inside the coloured fill, in pixels.
constexpr int TextIndent = 5;

} // namespace

FormTabBar::FormTabBar(QWidget *parent)
    : QTabBar(parent), m_activePageColor(palette().color(QPalette::Light)),
      m_inactivePageColor(palette().color(QPalette::Button)) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    // Each change of the current tab moves the visible close button to the new tab.
    connect(this, &QTabBar::currentChanged, this, &FormTabBar::updateCloseButtons);
}

FormTabBar::~FormTabBar() = default;

QToolButton *FormTabBar::makeCloseButton(const QString &tabName) {
    auto *button = new QToolButton(this);
    // The object name carries the tab name, so the receiver of closeButtonClicked can find the tab
    // again.
    button->setObjectName(closeButtonPrefix() + tabName);
    button->setText(QStringLiteral("×"));
    button->setToolTip(QStringLiteral("关闭"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    QFont f = button->font();
    f.setBold(true);
    f.setPointSizeF(font().pointSizeF() + 3);
    button->setFont(f);
    // The side is the bar height capped at 30, less 8, and at least 16; before layout the height
    // is 0 and 30 is used. A 30-pixel bar gives 22, a 20-pixel bar 16.
    const int side = qMax(16, (height() > 0 ? qMin(height(), 30) : 30) - 8);
    button->setFixedSize(side, side);
    // Grey until the mouse is over it, then red.
    button->setStyleSheet(QStringLiteral("QToolButton { color: #6d6d6d; border: none; padding: 0; }"
                                         "QToolButton:hover { color: red; }"));
    connect(button, &QToolButton::clicked, this, [this, button] { emit closeButtonClicked(button); });
    return button;
}

bool FormTabBar::addPage(const QString &tabName, const QString &caption) {
    if (tabName.isEmpty()) {
        showInfo(QStringLiteral("PageContrl名称不能为空!"));
        return false;
    }
    // The button is listed before addTab, because adding the first tab emits currentChanged and
    // updateCloseButtons must already find a button for it.
    QToolButton *button = makeCloseButton(tabName);
    m_closeButtons.append(button);
    const int index = addTab(caption);
    setTabData(index, tabName);
    setTabToolTip(index, caption);
    setTabButton(index, QTabBar::RightSide, button);
    setCurrentIndex(index);
    updateCloseButtons();
    return true;
}

bool FormTabBar::removePage(int index) {
    if (index < 0 || index >= count() || index >= m_closeButtons.size())
        return false;
    // The button leaves the list before removeTab emits currentChanged, so updateCloseButtons sees
    // only the remaining tabs. It is deleted later because it may be the very button whose click
    // led here.
    QToolButton *button = m_closeButtons.takeAt(index);
    setTabButton(index, QTabBar::RightSide, nullptr);
    button->deleteLater();
    removeTab(index);
    updateCloseButtons();
    return true;
}

int FormTabBar::pageIndex(const QString &tabName) const {
    // A linear search: with duplicate names the lowest index wins.
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString() == tabName)
            return i;
    return -1;
}

QString FormTabBar::pageName(int index) const {
    return tabData(index).toString();
}

QToolButton *FormTabBar::closeButton(int index) const {
    return m_closeButtons.value(index);
}

void FormTabBar::setPageClosable(int index, bool closable) {
    // An index of -1 or past the last tab yields null, so the call does nothing.
    if (QToolButton *button = m_closeButtons.value(index)) {
        button->setEnabled(closable);
        updateCloseButtons();
        update();
    }
}

void FormTabBar::setActivePageColor(const QColor &color) {
    m_activePageColor = color;
    update();
}

void FormTabBar::setInactivePageColor(const QColor &color) {
    m_inactivePageColor = color;
    update();
}

void FormTabBar::updateCloseButtons() {
    // A button is hidden on every tab but the current one, and on that one too when it is
    // disabled.
    for (int i = 0; i < m_closeButtons.size(); ++i)
        m_closeButtons[i]->setVisible(i == currentIndex() && m_closeButtons[i]->isEnabled());
}

void FormTabBar::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        // Tabs scrolled out of view are skipped.
        initStyleOption(&option, i);
        if (!option.rect.isValid() || !rect().intersects(option.rect))
            continue;
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const bool active = i == currentIndex();
        // The colour is inset 2 pixels; the active tab's fill reaches the bottom edge, and the
        // others stop one pixel short.
        const QRect fill = option.rect.adjusted(2, 2, -2, active ? 0 : -1);
        painter.fillRect(fill, active ? m_activePageColor : m_inactivePageColor);
        QRect textRect = fill.adjusted(TextIndent, 0, -2, 0);
        // Room for an enabled button is kept on every tab, shown or not, so a caption keeps its
        // width when its tab becomes active.
        if (const QToolButton *button = m_closeButtons.value(i); button && button->isEnabled())
            textRect.setRight(textRect.right() - button->width());
        painter.setPen(palette().color(QPalette::WindowText));
        // A caption too long for the space left is cut at the right with an ellipsis.
        const QString text = fontMetrics().elidedText(tabText(i), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}
