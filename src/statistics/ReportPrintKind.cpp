/*
 * Lists the print kinds of the statements and statistics and derives their print data sets. Each
 * kind's condition fields are put together from the shared groups below. masterAliases builds the
 * kind's default column set to name its fields. conditionRecord narrows a "统计条件" record to the
 * fields the kind offers.
 */
#include "ReportPrintKind.h"

#include "ColumnSet.h"

namespace {

// Each entry is "FIELD=caption", and conditionRecord matches the part before '=' against the
// record's field names, ignoring letter case.
const QStringList Dates{QStringLiteral("QiRi=起日"), QStringLiteral("ZhiRi=止日")};
const QStringList Statuses{QStringLiteral("ZangKuanZuangTai=账款状态"),
                           QStringLiteral("SenHeZuangTai=审核状态")};
const QStringList Customer{QStringLiteral("WangLaiDanWeiMinGx=往来单位名称条件方式"),
                           QStringLiteral("WangLaiDanWeiMin=往来单位名称"),
                           QStringLiteral("WangLaiDanWeiFenLei=往来单位分类"),
                           QStringLiteral("WangLaiDanWeiHanZiLei=往来单位分类统计含子类")};
// The overall statistics by date and by handler name two customer fields so.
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

// of() indexes this list by the enum's value, so the order must follow ReportPrintKind::Id. Each
// by-customer, by-handler or by-product kind leaves out its own group, and only the sales kinds
// offer the summary field. Line reconciliation names its data set "明细表"; every other kind uses
// "主表".
QList<ReportPrintKind> makeKinds() {
    using K = ReportPrintKind;
    const QString master = QStringLiteral("主表");
    const QString detail = QStringLiteral("销售明细情况报表打印");
    const QString overall = QStringLiteral("销售整体情况报表打印");
    return {
        {K::LineReconciliation, QStringLiteral("送货明细打印"), defaultLineReconciliationColumns,
         QStringLiteral("明细表"), Dates + Statuses + Customer + Handler + Product},
        {K::NoteReconciliation, QStringLiteral("送货单对账打印"), defaultNoteColumns, master,
         Dates + Statuses + Customer + Handler},
        {K::SalesDetailByDate, detail, defaultSalesDetailColumns, master,
         Dates + Statuses + Customer + Handler + Product + Summary},
        {K::SalesDetailByCustomer, QStringLiteral("销售明细情况客户报表"),
         defaultSalesDetailByCustomerColumns, master, Dates + Statuses + Handler + Product + Summary},
        {K::SalesDetailByHandler, detail, defaultSalesDetailByHandlerColumns, master,
         Dates + Statuses + Customer + Product + Summary},
        {K::SalesDetailByProduct, detail, defaultSalesDetailByProductColumns, master,
         Dates + Statuses + Customer + Handler + Summary},
        {K::SalesOverallByDate, overall, defaultSalesOverallColumns, master,
         Dates + Statuses + CustomerOverall + Handler + Summary},
        {K::SalesOverallByCustomer, overall, defaultSalesOverallByCustomerColumns, master,
         Dates + Statuses + Handler + Summary},
        {K::SalesOverallByHandler, overall, defaultSalesOverallByHandlerColumns, master,
         Dates + Statuses + CustomerOverall + Summary},
    };
}

} // namespace

const QList<ReportPrintKind> &ReportPrintKind::all() {
    // Built once, on first use.
    static const QList<ReportPrintKind> kinds = makeKinds();
    return kinds;
}

const ReportPrintKind &ReportPrintKind::of(Id id) {
    return all()[int(id)];
}

QStringList ReportPrintKind::masterAliases() const {
    // The kind's default columns fill a fresh set, so the aliases do not depend on any layout the
    // operator saved.
    ColumnSet set;
    columns(set);
    return set.fieldAliases();
}

DataTable ReportPrintKind::conditionRecord(const DataTable &record) const {
    QList<int> kept;
    QList<FieldDef> fields;
    // Each record field is kept when some offered alias's field part matches it, and the loop
    // stops at the first match. Kept columns follow the record's order, not the alias list's: a
    // record with QiRi, X, ZhiRi keeps QiRi and ZhiRi.
    for (int c = 0; c < record.fieldCount(); ++c) {
        const QString &name = record.fields()[c].name;
        for (const QString &alias : conditionAliases)
            if (alias.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
                kept << c;
                fields << record.fields()[c];
                break;
            }
    }
    DataTable offered(fields);
    // Every row is copied, taking only the kept columns in the same order as the new fields.
    for (int r = 0; r < record.rowCount(); ++r) {
        QVariantList values;
        for (int c : kept)
            values << record.value(r, c);
        offered.appendRow(values);
    }
    return offered;
}
