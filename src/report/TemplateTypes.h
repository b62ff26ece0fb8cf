#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ReportData;
class ReportFunctions;

// The kinds of printout, by template type code ("ShdMb" delivery note, "ShMxTjMb" and the
// other statistics codes): what each one calls itself and which data sets, fields (aliases) and
// functions its templates may use. The designer's tree, the default templates and the template
// manager read it from here.
struct DataSetSchema {
    QString name;        // "主表"
    QStringList aliases; // "WLDW=客户名称"
};

struct TemplateType {
    QString code;
    QString caption;                // "送货单"
    QString masterDataSet;          // the data set of the rows
    QList<DataSetSchema> dataSets;  // "系统设置" included
    bool documentFunctions = false; // f细项记录数 and f最少打印行
};

class TemplateTypes final {
public:
    TemplateTypes() = delete;

    static const QList<TemplateType> &all();
    // The type with this code, or null.
    static const TemplateType *find(const QString &code);
    static QString deliveryNote() { return QStringLiteral("ShdMb"); }

    // Empty data sets with the type's fields: for designing without data.
    static ReportData emptyData(const TemplateType &type);
    // The functions a type offers (their results are placeholders when called).
    static ReportFunctions functions(const TemplateType &type);
};
