/*
 * Draws each list-grid cell. When the model reports a check state, the cell becomes a style-drawn
 * check box centred in the cell. Otherwise the delegate fills the row background and draws one
 * elided line of display text itself. editorEvent returns false without calling the base class, so
 * the base class's toggling of checkable items never runs.
 */
#include "GridItemDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

// Space between the cell border and its text, as the style keeps it.
constexpr int TextMargin = 3;

} // namespace

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    // An invalid check state means a plain cell; the model gives one only for yes/no columns
    // holding a recognised value.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        paintCheckBox(painter, option, index, check.value<Qt::CheckState>());
        return;
    }

    const bool selected = option.state & QStyle::State_Selected;
    // Disabled takes precedence over active, so a disabled grid in an active window still uses
    // disabled colours.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    // Unselected, non-alternate rows get no fill here and keep the view's base background.
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else if (option.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::AlternateBase));

    const QString text = index.data(Qt::DisplayRole).toString();
    // Empty text needs no pen or measuring, because the background is already done.
    if (text.isEmpty())
        return;
    const QVariant alignmentValue = index.data(Qt::TextAlignmentRole);
    // Models that give no alignment get left, vertically centred text.
    const Qt::Alignment alignment =
        alignmentValue.isValid() ? alignmentValue.value<Qt::Alignment>() : Qt::AlignLeft | Qt::AlignVCenter;
    // Text too long for its column ends in an ellipsis, so that centred or right-aligned text
    // is never cut on its left.
    const QRect textRect = option.rect.adjusted(TextMargin, 0, -TextMargin, 0);
    const QFontMetrics &metrics = option.fontMetrics;
    // Measuring first skips elidedText in the common case where the text fits.
    const bool fits = metrics.horizontalAdvance(text) <= textRect.width();
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, int(alignment | Qt::TextSingleLine),
                      fits ? text : metrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

void GridItemDelegate::paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index, Qt::CheckState state) const {
    QStyleOptionViewItem opt = option;
    // initStyleOption fills the option from the model, which the style needs to draw the selection
    // background correctly.
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // Background and selection without the indicator, then the indicator in the middle.
    QStyleOptionViewItem panel = opt;
    // Clearing the indicator flag and the text makes the style paint only background and
    // selection, so the box is not drawn a second time at its default position.
    panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    panel.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    QStyleOptionViewItem box = opt;
    // Only the indicator's size comes from the style; its position is recomputed to sit centred in
    // the whole cell.
    box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, indicator.size(), opt.rect);
    // Focus is dropped so no focus frame is drawn round the box; any state other than Checked is
    // drawn as off.
    box.state &= ~QStyle::State_HasFocus;
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool GridItemDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                                   const QModelIndex &) {
    // Returning false without calling the base class means clicks and key presses never reach its
    // toggling of checkable items.
    return false;
}
