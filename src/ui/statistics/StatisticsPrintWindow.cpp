/*
 * Builds the print window of a statistic from its kind, fills it with the result and the condition
 * row, and runs the chooser, then the preview or the direct print.
 */
#include "StatisticsPrintWindow.h"

#include "TemplateChooser.h"

StatisticsPrintWindow::StatisticsPrintWindow(DataModule &dm, const ReportPrintKind &kind, QWidget *parent)
    : ReportPrintWindow(dm, parent), m_kind(kind) {
    setObjectName(QStringLiteral("FrmBaoBiaoDaYin"));
    setWindowTitle(kind.caption);
}

void StatisticsPrintWindow::setResult(const DataTable &rows, const DataTable &conditionRecord) {
    // The master data set takes the kind's name and aliases; the condition row goes through the
    // kind before it becomes "统计条件".
    addDataSet(ReportDataSet(m_kind.masterDataSet, rows, m_kind.masterAliases()));
    addDataSet(ReportDataSet(QStringLiteral("统计条件"), m_kind.conditionRecord(conditionRecord),
                             m_kind.conditionAliases));
}

bool printStatistics(DataModule &dm, const StatisticsPrintRequest &request, QWidget *parent) {
    TemplateChooser chooser(dm, request.templateType, parent);
    chooser.exec();
    if (chooser.outcome() == TemplateChooser::Outcome::Cancel)
        return false;
    StatisticsPrintWindow window(dm, ReportPrintKind::of(request.kind), parent);
    window.setTemplate(request.templateType, chooser.templateName(), chooser.templateFile());
    window.setResult(*request.rows, *request.conditionRecord);
    // Preview shows the window modally and counts as done; any other outcome that is not Cancel
    // prints directly and returns what printing reports.
    if (chooser.outcome() == TemplateChooser::Outcome::Preview) {
        window.showModalForm();
        return true;
    }
    return window.printDirectly();
}
