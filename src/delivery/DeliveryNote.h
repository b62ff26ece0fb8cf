#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The header of a delivery note as the operator typed it: texts trimmed, numbers already read.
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
    // The logistics block (使用物流信息): its texts are stored only while it is in use.
    bool logistics = false;
    QString carrier;
    QString carrierContact;
    QString carrierPhone;
    QString waybill;
    Money freight;
    QString invoiceNumber;
    QString remarks;
    Money noteAmount;
    Money discount;
    Money received;
    // Whether 本单已收 is written when a stored note is changed: only when the operator changed it,
    // so that a settlement made meanwhile is not undone by a stale value.
    bool receivedChanged = true;
};

// One row of the line grid: the product (spmc, xhgg, dw), its price, quantity and amount (dj, sl,
// je) and the remarks (bz). A row without a product name is not a line of the note.
struct NoteLine {
    QString productName;
    QString model;
    QString unit;
    Money price;
    Money quantity;
    Money amount;
    QString remarks;

    bool isLine() const { return !productName.trimmed().isEmpty(); }
    // The text of a text field (lower-case name: spmc, xhgg, dw, bz), '' for any other.
    QString text(const QString &field) const;
    void setText(const QString &field, const QString &text);
    // The number of a number field (dj, sl, je), nothing for any other.
    std::optional<Money> number(const QString &field) const;
    void setNumber(const QString &field, const Money &value);
    friend bool operator==(const NoteLine &, const NoteLine &) = default;
};

// A delivery note: its header and the rows of its line grid, empty rows included, so that
// messages name the row the operator sees. `lineFields` are the line fields the grid shows
// (lower-case, in the grid's order); a field it does not show (a column switched to 不填) is
// neither typed nor stored, and stays empty in every line.
struct DeliveryNote {
    NoteHeader header;
    QStringList lineFields;
    QList<NoteLine> lines;

    // The line fields a note may show, and which of them hold numbers.
    static const QStringList &allLineFields();
    static bool isNumberField(const QString &field);
};
