/*
 * Paints cells that have a check state as their background plus a centred indicator, and leaves
 * editing off.
 */
#include "CheckBoxDelegate.h"

#include <QApplication>
#include <QPainter>

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    const QVariant check = index.data(Qt::CheckStateRole);
    // Cells with no check state are painted by the base delegate.
    if (!check.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    // Only the indicator's size is used; its position is replaced by centring.
    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // Background and selection without the indicator, then the indicator in the middle.
    QStyleOptionViewItem panel = opt;
    panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    panel.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    QStyleOptionViewItem box = opt;
    box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, indicator.size(), opt.rect);
    // Focus is dropped from the indicator; Qt::PartiallyChecked is drawn as off.
    box.state &= ~QStyle::State_HasFocus;
    box.state |= check.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool CheckBoxDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                                   const QModelIndex &) {
    // The base class is never called, so clicks and keys never change the check state.
    return false;
}
