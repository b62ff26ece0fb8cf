#pragma once

// A delivery note as the print path hands it to the engine, without a database: the header
// row "主表", its lines "从表" and the company "系统设置", with the default column sets'
// aliases and display formats, and the document functions. For golden tests and benchmarks.

#include "ColumnSet.h"
#include "CompanyDataSet.h"
#include "DefaultColumnSets.h"
#include "GlobalInfo.h"
#include "Money.h"
#include "ReportData.h"
#include "ReportFunctions.h"
#include "ReportValue.h"

#include <QDateTime>

namespace SampleNote {

inline FieldKind kindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Boolean:
        return FieldKind::Integer;
    case ColumnType::Decimal:
        return FieldKind::Decimal;
    case ColumnType::Date:
        return FieldKind::Date;
    case ColumnType::DateTime:
        return FieldKind::DateTime;
    case ColumnType::Text:
        break;
    }
    return FieldKind::Text;
}

inline DataTable emptyTable(const ColumnSet &set) {
    QList<FieldDef> fields;
    for (const ColumnInfo &c : set.columns)
        fields << FieldDef{c.fieldName, kindOf(c.type), 0, c.type == ColumnType::Decimal ? 4 : 0};
    return DataTable(fields);
}

inline Money money(const char *text) {
    return Money::fromString(QString::fromLatin1(text));
}

// What a large note holds: names of 50 characters with characters whose glyphs fonts share with
// radicals (广 金 人 角 页 黄), digits right after Latin letters, and figures of 99,999,999.99.
inline QString longName() {
    return QStringLiteral(
        "广州金人牌不锈钢内六角圆柱头螺钉组合套装（含平垫弹垫）M6×30黄铜角页镀金加长型工业专用CS-25");
}
inline const char *largeFigure() {
    return "99999999.99";
}

// A note of `lineCount` lines; `large`: every line as large as a line gets (longName(), "(YS3)",
// price and amount largeFigure()), and the total their sum.
inline ReportData data(int lineCount, const QString &customer = QStringLiteral("甲公司"),
                       bool large = false) {
    ColumnSet headerColumns, lineColumns;
    defaultNoteColumns(headerColumns);
    defaultNoteLineColumns(lineColumns);

    DataTable lines = emptyTable(lineColumns);
    Money total;
    for (int i = 1; i <= lineCount; ++i) {
        const Money price =
            large ? money(largeFigure()) : Money::fromUnits(15000 + 2500 * (i % 7)); // 1.50 .. 3.00
        const Money quantity = large ? Money::fromInteger(1) : Money::fromInteger(i % 5 + 1);
        const Money amount = price.times(quantity, 2);
        total += amount;
        if (large)
            lines.appendRow({QStringLiteral("20111107093623123"), qint64(i), longName(),
                             QStringLiteral("CS-25 (YS3) 广金人角页黄"), QStringLiteral("件/箱"),
                             QVariant::fromValue(price), QVariant::fromValue(quantity),
                             QVariant::fromValue(amount), QStringLiteral("黄金角页广告人(YS3)")});
        else
            lines.appendRow({QStringLiteral("20111107093623123"), qint64(i),
                             QStringLiteral("螺丝%1号").arg(i), QStringLiteral("M%1×20").arg(i % 9 + 2),
                             QStringLiteral("盒"), QVariant::fromValue(price), QVariant::fromValue(quantity),
                             QVariant::fromValue(amount), i % 4 == 0 ? QStringLiteral("加急") : QString()});
    }
    lineColumns.applyDisplayFormats(lines);

    DataTable header = emptyTable(headerColumns);
    QVariantList row(header.fieldCount());
    const auto set = [&](const char *field, const QVariant &value) {
        row[header.indexOf(QLatin1String(field))] = value;
    };
    set("LSH", QStringLiteral("20111107093623123"));
    set("DJBH", QStringLiteral("No-2011110001"));
    set("DDH", QStringLiteral("DD-88"));
    set("WLDW", customer);
    set("JSR", QStringLiteral("张三"));
    set("YF", QVariant::fromValue(Money()));
    set("DJJE", QVariant::fromValue(total));
    set("YHJE", QVariant::fromValue(Money()));
    set("BDYS", QVariant::fromValue(total));
    set("YJJE", QVariant::fromValue(Money()));
    set("YJYE", QVariant::fromValue(total));
    set("YWRQ", QDate(2011, 11, 7));
    set("LRSJ", QDateTime(QDate(2011, 11, 7), QTime(9, 36, 23)));
    set("LRY", QStringLiteral("默认员工"));
    set("YX", qint64(1));
    set("YSH", qint64(1));
    set("SHR", QStringLiteral("默认员工"));
    set("DFDZ", QStringLiteral("北京市海淀区中关村大街1号"));
    set("DFDH", QStringLiteral("13800000000"));
    set("DFLXR", QStringLiteral("李四"));
    header.appendRow(row);
    headerColumns.applyDisplayFormats(header);

    SystemSettings company;
    company.companyName = QStringLiteral("Lumora示范商贸有限公司");
    company.companyAddress = QStringLiteral("上海市浦东新区世纪大道100号");
    company.phone = QStringLiteral("021-12345678");
    company.fax = QStringLiteral("021-87654321");

    ReportData data;
    data.add(ReportDataSet(QStringLiteral("主表"), header, headerColumns.fieldAliases()));
    data.add(ReportDataSet(QStringLiteral("从表"), lines, lineColumns.fieldAliases()));
    data.add(companyDataSet(company, QStringLiteral("默认员工")));
    return data;
}

inline ReportFunctions functions(int lineCount, int minimumRows) {
    ReportFunctions f = ReportFunctions::standard();
    f.add(QStringLiteral("f细项记录数"), {}, {},
          [lineCount](const QVariantList &) { return ReportValue::number(lineCount); });
    f.add(QStringLiteral("f最少打印行"), {}, {},
          [minimumRows](const QVariantList &) { return ReportValue::number(minimumRows); });
    return f;
}

} // namespace SampleNote
