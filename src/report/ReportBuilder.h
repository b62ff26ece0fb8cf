#pragma once

#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportFunctions.h"
#include "ReportTemplate.h"

#include <QDateTime>

// Builds a report: lays the template's bands out on pages (PagePlanner) and computes every text
// against the data sets and functions, page by page in print order, so that page numbers,
// line numbers and running totals are those of the place where a text prints.
//
//     ReportData data;
//     data.add(ReportDataSet("从表", lines, lineColumns.fieldAliases()));
//     ReportDocument doc = ReportBuilder(report, data, ReportFunctions::standard()).build();
//
// Names the data does not offer print empty (fields) or 0 (functions, variables) and are listed
// once in the document's warnings.
class ReportBuilder final {
public:
    ReportBuilder(const ReportTemplate &report, const ReportData &data, const ReportFunctions &functions);

    // `now` is what Date and Time print.
    ReportDocument build(const QDateTime &now) const;
    ReportDocument build() const;

private:
    std::shared_ptr<const ReportTemplate> m_report;
    const ReportData &m_data;
    const ReportFunctions &m_functions;
};
