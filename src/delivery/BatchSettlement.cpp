/*
 * Builds the statements that settle delivery notes in bulk and runs them in one `execute` call
 * under the batch-settle permission. `statements()` chooses by `mode`. By numbers, it splits and
 * deduplicates the typed text and chunks it into IN lists. By conditions, it combines customer,
 * handler and a date range. Each statement goes through `settle()`, which always adds `yx = 1` and
 * the unsettled test, so a note already paid in full is never touched.
 */
#include "BatchSettlement.h"

#include "Command.h"
#include "DataModule.h"
#include "NoteQueries.h"
#include "Permissions.h"
#include "SearchCondition.h"
#include "StringUtils.h"

#include <QRegularExpression>

namespace {

// The view's rule for 已结清, with empty amounts as 0.
const QString Receivable = QStringLiteral("coalesce(djje, 0) - coalesce(yhje, 0)");
// Only notes still owing are updated, so running the same settlement twice changes nothing the
// second time. Example: djje 100, yhje 10, yjje empty gives 0 < 90, and yjje becomes 90.
const QString Unsettled = QStringLiteral("coalesce(yjje, 0) < ") + Receivable;

QString settle(const QStringList &conditions) {
    return QStringLiteral("update shdzb set yjje = ") + Receivable + QStringLiteral(" where ") +
           (conditions + QStringList{QStringLiteral("yx = 1"), Unsettled}).join(QStringLiteral(" and "));
}

} // namespace

QStringList BatchSettlement::splitNumbers(const QString &text) {
    // \s with Unicode properties takes in U+3000 and the other wide spaces a Chinese input
    // method types.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList numbers = text.split(whiteSpace, Qt::SkipEmptyParts);
    // `removeDuplicates` keeps the first occurrence of each number, so the typed order survives.
    numbers.removeDuplicates();
    return numbers;
}

QStringList BatchSettlement::statements() const {
    if (mode == Mode::ByNumbers) {
        const QStringList all = splitNumbers(numbers);
        QStringList sqls;
        // Example: 2500 numbers give first = 0, 1000 and 2000, so three statements of 1000, 1000
        // and 500 numbers. Text with no numbers skips the loop and returns an empty list.
        for (qsizetype first = 0; first < all.size(); first += MaxNumbersPerStatement)
            sqls << settle(
                {SearchCondition::inList(QStringLiteral("djbh"), all.mid(first, MaxNumbersPerStatement))});
        return sqls;
    }
    QStringList conditions;
    if (byCustomer)
        conditions << QStringLiteral("wldw = ") + sqlQuote(customer);
    if (byHandler)
        conditions << QStringLiteral("jsr = ") + sqlQuote(handler);
    // Both date bounds are always added, even when neither customer nor handler is ticked.
    conditions << QStringLiteral("ywrq >= ") + sqlDate(from) << QStringLiteral("ywrq <= ") + sqlDate(to);
    return {settle(conditions)};
}

bool BatchSettlement::run(DataModule &dm, qintptr senderHandle, QString &error) const {
    Command cmd;
    cmd.messageId = MessageIds::BatchSettled;
    cmd.param1 = NoteQueries::View;
    cmd.senderHandle = senderHandle;
    // `{}` is "no list": there are no follow-up queries, only the command.
    return dm.execute(VariantArray::fromStrings(statements()), {}, error, cmd,
                      Permissions::DeliveryNoteBatchSettle);
}
