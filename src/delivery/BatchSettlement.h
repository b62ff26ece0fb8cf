#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class DataModule;

// 批量结账: marks many delivery notes as paid in full at once - every valid note in scope whose
// received amount (yjje) is below its receivable (djje - yhje) gets the receivable as its
// received amount. An empty yjje, djje or yhje counts as 0, exactly as the header view decides
// yjq, so every note the list shows as 未结清 is settled and no other.
//
//     BatchSettlement s;
//     s.mode = BatchSettlement::Mode::ByConditions;
//     s.customer = "甲公司";
//     s.from = QDate(2011, 1, 1); s.to = QDate(2011, 12, 31);
//     QString error;
//     if (!s.run(dm, handle(), error)) showInfo("批量结账失败！错误：" + error);
class BatchSettlement final {
public:
    enum class Mode { ByNumbers, ByConditions };
    Mode mode = Mode::ByConditions;
    // By numbers: the document numbers as typed, separated by any white space.
    QString numbers;
    // By conditions: the customer and handler when ticked, and the business dates (both ends
    // included).
    bool byCustomer = true;
    QString customer;
    bool byHandler = true;
    QString handler;
    QDate from;
    QDate to;

    // The numbers of `text`, split at any run of white space (blanks, tabs, line breaks, the
    // ideographic space U+3000); each once, in the order typed.
    static QStringList splitNumbers(const QString &text);
    // The update statements: by numbers one per MaxNumbersPerStatement numbers, so no IN list
    // grows past what the engine takes; by conditions one.
    QStringList statements() const;
    static constexpr int MaxNumbersPerStatement = 1000;

    // Runs the statements in one transaction under permission 18 ("送货单批量结账") and publishes
    // command 1137 with param1 "shdzbst". False with `error` set when refused or failed; nothing
    // is written then. A settlement that matches no note succeeds.
    bool run(DataModule &dm, qintptr senderHandle, QString &error) const;
};
