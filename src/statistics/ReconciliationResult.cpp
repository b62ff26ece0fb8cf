/*
 * Looks up and computes the footer sums of a reconciliation result, adding each footer column over
 * every row as Money.
 */
#include "ReconciliationResult.h"

std::optional<Money> ReconciliationResult::footerSum(const QString &field) const {
    // A case-insensitive linear search, where the first match wins.
    for (const FooterSum &f : footer)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0)
            return f.sum;
    return std::nullopt;
}

QList<FooterSum> ReconciliationResult::sums(const DataTable &table, const QStringList &fields) {
    QList<FooterSum> footer;
    for (const QString &field : fields) {
        const int c = table.indexOf(field);
        // A footer field missing from the table gets no entry, so the footer can be shorter than
        // the field list.
        if (c < 0)
            continue;
        FooterSum f{field, Money()};
        try {
            for (int r = 0; r < table.rowCount(); ++r) {
                const QVariant &cell = table.value(r, c);
                // Invalid (null) cells are skipped.
                if (cell.isValid())
                    *f.sum += cell.value<Money>();
            }
        } catch (const MoneyOverflow &) {
            f.sum.reset();
        }
        footer << f;
    }
    return footer;
}
