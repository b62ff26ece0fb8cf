#pragma once

#include "Command.h"
#include "Money.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class ColumnSet;
class DataModule;

// The writes of the delivery-note list: void, restore, delete, audit, un-audit and the changes
// of the received amount and the discount. Each runs through the data module under its
// permission and publishes its command with the changed header row (the list's columns), so
// that every open list merges the change; each gives the message the operator reads.
//
//     NoteListCommands commands(dm, handle(), headerColumns);
//     showInfo(commands.audit(lsh).message);        // "单据审核成功！"
class NoteListCommands final {
public:
    // `headerColumns` (not copied; must outlive this object) give the columns of the header row
    // the commands carry.
    NoteListCommands(DataModule &dm, qintptr senderHandle, const ColumnSet &headerColumns)
        : m_dm(dm), m_sender(senderHandle), m_columns(headerColumns) {}

    struct Outcome {
        bool ok = false;
        QString message;
        // What was published (with the changed row), so that the list can show the change at
        // once: its next command must find the version the note has now.
        Command command;
    };

    // Each acts on the note `serialKey` only while it is still the `version` (xgcs) the list's
    // page shows; otherwise it fails with DataModule::changedMeanwhileMessage() and publishes
    // nothing (DataModule::AnyVersion: whatever the version).
    // Command 1135 with the header row.
    Outcome voidNote(const QString &serialKey, qint64 version);
    Outcome restoreNote(const QString &serialKey, qint64 version);
    Outcome audit(const QString &serialKey, qint64 version);
    Outcome unaudit(const QString &serialKey, qint64 version);
    // Command 1136 with param2 the serial key; the lines go with the note.
    Outcome deleteNote(const QString &serialKey, qint64 version);
    // 修改已收金额 of a valid note, 修改优惠金额 of a valid note not audited; a note that is not
    // (any more) is refused with the reason of its state, and nothing is published. Command 1135.
    Outcome setReceived(const QString &serialKey, Money amount, qint64 version);
    Outcome setDiscount(const QString &serialKey, Money amount, qint64 version);

    // What the input box of an amount change asks, showing the note's outstanding balance.
    enum class Amount { Received, Discount };
    static QString amountPrompt(Amount which, const QString &balance);
    // The typed amount read as every number field reads it (readTypedNumber, to the amount
    // decimal places), or nothing and the refusal ("请输入正确的数字类型！" for no number,
    // "金额不能为负数！" below zero).
    static std::optional<Money> amountFromInput(const QString &text, QString *refusal);

    // The follow-up query: the note's header row as the list shows it.
    QString headerRowSql(const QString &serialKey) const;

private:
    Outcome stateChange(const QString &serialKey, qint64 version, quint8 permission, const QString &action,
                        bool flag, bool audit);
    Outcome amountChange(const QString &serialKey, qint64 version, const QString &field, Money amount,
                         quint8 permission, const QString &action, bool evenAudited);

    DataModule &m_dm;
    qintptr m_sender;
    const ColumnSet &m_columns;
};
