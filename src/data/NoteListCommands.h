#pragma once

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
    };

    // Command 1135 with the header row.
    Outcome voidNote(const QString &serialKey);
    Outcome restoreNote(const QString &serialKey);
    Outcome audit(const QString &serialKey);
    Outcome unaudit(const QString &serialKey);
    // Command 1136 with param2 the serial key; the lines go with the note.
    Outcome deleteNote(const QString &serialKey);
    // 修改已收金额 of a valid note, 修改优惠金额 of a valid note not audited (others are left as
    // they are; the list refuses them first); command 1135.
    Outcome setReceived(const QString &serialKey, Money amount);
    Outcome setDiscount(const QString &serialKey, Money amount);

    // What the input box of an amount change asks, showing the note's outstanding balance.
    enum class Amount { Received, Discount };
    static QString amountPrompt(Amount which, const QString &balance);
    // The typed amount rounded to the amount decimal places, or nothing and the refusal ("请输入
    // 正确的数字类型！" for no number, "金额不能为负数！" below zero).
    static std::optional<Money> amountFromInput(const QString &text, QString *refusal);

    // The follow-up query: the note's header row as the list shows it.
    QString headerRowSql(const QString &serialKey) const;

private:
    Outcome stateChange(const QString &serialKey, quint8 permission, const QString &action, bool flag,
                        bool audit);
    Outcome amountChange(const QString &serialKey, const QString &field, Money amount, quint8 permission,
                         const QString &action, const QString &guard);

    DataModule &m_dm;
    qintptr m_sender;
    const ColumnSet &m_columns;
};
