#pragma once

#include "DataTable.h"
#include "FormBase.h"
#include "MasterDataStore.h"

class EnterMovesFocus;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The record form of one kind of master data, opened modally by its list (or the start page)
// to view, add, copy-add or edit one record. The opener sets the display mode, the record key
// and - for adding - the dynamic properties "CategoryCode" and "CategoryPath". A saved record
// reaches every open list through the command the save publishes (1134 or 1135).
//
// The descendants lay out their fields and say how a record is read into them and written back;
// this base runs the modes, the category chooser, the checks, the save and the messages.
class MasterRecordForm : public FormBase {
    Q_OBJECT

public:
    // What a descendant tells about its kind.
    struct Kind {
        QString caption;         // "商品资料信息"
        QString settingsName;    // INI section of the form
        MasterDataTables tables; // where its records are read and written
        quint8 addPermission = 0;
        quint8 changePermission = 0;
        quint8 categoryAddPermission = 0;
    };

    MasterRecordForm(const Kind &kind, QWidget *parent = nullptr);

    void initialize() override;

    const Kind &kind() const { return m_kind; }
    // The record's category: its code ("" for none) and its path as shown.
    QString categoryCode() const { return m_categoryCode; }
    QString categoryPath() const;
    void setCategory(const QString &code, const QString &path);

    // Saves as "保存" does; true when the record was saved.
    bool save();

protected:
    void formShown() override;
    void formClosing() override;

    // For descendants -----------------------------------------------------------------------
    // The grid the fields go in, two columns of label and field pairs.
    QGridLayout *fieldsLayout() const { return m_fields; }
    // A label and its field at (row, column pair); a required field's caption is red.
    void addField(int row, int pair, const char *labelName, const QString &caption, QWidget *field,
                  bool required = false, int columnSpan = 1);
    // The category row: read-only path box and ">>" that opens the chooser.
    QWidget *makeCategoryField();
    // A one-line text box of at most `maxLength` characters.
    QLineEdit *makeTextEdit(const char *name, int maxLength);
    // The remark box: Enter in it saves.
    void setRemarkEdit(QWidget *remark) { m_remark = remark; }

    // Shows the loaded record (the row of the detail procedure).
    virtual void fillFields(const DataTable &record) = 0;
    // The required field: false with its message shown when it is empty.
    virtual bool checkRequired() = 0;
    // The columns and values a save writes (the category is added by the base).
    virtual MasterDataStore::Values values() const = 0;
    // The field that has the focus on opening and after a check.
    virtual QWidget *firstField() const = 0;
    // Empties the fields for the next record (after "保存后不关闭继续添加新记录").
    virtual void clearFields();
    // Called after a successful save of the record `id`.
    virtual void saved(const QString &id);

private:
    void orderTabsByLayout();
    void loadRecord();
    void chooseCategory();

    Kind m_kind;
    QString m_categoryCode;
    QLineEdit *m_categoryPath = nullptr;
    QWidget *m_remark = nullptr;
    QGridLayout *m_fields;
    QLabel *m_title;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
    QCheckBox *m_continueCheck;
    EnterMovesFocus *m_enter = nullptr;
    QList<QWidget *> m_fieldButtons; // Enter moves on from these, as from the fields
};
