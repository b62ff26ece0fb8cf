#pragma once

#include <QDate>
#include <QString>

// The header of a delivery note as the operator typed it (trimmed texts, numbers as typed).
struct NoteHeader {
    QString number; // 单据编号; a new note gets its number when it is stored
    QDate businessDate;
    QString handler;
    QString customer;
    QString orderNumber;
    // The partner block (更多信息): stored only while it is in use.
    bool partnerDetails = false;
    QString deliveryAddress;
    QString consignee;
    QString consigneePhone;
    // The logistics block (使用物流信息): stored only while it is in use.
    bool logistics = false;
    QString carrier;
    QString carrierContact;
    QString carrierPhone;
    QString waybill;
    QString freight;
    QString invoiceNumber;
    QString remarks;
    QString noteAmount;
    QString discount;
    QString received;
    // Whether 本单已收 is written when a stored note is changed: only when the operator changed it,
    // so that a settlement made meanwhile is not undone by a stale value.
    bool receivedChanged = true;
};
