#pragma once

#include <QString>
#include <QStringList>

// How a list narrows its rows to one customer or handler, or to a category of them: what the
// view-by chooser edits and the delivery-note list filters by.
//
//     ViewBy customer;
//     customer.enabled = true;
//     customer.byCategory = true;
//     customer.categoryCode = "01";
//     customer.categoryCodes = {"01", "0101"};      // the category and everything below it
//     where = customer.condition("wldw", "wldwlbbh");  // (wldwlbbh in ('01','0101'))
struct ViewBy {
    bool enabled = false;
    bool byCategory = false; // else by name
    QString name;
    QString categoryCode;
    QString categoryPath;      // as the operator reads it: "(所有)\华东\上海"
    QStringList categoryCodes; // the category's code and the codes of every category below it
    bool includeSubcategories = true;

    // Whether the chosen way has what it needs: a name, or a category.
    bool isComplete() const { return byCategory ? !categoryCode.isEmpty() : !name.isEmpty(); }
    // The condition on `nameField` or `categoryField`, in parentheses; empty when not enabled.
    // A category without its code list falls back to the category alone, so the condition never
    // becomes an empty IN list.
    QString condition(const QString &nameField, const QString &categoryField) const;

    friend bool operator==(const ViewBy &, const ViewBy &) = default;
};
