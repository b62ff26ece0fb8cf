#pragma once

#include "PrintableDocument.h"
#include "ReportPrintWindow.h"

class QSpinBox;

// The print window of one document ("送货单打印"): the header row as "主表", its lines as
// "从表", each field under the caption of its default column, and the functions f细项记录数
// (the number of lines) and f最少打印行 (the "最少条目数" field: templates fill empty rows up
// to it). The minimum is remembered per template in the account set's INI file.
class DocumentPrintWindow final : public ReportPrintWindow {
    Q_OBJECT

public:
    DocumentPrintWindow(DataModule &dm, const PrintableDocument &document, QWidget *parent = nullptr);

    // The document as read: the header (one row) and its lines, with the columns of the
    // document's default column sets.
    void setDocument(DataTable header, DataTable lines);

    int minimumRows() const;
    void setMinimumRows(int rows);
    // Section and key of the remembered minimum: "FrmSonHuoDanDaYin", "ShdMb" + name + "MinNum".
    QString minimumRowsKey() const;

protected:
    void initialize() override;
    void formShown() override;
    void formClosing() override;
    bool loadSettings() override;

private:
    PrintableDocument m_kind;
    int m_lineCount = 0;
    QSpinBox *m_minimumRows;
};
