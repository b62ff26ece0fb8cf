#pragma once

#include "ReportPrintKind.h"
#include "ReportPrintWindow.h"

// The print window of a statement or statistic: the result as "明细表" or "主表" (every row,
// every column the default set does not always hide, under its caption: a column the operator
// hid in the grid still prints) and the conditions as "统计条件", with the fields its kind
// offers. One window for the nine kinds; the kind's row says what differs.
class StatisticsPrintWindow final : public ReportPrintWindow {
    Q_OBJECT

public:
    StatisticsPrintWindow(DataModule &dm, const ReportPrintKind &kind, QWidget *parent = nullptr);

    const ReportPrintKind &kind() const { return m_kind; }
    // The result's rows (with their display formats) and its "统计条件" row, copied.
    void setResult(const DataTable &rows, const DataTable &conditionRecord);

private:
    const ReportPrintKind &m_kind;
};

// What a statistics window prints: the kind of printout, the template type, the result.
struct StatisticsPrintRequest {
    ReportPrintKind::Id kind = ReportPrintKind::LineReconciliation;
    QString templateType; // "ShMxTjMb"
    const DataTable *rows = nullptr;
    const DataTable *conditionRecord = nullptr;
};

// "打印报表": the template chooser ("请选择打印模板", which remembers the printer and the
// template of the type), then the print window previewed modally or printed directly. True
// when it was previewed or printed.
bool printStatistics(DataModule &dm, const StatisticsPrintRequest &request, QWidget *parent);
