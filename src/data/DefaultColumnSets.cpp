/*
 * Builds the default ColumnSet of each list: every public function hands a table of ColumnDefault
 * entries to fill, which rewrites set.columns in place, and most then call initialSort for a
 * one-column sort. Decimal columns read their places from systemSettings() while fill runs, so
 * changed settings reach a set only when it is filled again. The sales statistics functions route
 * through two shared helpers that vary only the first column; the rest list their columns inline,
 * one entry per column in display position order.
 */
#include "DefaultColumnSets.h"

#include "GlobalInfo.h"

#include <initializer_list>

namespace {

// Which system setting gives a column its decimal places.
enum class Places { None, UnitPrice, Quantity, Amount };

// One built-in column as a table entry. The members after display have defaults, so a four-value
// entry gets no decimal setting, EntryMode::Filled, editing allowed and centered alignment; an
// entry that sets a later member must also spell out each member before it.
struct ColumnDefault {
    const char16_t *field;
    const char16_t *caption;
    ColumnType type;
    ColumnVisibility display;
    Places places = Places::None;
    EntryMode fill = EntryMode::Filled;
    bool readOnly = false;
    ColumnAlignment alignment = ColumnAlignment::Center;
};

// Picks the systemSettings() decimal count that matches a column's Places, looked up on each call;
// Places::None yields -1.
qint32 decimals(Places places) {
    switch (places) {
    case Places::UnitPrice:
        return systemSettings().priceDecimals;
    case Places::Quantity:
        return systemSettings().quantityDecimals;
    case Places::Amount:
        return systemSettings().amountDecimals;
    case Places::None:
        break;
    }
    return -1;
}

// Rewrites set.columns in place. resize keeps the entries that survive, so only the members
// assigned below are reset: a set of 35 refilled with 19 entries keeps the order numbers of its
// first 19 positions and drops the other 16, and positions added past the old size start as
// default-constructed ColumnInfo values.
void fill(ColumnSet &set, std::initializer_list<ColumnDefault> columns) {
    set.columns.resize(qsizetype(columns.size()));
    int i = 0;
    for (const ColumnDefault &column : columns) {
        ColumnInfo &col = set.columns[i++];
        col.fieldName = QString::fromUtf16(column.field);
        col.caption = QString::fromUtf16(column.caption);
        // order stays: a set filled again keeps the order numbers of its positions.
        col.width = 80;
        col.alignment = column.alignment;
        col.type = column.type;
        col.visibility = column.display;
        col.entryMode = column.fill;
        // decimals is -1 for every entry with Places::None, including Decimal columns such as KDL
        // and the hidden WLXX and WLDWXX.
        col.decimals = decimals(column.places);
        // readOnly is true only for JE in defaultNoteLineColumns; every other entry keeps the
        // default false.
        col.readOnly = column.readOnly;
    }
}

// Makes the given field and direction the set's only sort: the list members and the single members
// are written with the same values so they agree, sortType becomes SingleColumn, and any earlier
// sort is replaced.
void initialSort(ColumnSet &set, const QString &field, const QString &direction) {
    set.sortFields = {field};
    set.sortDirections = {direction};
    set.sortField = field;
    set.sortDirection = direction;
    set.sortType = SortType::SingleColumn;
}

// The statistics sets share their money columns.
void fillStatisticsTotals(ColumnSet &set, const char16_t *firstField, const char16_t *firstCaption) {
    // Seven columns: the first, from firstField and firstCaption, is a Text column always shown,
    // and the six after it are Decimal columns with the amount places.
    fill(set, {
                  {firstField, firstCaption, ColumnType::Text, ColumnVisibility::AlwaysShown},
                  {u"DJZE", u"单据总额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                  {u"YHZE", u"优惠总额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                  {u"YinSZE", u"应收总额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                  {u"YiSZE", u"已收总额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                  {u"YSZYE", u"应收总余额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                  {u"YFZE", u"运费总额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
              });
}

// Four columns whose first field is always RQ, with only its caption varying; ZSL takes the
// quantity places, PJJ the price places and zje the amount places.
void fillStatisticsDetail(ColumnSet &set, const char16_t *firstCaption) {
    fill(set, {
                  {u"RQ", firstCaption, ColumnType::Text, ColumnVisibility::AlwaysShown},
                  {u"ZSL", u"总数量", ColumnType::Decimal, ColumnVisibility::Shown, Places::Quantity},
                  {u"PJJ", u"均价", ColumnType::Decimal, ColumnVisibility::Shown, Places::UnitPrice},
                  {u"zje", u"总金额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
              });
}

} // namespace

// SPMC and XHGG are always shown and LBBH and ID always hidden; DJ is the one Decimal column, with
// the price places.
void defaultProductColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"SPMC", u"商品名称", ColumnType::Text, ColumnVisibility::AlwaysShown},
                      {u"XHGG", u"型号规格", ColumnType::Text, ColumnVisibility::AlwaysShown},
                      {u"DW", u"单位", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DJ", u"单价", ColumnType::Decimal, ColumnVisibility::Shown, Places::UnitPrice},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LBBH", u"类别编号", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JM", u"简码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"ID", u"ID", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                  });
    initialSort(columns, QStringLiteral("SPMC"), QStringLiteral("DESC"));
}

// Thirteen Text columns, all Shown except LBBH and ID, which are always hidden; CZ sits last,
// after ID.
void defaultPartnerColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"DWMC", u"单位名称", ColumnType::Text, ColumnVisibility::Shown},
                      {u"KHH", u"开户行", ColumnType::Text, ColumnVisibility::Shown},
                      {u"ZH", u"账号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"SH", u"税号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LXR", u"联系人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LXDH", u"联系电话", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LXDZ", u"联系地址", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DZYX", u"电子邮箱", ColumnType::Text, ColumnVisibility::Shown},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LBBH", u"类别编号", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JM", u"简码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"ID", u"ID", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"CZ", u"传真", ColumnType::Text, ColumnVisibility::Shown},
                  });
    initialSort(columns, QStringLiteral("DWMC"), QStringLiteral("DESC"));
}

// CSRQ and RQRQ are Date columns; KDL is Decimal with no decimal setting, and it, MM, QX, LBBH and
// ID are always hidden.
void defaultEmployeeColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"YGXM", u"员工姓名", ColumnType::Text, ColumnVisibility::Shown},
                      {u"XB", u"性别", ColumnType::Text, ColumnVisibility::Shown},
                      {u"CSRQ", u"出生日期", ColumnType::Date, ColumnVisibility::Shown},
                      {u"RQRQ", u"入企日期", ColumnType::Date, ColumnVisibility::Shown},
                      {u"SFZH", u"身份证号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"SJHM", u"手机号码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DZYJ", u"电子邮件", ColumnType::Text, ColumnVisibility::Shown},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown},
                      {u"LBBH", u"类别编号", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JM", u"简码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"KDL", u"可登录", ColumnType::Decimal, ColumnVisibility::AlwaysHidden},
                      {u"MM", u"密码", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"QX", u"权限", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"ID", u"ID", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                  });
    initialSort(columns, QStringLiteral("YGXM"), QStringLiteral("DESC"));
}

// YF through YJYE take the amount places, YJQ, YX and YSH are Boolean, YWRQ is a Date and LRSJ a
// DateTime column, and every column from WLXX on is always hidden.
void defaultNoteColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"LSH", u"流水号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DJBH", u"单据编号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DDH", u"订单号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"WLDW", u"客户名称", ColumnType::Text, ColumnVisibility::Shown},
                      {u"JSR", u"经手人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"CYDW", u"承运单位", ColumnType::Text, ColumnVisibility::Shown},
                      {u"CYR", u"承运人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"CYDH", u"承运电话", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YDHM", u"运单号码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YF", u"运费", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"DJJE", u"单据金额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"YHJE", u"优惠金额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"BDYS", u"本单应收", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"YJJE", u"本单已收", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"YJYE", u"应收余额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"YJQ", u"已结清", ColumnType::Boolean, ColumnVisibility::Shown},
                      {u"FPHM", u"发票号码", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YWRQ", u"业务日期", ColumnType::Date, ColumnVisibility::Shown},
                      {u"LRSJ", u"录入时间", ColumnType::DateTime, ColumnVisibility::Shown},
                      {u"LRY", u"录入员", ColumnType::Text, ColumnVisibility::Shown},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YX", u"有效", ColumnType::Boolean, ColumnVisibility::Shown},
                      {u"SHR", u"审核人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YSH", u"已审核", ColumnType::Boolean, ColumnVisibility::Shown},
                      {u"SHSJ", u"审核时间", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DFDZ", u"收货地址", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DFDH", u"收货电话", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DFLXR", u"收货人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"WLXX", u"WLXX", ColumnType::Decimal, ColumnVisibility::AlwaysHidden},
                      {u"WLDWXX", u"WLDWXX", ColumnType::Decimal, ColumnVisibility::AlwaysHidden},
                      {u"WLDWID", u"WLDWID", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"WLDWLBBH", u"WLDWLBBH", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JSRID", u"JSRID", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JSRLBBH", u"JSRLBBH", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      // The count of the note's changes: what a command from the list checks.
                      {u"XGCS", u"XGCS", ColumnType::Integer, ColumnVisibility::AlwaysHidden},
                  });
    // XGCS is the last position, so a set that held fewer positions gains it as a
    // default-constructed entry with whatever order number a new ColumnInfo starts with.
    initialSort(columns, QStringLiteral("LSH"), QStringLiteral("DESC"));
}

// The only set here with its own entry modes: lsh and XH are NeverFilled, SPMC, DJ, SL and JE are
// AlwaysFilled, and XHGG, DW and BZ spell out the default Filled; JE is also read-only.
void defaultNoteLineColumns(ColumnSet &columns) {
    fill(columns,
         {
             {u"lsh", u"lsh", ColumnType::Text, ColumnVisibility::AlwaysHidden, Places::None,
              EntryMode::NeverFilled},
             {u"XH", u"序号", ColumnType::Integer, ColumnVisibility::Shown, Places::None,
              EntryMode::NeverFilled},
             {u"SPMC", u"商品名称", ColumnType::Text, ColumnVisibility::Shown, Places::None,
              EntryMode::AlwaysFilled},
             {u"XHGG", u"型号规格", ColumnType::Text, ColumnVisibility::Shown, Places::None,
              EntryMode::Filled},
             {u"DW", u"单位", ColumnType::Text, ColumnVisibility::Shown, Places::None, EntryMode::Filled},
             {u"DJ", u"单价", ColumnType::Decimal, ColumnVisibility::Shown, Places::UnitPrice,
              EntryMode::AlwaysFilled},
             {u"SL", u"数量", ColumnType::Decimal, ColumnVisibility::Shown, Places::Quantity,
              EntryMode::AlwaysFilled},
             {u"JE", u"金额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount,
              EntryMode::AlwaysFilled, true},
             {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown, Places::None, EntryMode::Filled},
         });
    // Ascending by XH, where every other initialSort call in this file sorts descending.
    initialSort(columns, QStringLiteral("XH"), QStringLiteral("ASC"));
}

// Calls no initialSort, so the sort members keep whatever the set held before; fill touches only
// set.columns.
void defaultLineReconciliationColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"LSH", u"流水号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DJBH", u"单据编号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DDH", u"订单号", ColumnType::Text, ColumnVisibility::Shown},
                      {u"WLDW", u"客户名称", ColumnType::Text, ColumnVisibility::Shown},
                      {u"JSR", u"经手人", ColumnType::Text, ColumnVisibility::Shown},
                      {u"YWRQ", u"业务日期", ColumnType::Date, ColumnVisibility::Shown},
                      {u"YX", u"有效", ColumnType::Boolean, ColumnVisibility::Shown},
                      {u"YSH", u"已审核", ColumnType::Boolean, ColumnVisibility::Shown},
                      {u"XH", u"序号", ColumnType::Integer, ColumnVisibility::Shown},
                      {u"SPMC", u"商品名称", ColumnType::Text, ColumnVisibility::Shown},
                      {u"XHGG", u"型号规格", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DW", u"单位", ColumnType::Text, ColumnVisibility::Shown},
                      {u"DJ", u"单价", ColumnType::Decimal, ColumnVisibility::Shown, Places::UnitPrice},
                      {u"SL", u"数量", ColumnType::Decimal, ColumnVisibility::Shown, Places::Quantity},
                      {u"JE", u"金额", ColumnType::Decimal, ColumnVisibility::Shown, Places::Amount},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown},
                      {u"WLDWLBBH", u"WLDWLBBH", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"JSRLBBH", u"JSRLBBH", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                      {u"SPLBBH", u"SPLBBH", ColumnType::Text, ColumnVisibility::AlwaysHidden},
                  });
}

// The first field is RQ here but rq in the by-customer and by-handler totals; fill stores the name
// as given.
void defaultSalesOverallColumns(ColumnSet &columns) {
    fillStatisticsTotals(columns, u"RQ", u"日期");
}

void defaultSalesOverallByCustomerColumns(ColumnSet &columns) {
    fillStatisticsTotals(columns, u"rq", u"客户名称");
}

void defaultSalesOverallByHandlerColumns(ColumnSet &columns) {
    fillStatisticsTotals(columns, u"rq", u"经手人姓名");
}

// The four detail functions differ only in the caption of the shared RQ column.
void defaultSalesDetailColumns(ColumnSet &columns) {
    fillStatisticsDetail(columns, u"日期");
}

void defaultSalesDetailByCustomerColumns(ColumnSet &columns) {
    fillStatisticsDetail(columns, u"客户名称");
}

void defaultSalesDetailByHandlerColumns(ColumnSet &columns) {
    fillStatisticsDetail(columns, u"经手人姓名");
}

void defaultSalesDetailByProductColumns(ColumnSet &columns) {
    fillStatisticsDetail(columns, u"商品");
}

// BZ is the only left-aligned column in this file; to reach alignment its entry repeats the
// defaults Places::None, EntryMode::Filled and false.
void defaultAccountSetColumns(ColumnSet &columns) {
    fill(columns, {
                      {u"ZTM", u"账套名", ColumnType::Text, ColumnVisibility::Shown},
                      {u"ZTDIR", u"账套文件夹", ColumnType::Text, ColumnVisibility::Shown},
                      {u"JLRQ", u"建立时间", ColumnType::DateTime, ColumnVisibility::Shown},
                      {u"BZ", u"备注", ColumnType::Text, ColumnVisibility::Shown, Places::None,
                       EntryMode::Filled, false, ColumnAlignment::Left},
                  });
    initialSort(columns, QStringLiteral("ZTM"), QStringLiteral("DESC"));
}
