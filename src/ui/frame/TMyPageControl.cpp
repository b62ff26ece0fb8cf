/*
 * Keeps a tab bar whose tabs hold a window name in their tab data and each have a close button,
 * stored in FCloseBtn in tab order so one index names both. AddPage and FreePage change the tabs
 * and the list together. updateCloseButtons runs after each of them and on every change of the
 * current tab, and shows only the active tab's button. paintEvent draws each tab's shape from the
 * style, fills it with the active or inactive colour, then draws the caption by hand, shortened to
 * leave room for the button.
 */
#include "TMyPageControl.h"

#include "DialogService.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

namespace {

// Pixels between the left edge of a tab's fill and the start of its caption in paintEvent.
constexpr int TextIndent = 5;

} // namespace

TMyPageControl::TMyPageControl(QWidget *parent)
    : QTabBar(parent), FActivePageColor(palette().color(QPalette::Light)),
      FDeActivePageColor(palette().color(QPalette::Button)) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    // Button visibility follows the current tab; AddPage and FreePage also call updateCloseButtons
    // directly for list changes that leave the current index the same.
    connect(this, &QTabBar::currentChanged, this, &TMyPageControl::updateCloseButtons);
}

TMyPageControl::~TMyPageControl() = default;

QToolButton *TMyPageControl::makeCloseButton(const QString &tsName) {
    auto *button = new QToolButton(this);
    button->setObjectName(closeButtonPrefix() + tsName);
    button->setText(QStringLiteral("×"));
    button->setToolTip(QStringLiteral("关闭"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    QFont f = button->font();
    f.setBold(true);
    f.setPointSizeF(font().pointSizeF() + 3);
    button->setFont(f);
    // Button side is the bar height capped at 30 (30 while the bar has no height yet), less 8,
    // never below 16; e.g. a 24-pixel bar gives 16 and a 40-pixel bar gives 22.
    const int side = qMax(16, (height() > 0 ? qMin(height(), 30) : 30) - 8);
    button->setFixedSize(side, side);
    // Grey until the mouse is over it, then red.
    button->setStyleSheet(QStringLiteral("QToolButton { color: #6d6d6d; border: none; padding: 0; }"
                                         "QToolButton:hover { color: red; }"));
    // The button passes itself, so the receiver can find the tab name in its object name after
    // closeButtonPrefix().
    connect(button, &QToolButton::clicked, this, [this, button] { emit BtnClick(button); });
    return button;
}

bool TMyPageControl::AddPage(const QString &tsName, const QString &CapStr) {
    if (tsName.isEmpty()) {
        ShowTiShi(QStringLiteral("PageContrl名称不能为空!"));
        return false;
    }
    // The button is appended at the end before addTab appends the tab, so FCloseBtn[index] already
    // matches if addTab emits currentChanged.
    QToolButton *button = makeCloseButton(tsName);
    FCloseBtn.append(button);
    const int index = addTab(CapStr);
    // The name lives in the tab data; PageIndex and PageName read it from there, never from the
    // caption.
    setTabData(index, tsName);
    setTabToolTip(index, CapStr);
    setTabButton(index, QTabBar::RightSide, button);
    setCurrentIndex(index);
    updateCloseButtons();
    return true;
}

bool TMyPageControl::FreePage(int TabIndex) {
    // Also refuses an index beyond FCloseBtn, so takeAt never runs past the list.
    if (TabIndex < 0 || TabIndex >= count() || TabIndex >= FCloseBtn.size())
        return false;
    QToolButton *button = FCloseBtn.takeAt(TabIndex);
    // The button is detached and deleted later rather than at once, since this call may come from
    // that same button's click.
    setTabButton(TabIndex, QTabBar::RightSide, nullptr);
    button->deleteLater();
    removeTab(TabIndex);
    updateCloseButtons();
    return true;
}

// Searches from the left, so with duplicate names the leftmost tab is found.
int TMyPageControl::PageIndex(const QString &tsName) const {
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString() == tsName)
            return i;
    return -1;
}

QString TMyPageControl::PageName(int index) const {
    return tabData(index).toString();
}

QToolButton *TMyPageControl::CloseButton(int index) const {
    return FCloseBtn.value(index);
}

void TMyPageControl::setActivePageColor(const QColor &color) {
    FActivePageColor = color;
    update();
}

void TMyPageControl::setDeActivePageColor(const QColor &color) {
    FDeActivePageColor = color;
    update();
}

void TMyPageControl::updateCloseButtons() {
    for (int i = 0; i < FCloseBtn.size(); ++i)
        FCloseBtn[i]->setVisible(i == currentIndex());
}

void TMyPageControl::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // Tabs with no geometry or scrolled out of view are skipped.
        if (!option.rect.isValid() || !rect().intersects(option.rect))
            continue;
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const bool active = i == currentIndex();
        // The fill keeps a 2-pixel margin inside the styled shape; the active tab's fill reaches
        // the bottom edge, the others stop 1 pixel short.
        const QRect fill = option.rect.adjusted(2, 2, -2, active ? 0 : -1);
        painter.fillRect(fill, active ? FActivePageColor : FDeActivePageColor);
        QRect textRect = fill.adjusted(TextIndent, 0, -2, 0);
        // Every tab with a button loses the button's width, even when it is hidden, so captions
        // keep the same width when the active tab changes.
        if (const QToolButton *button = FCloseBtn.value(i))
            textRect.setRight(textRect.right() - button->width());
        painter.setPen(palette().color(QPalette::WindowText));
        // Shortened here against the computed rect, because the text is drawn by hand and not by
        // the tab bar.
        const QString text = fontMetrics().elidedText(tabText(i), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}
