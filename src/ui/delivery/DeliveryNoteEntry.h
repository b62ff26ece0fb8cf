#pragma once

#include "ColumnSet.h"
#include "DeliveryNote.h"
#include "EntryFormBase.h"

#include <QVariantMap>

#include <optional>

class LineItemGrid;
class NoteLineModel;
class NumberField;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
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

    // The note as the window holds it now; nothing while a typed number does not read.
    std::optional<DeliveryNote> note() const;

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
    // The window's controls, group by group.
    void buildControls();
    void createFields();
    QGridLayout *headerRow();
    QGroupBox *customerGroup();
    QGroupBox *logisticsGroup();
    QGroupBox *remarksGroup();
    QHBoxLayout *gridTools();
    QGroupBox *amountsGroup();
    void addPriceRule();
    void setTabChain();
    void connectFields();
    void connectGrid();
    QLineEdit *addEdit(const char *name, int maxLength);
    void applyBlocks();
    void setUpGrid();
    // Shows the note amount and the receivable of the lines; false, with a message, when the
    // sum leaves NUMERIC(18,4).
    bool showTotals();
    bool numbersRead();
    void announceRefusedCell(const QModelIndex &index);
    void fillPrice(int row);

    void chooseHandler();
    void choosePartner(bool carrier);
    void chooseProduct(int row);
    // Takes a product record (by lower-case field name) into a line: every field of the product
    // columns that the line shows, then the price by the rule.
    void takeProduct(int row, const QVariantMap &record);
    void takePartner(const QVariantMap &record, bool carrier);
    void gridEnterPressed();
    void appendRow();
    void removeLastRow();
    void deleteCurrentRow();
    void configureColumns();
    // The column of a line field (lower-case name), or -1.
    int column(const QString &field) const;
    bool isProductColumn(int column) const;

    ColumnSet m_lineColumns;
    NoteLineModel *m_lines;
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
    NumberField *m_freightField;
    NumberField *m_discountField;
    NumberField *m_receivedField;
    // 本单已收 as loaded or last saved: a change saves it, an untouched one is left as stored.
    Money m_loadedReceived;
    qint64 m_loadedVersion = 0;
};
