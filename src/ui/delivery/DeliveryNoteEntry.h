#pragma once

#include "ColumnSet.h"
#include "EntryFormBase.h"
#include "NoteHeader.h"
#include "NoteLines.h"

#include <QVariantMap>

class LineItemGrid;
class NumberField;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QToolButton;

// The delivery note's entry window ("送货单信息"): number, date and handler; the customer with its
// delivery details (更多信息); the carrier block (使用物流信息); invoice number and remarks; the
// line grid with its price rule; the amounts. Registered as "DeliveryNoteEntry"; its settings
// name is "ShdXxSname". Lists open it with openEntryForm for view (1), add (2) or edit (4) and
// the note's serial key; its saves publish 1134 (new) or 1135 (changed) with param1 "Shdzbst" and
// the header row, on behalf of the opener.
class DeliveryNoteEntry final : public EntryFormBase {
    Q_OBJECT

public:
    static inline const QString ClassName = QStringLiteral("DeliveryNoteEntry");
    static inline const QString SettingsName = QStringLiteral("ShdXxSname");

    explicit DeliveryNoteEntry(QWidget *parent = nullptr);

    void initialize() override;

    // The note as the window holds it now.
    NoteHeader header() const;
    NoteLines lines() const;

protected:
    void setUpControls() override;
    bool loadDocument() override;
    bool saveDocument() override;
    bool auditDocument(QString &error) override;
    bool printDocument() override;
    void clearForNextDocument() override;
    void makeReadOnly() override;
    QLineEdit *numberEdit() const override { return m_number; }
    QString numberView() const override;
    QRect hintGeometry(LookupHint *hint) const override;
    bool enterPressed(QWidget *focus, bool withControl) override;
    void takeHint(LookupHint *hint) override;
    QString hintText(LookupHint *hint) const override;
    QString typedContents() const override;
    void saveSettings() override;

private:
    void buildControls();
    QLineEdit *addEdit(const char *name, int maxLength);
    void applyBlocks();
    void setUpGrid();
    // Amounts: one line (after a change), the totals, or everything before a save. False, with a
    // message, when an amount leaves NUMERIC(18,4).
    bool recalculateRow(int row);
    bool recalculateTotals();
    bool recalculateAll();
    bool numbersRead();
    void announceRefusedCell(int row, int column);
    void writeCell(int row, const QString &title, const QString &text);
    QString cell(int row, const QString &title) const;
    void fillPrice(int row);

    void chooseHandler();
    void choosePartner(bool carrier);
    void chooseProduct(int row);
    // Takes a product record (by lower-case field name) into a line: every column whose title is
    // a caption of the product columns, then the price by the rule.
    void takeProduct(int row, const QVariantMap &record);
    void takePartner(const QVariantMap &record, bool carrier);
    void gridEnterPressed();
    void appendRow();
    void removeLastRow();
    void deleteCurrentRow();
    void configureColumns();
    bool isProductColumn(int column) const;

    ColumnSet m_lineColumns;
    QLineEdit *m_number;
    QDateEdit *m_date;
    QLineEdit *m_handler;
    QToolButton *m_handlerButton;
    QCheckBox *m_logistics;
    QGroupBox *m_customerGroup;
    QLineEdit *m_customer;
    QToolButton *m_customerButton;
    QLineEdit *m_orderNumber;
    QCheckBox *m_moreInfo;
    QList<QWidget *> m_detailsRow;
    QLineEdit *m_address;
    QLineEdit *m_consignee;
    QLineEdit *m_consigneePhone;
    QGroupBox *m_logisticsGroup;
    QLineEdit *m_carrier;
    QToolButton *m_carrierButton;
    QLineEdit *m_carrierContact;
    QLineEdit *m_carrierPhone;
    QLineEdit *m_waybill;
    QLineEdit *m_freight;
    QLineEdit *m_invoice;
    QLineEdit *m_remarks;
    LineItemGrid *m_grid;
    QList<QToolButton *> m_gridButtons;
    QList<QAction *> m_gridActions;
    QLineEdit *m_noteAmount;
    QLineEdit *m_discount;
    QLineEdit *m_receivable;
    QLineEdit *m_received;
    QComboBox *m_priceRule;
    QString m_loadedReceived;
    qint64 m_loadedVersion = 0;
    // The freight, the discount, the received amount.
    QList<NumberField *> m_numberFields;
    bool m_writingCells = false;
};
