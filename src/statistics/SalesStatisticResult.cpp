/*
 * Reads a finished sales statistic for the chart and the footer: footer sums looked up by field
 * name in any case, each row's group label taken from its RQ column, and row values as Money.
 */
#include "SalesStatisticResult.h"

#include <QDate>

std::optional<Money> SalesStatisticResult::footerSum(const QString &field) const {
    for (const FooterSum &f : footer)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0)
            return f.sum;
    return std::nullopt;
}

QString SalesStatisticResult::label(int r) const {
    const QVariant group = rows.value(r, QStringLiteral("RQ"));
    if (group.typeId() == QMetaType::QDate)
        return group.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return group.toString();
}

std::optional<Money> SalesStatisticResult::value(int r, const QString &field) const {
    const QVariant cell = rows.value(r, field);
    // An invalid or non-convertible cell gives empty rather than 0.
    if (!cell.isValid() || !cell.canConvert<Money>())
        return std::nullopt;
    return cell.value<Money>();
}
