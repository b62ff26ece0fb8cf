/*
 * Builds the fixed list of printout types once. The delivery note has the line table "从表" as its
 * master data set, next to the header "主表". Each statistic has a master data set of default
 * columns, a condition set "统计条件" made from the field groups below, and the company set "系统设置".
 * Callers look a type up by code, get empty data sets to design against, and get its functions:
 * the standard set, plus two fixed-value document functions for the delivery note.
 */
#include "TemplateTypes.h"

#include "CompanyDataSet.h"
#include "DefaultColumnSets.h"
#include "GlobalInfo.h"
#include "ReportData.h"
#include "ReportFunctions.h"
#include "ReportValue.h"

namespace {

// The fields of the statistics' condition data set "统计条件", in groups as the printouts offer
// them.
const QStringList Dates{QStringLiteral("QiRi=起日"), QStringLiteral("ZhiRi=止日")};
const QStringList Statuses{QStringLiteral("ZangKuanZuangTai=账款状态"),
                           QStringLiteral("SenHeZuangTai=审核状态")};
const QStringList Customer{QStringLiteral("WangLaiDanWeiMinGx=往来单位名称条件方式"),
                           QStringLiteral("WangLaiDanWeiMin=往来单位名称"),
                           QStringLiteral("WangLaiDanWeiFenLei=往来单位分类"),
                           QStringLiteral("WangLaiDanWeiHanZiLei=往来单位分类统计含子类")};
// Two of the overall statistics name the customer category fields so.
const QStringList CustomerOverall{QStringLiteral("WangLaiDanWeiMinGx=往来单位名称条件方式"),
                                  QStringLiteral("WangLaiDanWeiMin=往来单位名称"),
                                  QStringLiteral("WangLaiDanWeiFenLei=往来单单位分类"),
                                  QStringLiteral("WangLaiDanWeiHanZiLei=往来单位含子类")};
const QStringList Handler{
    QStringLiteral("JinSouRenMin=经手人名"), QStringLiteral("JinSouRenMinGx=经手人名条件方式"),
    QStringLiteral("JinSouRenFenLei=经手人分类"), QStringLiteral("JinSouRenHanZiLei=经手人分类统计含子类")};
const QStringList Product{
    QStringLiteral("PinMin=商品名称"),        QStringLiteral("PinMinGx=商品名称条件方式"),
    QStringLiteral("XinHao=商品型号"),        QStringLiteral("XinHaoGx=商品型号条件方式"),
    QStringLiteral("SangPinFenLei=商品分类"), QStringLiteral("SangPinHanZiLei=商品分类统计含子类")};
const QStringList Summary{QStringLiteral("ZonTiaoJian=统计条件")};

// Runs a default-column function on an empty ColumnSet and returns the "field=caption" aliases it
// filled in.
QStringList aliases(DefaultColumns columns) {
    ColumnSet set;
    columns(set);
    return set.fieldAliases();
}

DataSetSchema company() {
    return {QStringLiteral("系统设置"), companyFieldAliases()};
}

// master defaults to "主表"; only the line reconciliation passes "明细表". The data sets are always
// listed as master, then conditions, then company.
TemplateType statistic(const char *code, const char *caption, DefaultColumns columns,
                       const QStringList &conditions, const QString &master = QStringLiteral("主表")) {
    TemplateType t;
    t.code = QLatin1String(code);
    t.caption = QString::fromUtf8(caption);
    t.masterDataSet = master;
    t.dataSets = {{master, aliases(columns)}, {QStringLiteral("统计条件"), conditions}, company()};
    return t;
}

QList<TemplateType> makeTypes() {
    TemplateType note;
    note.code = TemplateTypes::deliveryNote();
    note.caption = QStringLiteral("送货单");
    note.masterDataSet = QStringLiteral("从表");
    note.dataSets = {{QStringLiteral("主表"), aliases(defaultNoteColumns)},
                     {QStringLiteral("从表"), aliases(defaultNoteLineColumns)},
                     company()};
    // Only the delivery note sets this, so only it gets f细项记录数 and f最少打印行 from functions.
    note.documentFunctions = true;

    // All six groups, used by the daily, monthly and yearly sales detail reports. A report grouped
    // by one axis leaves out that axis's group, as the customer, handler and product reports below
    // do.
    const QStringList detail = Dates + Statuses + Customer + Handler + Product + Summary;
    return {
        note,
        statistic("ShMxTjMb", "送货明细对账", defaultLineReconciliationColumns,
                  Dates + Statuses + Customer + Handler + Product, QStringLiteral("明细表")),
        statistic("ShdjTjMb", "送货单据对账", defaultNoteColumns, Dates + Statuses + Customer + Handler),
        statistic("XsMxtjAnRMb", "销售明细情况日报表", defaultSalesDetailColumns, detail),
        statistic("XsMxtjAnYMb", "销售明细情况月报表", defaultSalesDetailColumns, detail),
        statistic("XsMxtjAnNMb", "销售明细情况年报表", defaultSalesDetailColumns, detail),
        statistic("XsMxtjAnKhMb", "销售明细情况客户报表", defaultSalesDetailByCustomerColumns,
                  Dates + Statuses + Handler + Product + Summary),
        statistic("XsMxtjAnJsrMb", "销售明细情况经手人报表", defaultSalesDetailByHandlerColumns,
                  Dates + Statuses + Customer + Product + Summary),
        statistic("XsMxtjAnSpMb", "销售明细统计商品报表", defaultSalesDetailByProductColumns,
                  Dates + Statuses + Customer + Handler + Summary),
        statistic("XstjAnRMb", "销售整体情况日报表", defaultSalesOverallColumns,
                  Dates + Statuses + CustomerOverall + Handler + Summary),
        statistic("XstjAnYMb", "销售整体情况月报表", defaultSalesOverallColumns,
                  Dates + Statuses + CustomerOverall + Handler + Summary),
        statistic("XstjAnNMb", "销售整体情况年报表", defaultSalesOverallColumns,
                  Dates + Statuses + CustomerOverall + Handler + Summary),
        statistic("XstjAnKhMb", "销售整体情况客户报表", defaultSalesOverallByCustomerColumns,
                  Dates + Statuses + Handler + Summary),
        statistic("XstjAnJsrMb", "销售整体情况经手人报表", defaultSalesOverallByHandlerColumns,
                  Dates + Statuses + CustomerOverall + Summary),
    };
}

} // namespace

// The list is built on the first call. A function-local static is initialised once even with
// concurrent callers, and the returned reference stays valid for the rest of the program.
const QList<TemplateType> &TemplateTypes::all() {
    static const QList<TemplateType> types = makeTypes();
    return types;
}

// A linear search by exact code. The pointer refers into the static list, so it stays valid.
const TemplateType *TemplateTypes::find(const QString &code) {
    for (const TemplateType &t : all())
        if (t.code == code)
            return &t;
    return nullptr;
}

// Each alias gives a text field named by the part before '=', so "QiRi=起日" becomes field QiRi. An
// alias without '=' names the field with the whole string. The full aliases go along with the
// table.
ReportData TemplateTypes::emptyData(const TemplateType &type) {
    ReportData data;
    for (const DataSetSchema &schema : type.dataSets) {
        QList<FieldDef> fields;
        for (const QString &alias : schema.aliases)
            fields << FieldDef{alias.section(u'=', 0, 0), FieldKind::Text, 0, 0};
        data.add(ReportDataSet(schema.name, DataTable(fields), schema.aliases));
    }
    return data;
}

// The two extra functions ignore their arguments and return placeholders: 0 records and 10 minimum
// lines.
ReportFunctions TemplateTypes::functions(const TemplateType &type) {
    ReportFunctions f = ReportFunctions::standard();
    if (type.documentFunctions) {
        f.add(QStringLiteral("f细项记录数"), QStringLiteral("function f细项记录数(): Integer;"),
              QStringLiteral("当前单据明细记录数"),
              [](const QVariantList &) { return ReportValue::number(0); });
        f.add(QStringLiteral("f最少打印行"), QStringLiteral("function f最少打印行(): Integer;"),
              QStringLiteral("欲打印最少行数(不足则用空行补上)"),
              [](const QVariantList &) { return ReportValue::number(10); });
    }
    return f;
}
