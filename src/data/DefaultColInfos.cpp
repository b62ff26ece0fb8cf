/*
 * Builds the built-in column sets of the lists: each public procedure hands a table of
 * ColumnDefault entries to fill, which rewrites the ColInfos of the given TCols_lum in place, and
 * most of them then call initialSort to give the set a one-column sort. Decimal places are read
 * from XtszInfo through decimals while fill runs, so a set filled before the system settings
 * change keeps the old places until it is filled again. The sales statistics procedures go through
 * two shared helpers that vary only the first column; the others list their columns inline.
 */
#include "DefaultColInfos.h"

#include "GlobalInfo.h"

#include <initializer_list>

namespace {

// Which system setting gives a column its decimal places.
enum class Places { None, UnitPrice, Quantity, Amount };

// One built-in column as a table entry. The members after display have defaults, so a four-value
// entry gets no decimal setting, fill mode ltxTianXie, editing allowed and centered alignment; an
// entry that changes a later member must spell out every member before it.
struct ColumnDefault {
    const char16_t *field;
    const char16_t *caption;
    TSuJuLeiXin_lum type;
    TLieXianShiFangShi display;
    Places places = Places::None;
    TLieTianXieFangShi fill = ltxTianXie;
    bool readOnly = false;
    TAlignment alignment = taCenter;
};

// Maps a column's Places to the matching XtszInfo decimal count, read at the moment of the call;
// Places::None yields -1, which becomes the XSWS of every column not tied to a setting.
qint32 decimals(Places places) {
    switch (places) {
    case Places::UnitPrice:
        return XtszInfo.DanJiaXiaoSu;
    case Places::Quantity:
        return XtszInfo.SuLiangXiaoSu;
    case Places::Amount:
        return XtszInfo.JinEXiaoSu;
    case Places::None:
        break;
    }
    return -1;
}

// Rewrites set.ColInfos in place, position by position. resize keeps the entries that stay, so
// only the members assigned below are reset: a set of 10 refilled with 8 entries loses its last
// two positions and the rest keep their order numbers, while positions added past the old size
// start default-constructed.
void fill(TCols_lum &set, std::initializer_list<ColumnDefault> columns) {
    set.ColInfos.resize(qsizetype(columns.size()));
    int i = 0;
    for (const ColumnDefault &column : columns) {
        TColInfo_lum &col = set.ColInfos[i++];
        col.DbZdm = QString::fromUtf16(column.field);
        col.CxXsm = QString::fromUtf16(column.caption);
        // Xh stays: a set filled again keeps the order numbers of its positions.
        col.Lk = 80;
        col.Dqfs = column.alignment;
        col.Sjlx = column.type;
        col.XSFS = column.display;
        col.TXfs = column.fill;
        col.XSWS = decimals(column.places);
        col.SFZD = column.readOnly;
    }
}

// Makes the given field and direction the set's only sort, writing both the list members and the
// single members so they agree, and sets SortType to SingleFieldSort; any earlier sort is
// replaced.
void initialSort(TCols_lum &set, const QString &field, const QString &direction) {
    set.SortFields = {field};
    set.SortValues = {direction};
    set.SortField = field;
    set.SortValue = direction;
    set.SortType = SingleFieldSort;
}

// The statistics sets share their money columns.
void fillStatisticsTotals(TCols_lum &set, const char16_t *firstField, const char16_t *firstCaption) {
    // Seven columns: the first uses firstField and firstCaption as a text column marked lxsBiXian,
    // and the six after it are decimal columns with the amount places.
    fill(set, {
                  {firstField, firstCaption, sjlxWb, lxsBiXian},
                  {u"DJZE", u"单据总额", sjlxXs, lxsXianShi, Places::Amount},
                  {u"YHZE", u"优惠总额", sjlxXs, lxsXianShi, Places::Amount},
                  {u"YinSZE", u"应收总额", sjlxXs, lxsXianShi, Places::Amount},
                  {u"YiSZE", u"已收总额", sjlxXs, lxsXianShi, Places::Amount},
                  {u"YSZYE", u"应收总余额", sjlxXs, lxsXianShi, Places::Amount},
                  {u"YFZE", u"运费总额", sjlxXs, lxsXianShi, Places::Amount},
              });
}

// Four columns whose first field is always RQ; only its caption changes between callers. ZSL takes
// the quantity places, PJJ the unit-price places and zje the amount places.
void fillStatisticsDetail(TCols_lum &set, const char16_t *firstCaption) {
    fill(set, {
                  {u"RQ", firstCaption, sjlxWb, lxsBiXian},
                  {u"ZSL", u"总数量", sjlxXs, lxsXianShi, Places::Quantity},
                  {u"PJJ", u"均价", sjlxXs, lxsXianShi, Places::UnitPrice},
                  {u"zje", u"总金额", sjlxXs, lxsXianShi, Places::Amount},
              });
}

} // namespace

// SPMC and XHGG are the columns marked lxsBiXian and LBBH and ID the lxsBiYin ones; every column
// is text except DJ, which takes the unit-price places.
void SpzlLbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"SPMC", u"商品名称", sjlxWb, lxsBiXian},
                      {u"XHGG", u"型号规格", sjlxWb, lxsBiXian},
                      {u"DW", u"单位", sjlxWb, lxsXianShi},
                      {u"DJ", u"单价", sjlxXs, lxsXianShi, Places::UnitPrice},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi},
                      {u"LBBH", u"类别编号", sjlxWb, lxsBiYin},
                      {u"JM", u"简码", sjlxWb, lxsXianShi},
                      {u"ID", u"ID", sjlxWb, lxsBiYin},
                  });
    initialSort(LbzdVar, QStringLiteral("SPMC"), QStringLiteral("DESC"));
}

// Thirteen text columns, with LBBH and ID as the lxsBiYin ones; CZ comes last, after ID.
void WldwLbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"DWMC", u"单位名称", sjlxWb, lxsXianShi},
                      {u"KHH", u"开户行", sjlxWb, lxsXianShi},
                      {u"ZH", u"账号", sjlxWb, lxsXianShi},
                      {u"SH", u"税号", sjlxWb, lxsXianShi},
                      {u"LXR", u"联系人", sjlxWb, lxsXianShi},
                      {u"LXDH", u"联系电话", sjlxWb, lxsXianShi},
                      {u"LXDZ", u"联系地址", sjlxWb, lxsXianShi},
                      {u"DZYX", u"电子邮箱", sjlxWb, lxsXianShi},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi},
                      {u"LBBH", u"类别编号", sjlxWb, lxsBiYin},
                      {u"JM", u"简码", sjlxWb, lxsXianShi},
                      {u"ID", u"ID", sjlxWb, lxsBiYin},
                      {u"CZ", u"传真", sjlxWb, lxsXianShi},
                  });
    initialSort(LbzdVar, QStringLiteral("DWMC"), QStringLiteral("DESC"));
}

// CSRQ and RQRQ are date columns and KDL a decimal column with no decimal setting, so its XSWS is
// -1; KDL, MM, QX, LBBH and ID are lxsBiYin.
void YgzlLbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"YGXM", u"员工姓名", sjlxWb, lxsXianShi},
                      {u"XB", u"性别", sjlxWb, lxsXianShi},
                      {u"CSRQ", u"出生日期", sjlxRq, lxsXianShi},
                      {u"RQRQ", u"入企日期", sjlxRq, lxsXianShi},
                      {u"SFZH", u"身份证号", sjlxWb, lxsXianShi},
                      {u"SJHM", u"手机号码", sjlxWb, lxsXianShi},
                      {u"DZYJ", u"电子邮件", sjlxWb, lxsXianShi},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi},
                      {u"LBBH", u"类别编号", sjlxWb, lxsBiYin},
                      {u"JM", u"简码", sjlxWb, lxsXianShi},
                      {u"KDL", u"可登录", sjlxXs, lxsBiYin},
                      {u"MM", u"密码", sjlxWb, lxsBiYin},
                      {u"QX", u"权限", sjlxWb, lxsBiYin},
                      {u"ID", u"ID", sjlxWb, lxsBiYin},
                  });
    initialSort(LbzdVar, QStringLiteral("YGXM"), QStringLiteral("DESC"));
}

// The money columns from YF through YJYE take the amount places, YJQ, YX and YSH are sjlxLj
// columns, and the six trailing columns from WLXX on are lxsBiYin; WLXX and WLDWXX are decimal
// with XSWS -1.
void ShdZbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"LSH", u"流水号", sjlxWb, lxsXianShi},
                      {u"DJBH", u"单据编号", sjlxWb, lxsXianShi},
                      {u"DDH", u"订单号", sjlxWb, lxsXianShi},
                      {u"WLDW", u"客户名称", sjlxWb, lxsXianShi},
                      {u"JSR", u"经手人", sjlxWb, lxsXianShi},
                      {u"CYDW", u"承运单位", sjlxWb, lxsXianShi},
                      {u"CYR", u"承运人", sjlxWb, lxsXianShi},
                      {u"CYDH", u"承运电话", sjlxWb, lxsXianShi},
                      {u"YDHM", u"运单号码", sjlxWb, lxsXianShi},
                      {u"YF", u"运费", sjlxXs, lxsXianShi, Places::Amount},
                      {u"DJJE", u"单据金额", sjlxXs, lxsXianShi, Places::Amount},
                      {u"YHJE", u"优惠金额", sjlxXs, lxsXianShi, Places::Amount},
                      {u"BDYS", u"本单应收", sjlxXs, lxsXianShi, Places::Amount},
                      {u"YJJE", u"本单已收", sjlxXs, lxsXianShi, Places::Amount},
                      {u"YJYE", u"应收余额", sjlxXs, lxsXianShi, Places::Amount},
                      {u"YJQ", u"已结清", sjlxLj, lxsXianShi},
                      {u"FPHM", u"发票号码", sjlxWb, lxsXianShi},
                      {u"YWRQ", u"业务日期", sjlxRq, lxsXianShi},
                      {u"LRSJ", u"录入时间", sjlxRqsj, lxsXianShi},
                      {u"LRY", u"录入员", sjlxWb, lxsXianShi},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi},
                      {u"YX", u"有效", sjlxLj, lxsXianShi},
                      {u"SHR", u"审核人", sjlxWb, lxsXianShi},
                      {u"YSH", u"已审核", sjlxLj, lxsXianShi},
                      {u"SHSJ", u"审核时间", sjlxWb, lxsXianShi},
                      {u"DFDZ", u"收货地址", sjlxWb, lxsXianShi},
                      {u"DFDH", u"收货电话", sjlxWb, lxsXianShi},
                      {u"DFLXR", u"收货人", sjlxWb, lxsXianShi},
                      {u"WLXX", u"WLXX", sjlxXs, lxsBiYin},
                      {u"WLDWXX", u"WLDWXX", sjlxXs, lxsBiYin},
                      {u"WLDWID", u"WLDWID", sjlxWb, lxsBiYin},
                      {u"WLDWLBBH", u"WLDWLBBH", sjlxWb, lxsBiYin},
                      {u"JSRID", u"JSRID", sjlxWb, lxsBiYin},
                      {u"JSRLBBH", u"JSRLBBH", sjlxWb, lxsBiYin},
                  });
    initialSort(LbzdVar, QStringLiteral("LSH"), QStringLiteral("DESC"));
}

// The only set here that gives its columns their own fill modes: lsh and XH are ltxBiBuTian, SPMC,
// DJ, SL and JE are ltxBiTian, and JE is also the one read-only column.
void ShdCbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"lsh", u"lsh", sjlxWb, lxsBiYin, Places::None, ltxBiBuTian},
                      {u"XH", u"序号", sjlxZs, lxsXianShi, Places::None, ltxBiBuTian},
                      {u"SPMC", u"商品名称", sjlxWb, lxsXianShi, Places::None, ltxBiTian},
                      {u"XHGG", u"型号规格", sjlxWb, lxsXianShi, Places::None, ltxTianXie},
                      {u"DW", u"单位", sjlxWb, lxsXianShi, Places::None, ltxTianXie},
                      {u"DJ", u"单价", sjlxXs, lxsXianShi, Places::UnitPrice, ltxBiTian},
                      {u"SL", u"数量", sjlxXs, lxsXianShi, Places::Quantity, ltxBiTian},
                      {u"JE", u"金额", sjlxXs, lxsXianShi, Places::Amount, ltxBiTian, true},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi, Places::None, ltxTianXie},
                  });
    // Sorted ascending by XH, where every other initialSort call in this file sorts descending.
    initialSort(LbzdVar, QStringLiteral("XH"), QStringLiteral("ASC"));
}

// Calls no initialSort, so the sort members keep whatever the set held before; fill touches only
// ColInfos.
void ShMxZbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"LSH", u"流水号", sjlxWb, lxsXianShi},
                      {u"DJBH", u"单据编号", sjlxWb, lxsXianShi},
                      {u"DDH", u"订单号", sjlxWb, lxsXianShi},
                      {u"WLDW", u"客户名称", sjlxWb, lxsXianShi},
                      {u"JSR", u"经手人", sjlxWb, lxsXianShi},
                      {u"YWRQ", u"业务日期", sjlxRq, lxsXianShi},
                      {u"YX", u"有效", sjlxLj, lxsXianShi},
                      {u"YSH", u"已审核", sjlxLj, lxsXianShi},
                      {u"XH", u"序号", sjlxZs, lxsXianShi},
                      {u"SPMC", u"商品名称", sjlxWb, lxsXianShi},
                      {u"XHGG", u"型号规格", sjlxWb, lxsXianShi},
                      {u"DW", u"单位", sjlxWb, lxsXianShi},
                      {u"DJ", u"单价", sjlxXs, lxsXianShi, Places::UnitPrice},
                      {u"SL", u"数量", sjlxXs, lxsXianShi, Places::Quantity},
                      {u"JE", u"金额", sjlxXs, lxsXianShi, Places::Amount},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi},
                      {u"WLDWLBBH", u"WLDWLBBH", sjlxWb, lxsBiYin},
                      {u"JSRLBBH", u"JSRLBBH", sjlxWb, lxsBiYin},
                      {u"SPLBBH", u"SPLBBH", sjlxWb, lxsBiYin},
                  });
}

// The first field here is RQ, while XstjAnKhZbzdSetPro and XstjAnJsrZbzdSetPro pass rq; the name
// is stored exactly as given.
void XstjZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsTotals(LbzdVar, u"RQ", u"日期");
}

void XstjAnKhZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsTotals(LbzdVar, u"rq", u"客户名称");
}

void XstjAnJsrZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsTotals(LbzdVar, u"rq", u"经手人姓名");
}

// All four detail procedures share the RQ field and differ only in the caption of that first
// column.
void XsMxtjZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsDetail(LbzdVar, u"日期");
}

void XsMxtjAnKhZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsDetail(LbzdVar, u"客户名称");
}

void XsMxtjAnJsrZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsDetail(LbzdVar, u"经手人姓名");
}

void XsMxtjAnSpZbzdSetPro(TCols_lum &LbzdVar) {
    fillStatisticsDetail(LbzdVar, u"商品");
}

// BZ is the only column in this file aligned taLeftJustify; to reach alignment its entry has to
// supply Places::None, ltxTianXie and false, which are the defaults anyway.
void ZtxzLbzdSetPro(TCols_lum &LbzdVar) {
    fill(LbzdVar, {
                      {u"ZTM", u"账套名", sjlxWb, lxsXianShi},
                      {u"ZTDIR", u"账套文件夹", sjlxWb, lxsXianShi},
                      {u"JLRQ", u"建立时间", sjlxRqsj, lxsXianShi},
                      {u"BZ", u"备注", sjlxWb, lxsXianShi, Places::None, ltxTianXie, false, taLeftJustify},
                  });
    initialSort(LbzdVar, QStringLiteral("ZTM"), QStringLiteral("DESC"));
}
