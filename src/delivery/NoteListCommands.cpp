/*
 * Runs the writes of the delivery-note list through the DataModule. Each state change sends a
 * RecordChanged command on View with the header-row query as follow-up. Delete sends RecordDeleted
 * carrying the serial key. The amount changes pass an update statement, plus that same follow-up,
 * to changeDocument. Every path returns an Outcome whose message joins the action name with a
 * success or failure suffix and, on failure, the data layer's error. The static helpers build the
 * prompt and check the typed amount before an amount change is asked for.
 */
#include "NoteListCommands.h"

#include "Command.h"
#include "DataModule.h"
#include "GlobalInfo.h"
#include "NoteQueries.h"
#include "Permissions.h"
#include "StringUtils.h"
#include "TypedNumber.h"

namespace {

using NoteQueries::Table;
using NoteQueries::View;

// param2 is set only when a serial key is given, so state and amount commands carry none.
Command command(int messageId, qintptr sender, const QString &serialKey = {}) {
    Command cmd;
    cmd.messageId = messageId;
    cmd.param1 = View;
    if (!serialKey.isEmpty())
        cmd.param2 = serialKey;
    cmd.senderHandle = sender;
    return cmd;
}

// The command is returned only on success; a failure gives a default Command, so there is nothing
// to publish.
NoteListCommands::Outcome outcome(bool ok, const QString &action, const QString &error, const Command &cmd) {
    // "单据作废成功！" / "单据作废失败！" + the data layer's reason.
    return {ok, ok ? action + QStringLiteral("成功！") : action + QStringLiteral("失败！") + error,
            ok ? cmd : Command()};
}

} // namespace

QString NoteListCommands::headerRowSql(const QString &serialKey) const {
    return NoteQueries::headerSql(m_columns, serialKey);
}

// audit chooses setAudited over voidOrRestore, and flag is the state to set: restore and audit
// pass true, void and unaudit false.
NoteListCommands::Outcome NoteListCommands::stateChange(const QString &serialKey, qint64 version,
                                                        quint8 permission, const QString &action, bool flag,
                                                        bool audit) {
    Command cmd = command(MessageIds::RecordChanged, m_sender);
    QString error;
    // The header row is read after the write, so the published command carries the changed row.
    const VariantArray followUps = VariantArray::fromStrings({headerRowSql(serialKey)});
    const bool ok =
        audit ? m_dm.setAudited(permission, error, followUps, flag, cmd, Table, serialKey, version)
              : m_dm.voidOrRestore(permission, error, followUps, flag, cmd, Table, serialKey, version);
    return outcome(ok, action, error, cmd);
}

NoteListCommands::Outcome NoteListCommands::voidNote(const QString &serialKey, qint64 version) {
    return stateChange(serialKey, version, Permissions::DeliveryNoteVoid, QStringLiteral("单据作废"), false,
                       false);
}

NoteListCommands::Outcome NoteListCommands::restoreNote(const QString &serialKey, qint64 version) {
    return stateChange(serialKey, version, Permissions::DeliveryNoteRestore, QStringLiteral("单据恢复"), true,
                       false);
}

NoteListCommands::Outcome NoteListCommands::audit(const QString &serialKey, qint64 version) {
    return stateChange(serialKey, version, Permissions::DeliveryNoteAudit, QStringLiteral("单据审核"), true,
                       true);
}

NoteListCommands::Outcome NoteListCommands::unaudit(const QString &serialKey, qint64 version) {
    return stateChange(serialKey, version, Permissions::DeliveryNoteUnaudit, QStringLiteral("单据反审"),
                       false, true);
}

NoteListCommands::Outcome NoteListCommands::deleteNote(const QString &serialKey, qint64 version) {
    // Unlike the other writes, no follow-up query is passed; the command names the note by its
    // serial key instead.
    Command cmd = command(MessageIds::RecordDeleted, m_sender, serialKey);
    QString error;
    const bool ok =
        m_dm.deleteDocument(Permissions::DeliveryNoteDelete, error, cmd, Table, serialKey, version);
    return outcome(ok, QStringLiteral("单据删除"), error, cmd);
}

NoteListCommands::Outcome NoteListCommands::amountChange(const QString &serialKey, qint64 version,
                                                         const QString &field, Money amount,
                                                         quint8 permission, const QString &action,
                                                         bool evenAudited) {
    // The field comes only from the constants of setReceived and setDiscount, and the amount is
    // written in plain form. The serial key is quoted with sqlQuote.
    const QString sql = QStringLiteral("update ") + Table + QStringLiteral(" set ") + field +
                        QStringLiteral(" = ") + amount.toPlainString() + QStringLiteral(" where lsh = ") +
                        sqlQuote(serialKey);
    Command cmd = command(MessageIds::RecordChanged, m_sender);
    QString error;
    // evenAudited tells changeDocument whether an audited note may still be changed.
    const bool ok = m_dm.changeDocument(permission, error, VariantArray::fromStrings({sql}),
                                        VariantArray::fromStrings({headerRowSql(serialKey)}), evenAudited,
                                        cmd, Table, serialKey, version);
    return outcome(ok, action, error, cmd);
}

NoteListCommands::Outcome NoteListCommands::setReceived(const QString &serialKey, Money amount,
                                                        qint64 version) {
    // Payments come in after the audit too; a voided note takes none.
    return amountChange(serialKey, version, QStringLiteral("yjje"), amount, Permissions::DeliveryNoteReceipt,
                        QStringLiteral("修改已收金额"), true);
}

NoteListCommands::Outcome NoteListCommands::setDiscount(const QString &serialKey, Money amount,
                                                        qint64 version) {
    // The discount is part of what the note says: the audit locks it like the lines.
    return amountChange(serialKey, version, QStringLiteral("yhje"), amount, Permissions::DeliveryNoteDiscount,
                        QStringLiteral("修改优惠金额"), false);
}

QString NoteListCommands::amountPrompt(Amount which, const QString &balance) {
    return QStringLiteral("当前单据应收余额为：") + balance +
           (which == Amount::Received ? QStringLiteral(" 请输入已收金额！")
                                      : QStringLiteral(" 请输入优惠金额！"));
}

// refusal must point to a string, since it is written on every refusal. Zero is taken and only
// values below zero are refused: "0" gives 0, while "-5" gives the negative-amount message.
std::optional<Money> NoteListCommands::amountFromInput(const QString &text, QString *refusal) {
    // An empty answer is no amount here: the box asked for one.
    const std::optional<Money> amount =
        text.trimmed().isEmpty() ? std::nullopt : readTypedNumber(text, systemSettings().amountDecimals);
    if (!amount) {
        *refusal = numberRefusalMessage();
        return std::nullopt;
    }
    if (amount->isNegative()) {
        *refusal = QStringLiteral("金额不能为负数！");
        return std::nullopt;
    }
    return amount;
}
