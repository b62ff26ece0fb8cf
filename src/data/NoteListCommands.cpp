/*
 * Turns each delivery-note list action into a data-module call. State changes go through
 * setAudited or voidOrRestore, deletion through deleteDocument, and amount edits through an update
 * statement built here. Every write except deletion passes headerRowSql as its follow-up query, so
 * the published command carries the note's fresh header row. outcome wraps each result into an ok
 * flag and the operator's message. The static helpers build the amount prompt and check the typed
 * amount before setReceived or setDiscount is called.
 */
#include "NoteListCommands.h"

#include "ColumnSet.h"
#include "Command.h"
#include "DataModule.h"
#include "GlobalInfo.h"
#include "NoteListQuery.h"
#include "Permissions.h"
#include "StringUtils.h"

namespace {

using NoteListQuery::Table;
using NoteListQuery::View;

// Every command names View in param1, which PageMerge compares with a list's view. param2 is set
// only for deletion: no row packet goes with that command, so receivers find the row by this key.
Command command(int messageId, qintptr sender, const QString &serialKey = {}) {
    Command cmd;
    cmd.messageId = messageId;
    cmd.param1 = View;
    if (!serialKey.isEmpty())
        cmd.param2 = serialKey;
    cmd.senderHandle = sender;
    return cmd;
}

// The data layer's error is appended only on failure; on success it is dropped even if it was
// filled.
NoteListCommands::Outcome outcome(bool ok, const QString &action, const QString &error) {
    // "单据作废成功！" / "单据作废失败！" + the data layer's reason.
    return {ok, ok ? action + QStringLiteral("成功！") : action + QStringLiteral("失败！") + error};
}

} // namespace

QString NoteListCommands::headerRowSql(const QString &serialKey) const {
    return m_columns.selectClause() + QStringLiteral(" from ") + View + QStringLiteral(" where lsh = ") +
           sqlQuote(serialKey);
}

NoteListCommands::Outcome NoteListCommands::stateChange(const QString &serialKey, quint8 permission,
                                                        const QString &action, bool flag, bool audit) {
    Command cmd = command(MessageIds::RecordChanged, m_sender);
    QString error;
    // The row is selected from View rather than Table, so receivers get it with the list's columns
    // and its state after the change.
    const VariantArray followUps = VariantArray::fromStrings({headerRowSql(serialKey)});
    // `audit` chooses the data-module call and `flag` its direction: voidNote passes false,
    // restoreNote true, audit true, unaudit false.
    const bool ok = audit ? m_dm.setAudited(permission, error, followUps, flag, cmd, Table, serialKey)
                          : m_dm.voidOrRestore(permission, error, followUps, flag, cmd, Table, serialKey);
    return outcome(ok, action, error);
}

NoteListCommands::Outcome NoteListCommands::voidNote(const QString &serialKey) {
    return stateChange(serialKey, Permissions::DeliveryNoteVoid, QStringLiteral("单据作废"), false, false);
}

NoteListCommands::Outcome NoteListCommands::restoreNote(const QString &serialKey) {
    return stateChange(serialKey, Permissions::DeliveryNoteRestore, QStringLiteral("单据恢复"), true, false);
}

NoteListCommands::Outcome NoteListCommands::audit(const QString &serialKey) {
    return stateChange(serialKey, Permissions::DeliveryNoteAudit, QStringLiteral("单据审核"), true, true);
}

NoteListCommands::Outcome NoteListCommands::unaudit(const QString &serialKey) {
    return stateChange(serialKey, Permissions::DeliveryNoteUnaudit, QStringLiteral("单据反审"), false, true);
}

NoteListCommands::Outcome NoteListCommands::deleteNote(const QString &serialKey) {
    Command cmd = command(MessageIds::RecordDeleted, m_sender, serialKey);
    QString error;
    const bool ok = m_dm.deleteDocument(Permissions::DeliveryNoteDelete, error, cmd, Table, serialKey);
    return outcome(ok, QStringLiteral("单据删除"), error);
}

NoteListCommands::Outcome NoteListCommands::amountChange(const QString &serialKey, const QString &field,
                                                         Money amount, quint8 permission,
                                                         const QString &action, const QString &guard) {
    // Builds "update <Table> set yjje = <amount> where lsh = '<key>'" followed by the guard. The
    // guard narrows the where clause, so a note outside the allowed state matches no row and stays
    // unchanged.
    const QString sql = QStringLiteral("update ") + Table + QStringLiteral(" set ") + field +
                        QStringLiteral(" = ") + amount.toPlainString() + QStringLiteral(" where lsh = ") +
                        sqlQuote(serialKey) + guard;
    Command cmd = command(MessageIds::RecordChanged, m_sender);
    QString error;
    // Here the permission goes to the generic execute call, and the header-row query still rides
    // along so open lists show the new amount.
    const bool ok =
        m_dm.execute(VariantArray::fromStrings({sql}), VariantArray::fromStrings({headerRowSql(serialKey)}),
                     error, cmd, permission);
    return outcome(ok, action, error);
}

NoteListCommands::Outcome NoteListCommands::setReceived(const QString &serialKey, Money amount) {
    // Payments come in after the audit too; a voided note takes none.
    return amountChange(serialKey, QStringLiteral("yjje"), amount, Permissions::DeliveryNoteReceipt,
                        QStringLiteral("修改已收金额"), QStringLiteral(" and yx = 1"));
}

NoteListCommands::Outcome NoteListCommands::setDiscount(const QString &serialKey, Money amount) {
    // The discount is part of what the note says: the audit locks it like the lines.
    return amountChange(serialKey, QStringLiteral("yhje"), amount, Permissions::DeliveryNoteDiscount,
                        QStringLiteral("修改优惠金额"), QStringLiteral(" and yx = 1 and ysh = 0"));
}

// `balance` is inserted as given; the caller formats it.
QString NoteListCommands::amountPrompt(Amount which, const QString &balance) {
    return QStringLiteral("当前单据应收余额为：") + balance +
           (which == Amount::Received ? QStringLiteral(" 请输入已收金额！")
                                      : QStringLiteral(" 请输入优惠金额！"));
}

// The text is trimmed before parsing, so spaces around the number are accepted. A parse failure
// and a negative amount each set *refusal and return nothing; zero passes.
std::optional<Money> NoteListCommands::amountFromInput(const QString &text, QString *refusal) {
    const std::optional<Money> amount = Money::parse(text.trimmed());
    if (!amount) {
        *refusal = QStringLiteral("请输入正确的数字类型！");
        return std::nullopt;
    }
    if (amount->isNegative()) {
        *refusal = QStringLiteral("金额不能为负数！");
        return std::nullopt;
    }
    // Rounds half away from zero to systemSettings().amountDecimals places: with 2 decimals, 1.005
    // becomes 1.01 and 1.004 becomes 1.00.
    return amount->roundedHalfAwayFromZero(systemSettings().amountDecimals);
}
