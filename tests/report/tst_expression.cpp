// Report expressions and texts: fields by alias, the program's functions, built-ins, exact
// arithmetic, and what happens with names the report does not offer.
#include "Expression.h"
#include "Money.h"
#include "ReportBuilder.h"
#include "ReportFunctions.h"
#include "ReportValue.h"
#include "TextTemplate.h"

#include <QtTest>

namespace {

// A scope over a fixed row: 主表 has 客户名称, 金额 (Money, shown with two decimals) and 日期.
class FixedScope final : public ExpressionScope {
public:
    // Only 主表 is answered. Any other data set, or an unknown alias, returns an invalid QVariant
    // and records a warning, so a check can see which names were asked for. 空 returns an invalid
    // value without a warning and acts as an empty field.
    QVariant field(const QString &dataSet, const QString &alias, QString *format) override {
        if (dataSet != QStringLiteral("主表")) {
            warnings << QStringLiteral("field ") + dataSet;
            return {};
        }
        if (alias == QStringLiteral("客户名称"))
            return QStringLiteral("甲公司");
        if (alias == QStringLiteral("金额")) {
            // format is optional. When it is given, 金额 reports its column format "0.00", which the
            // text uses unless the object supplies its own, as fieldFormatAndObjectFormat shows.
            if (format)
                *format = QStringLiteral("0.00");
            return QVariant::fromValue(Money::fromUnits(1234500)); // 123.45
        }
        if (alias == QStringLiteral("日期"))
            return QDate(2011, 11, 7);
        if (alias == QStringLiteral("空"))
            return {};
        warnings << QStringLiteral("field ") + alias;
        return {};
    }
    // Only PAGE# is known, in any letter case, with the value 3. Every other variable gives 0, not
    // a warning.
    QVariant variable(const QString &name) override {
        if (name.toUpper() == QStringLiteral("PAGE#"))
            return ReportValue::number(3);
        return ReportValue::number(0);
    }
    QVariant call(const QString &name, const QVariantList &arguments) override {
        return functions.call(name, arguments);
    }
    // Aggregates always give an invalid value here, so totals are checked through the builder in
    // the other test files.
    QVariant aggregate(int) override { return {}; }
    void warn(const QString &message) override { warnings << message; }

    ReportFunctions functions = ReportFunctions::standard();
    QStringList warnings;
};

// Parses, then evaluates with an empty object format. A parse failure returns "ERROR " plus the
// parser's message, which refusesBadSyntax looks for. Each call uses a fresh scope, so no warnings
// carry over between calls.
QString text(const QString &source) {
    TextTemplate t;
    QString error;
    if (!TextTemplate::parse(source, t, &error))
        return QStringLiteral("ERROR ") + error;
    FixedScope scope;
    return t.evaluate(scope, QString());
}

} // namespace

class TestExpression : public QObject {
    Q_OBJECT

private slots:
    void evaluates_data();
    void evaluates();
    void refusesBadSyntax_data();
    void refusesBadSyntax();
    void unknownFunctionGivesZero();
    void fieldFormatAndObjectFormat();
    void references();
};

void TestExpression::evaluates_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("printed");
    QTest::newRow("literal only") << "合计："
                                  << "合计：";
    QTest::newRow("field by alias") << "客户：[主表.\"客户名称\"]"
                                    << "客户：甲公司";
    QTest::newRow("field takes its column format") << "[主表.\"金额\"]"
                                                   << "123.45";
    QTest::newRow("amount in capitals, exact") << "[f数字转大写金额(主表.\"金额\")]"
                                               << "壹佰贰拾叁元肆角伍分整";
    // With decimal arithmetic 0.1 + 0.2 is exactly 0.3 and prints as 叁角整; binary doubles would
    // give 0.30000000000000004.
    QTest::newRow("capitals of a sum that double would miss") << "[f数字转大写金额(0.1 + 0.2)]"
                                                              << "叁角整";
    // The sign is dropped for a single digit: -3 gives 叁, while 12 (next row) is outside 0 to 9
    // and prints nothing.
    QTest::newRow("capital digit of a negative") << "[f单个整数转中文数(-3)]"
                                                 << "叁";
    QTest::newRow("capital digit beyond nine is empty") << "[f单个整数转中文数(12)]"
                                                        << "";
    QTest::newRow("function names ignore case") << "[F数字转大写金额(1)]"
                                                << "壹元整";
    // 123.45 * 3 = 370.35, and 370.35 - 0.35 = 370. The result of arithmetic carries no column
    // format, so no ".00" is added.
    QTest::newRow("exact arithmetic") << "[主表.\"金额\" * 3 - 0.35]"
                                      << "370";
    // 10 / 3 is rounded to four decimals, giving 3.3333 with no trailing digits beyond that.
    QTest::newRow("division rounds at the fourth decimal") << "[10 / 3]"
                                                           << "3.3333";
    QTest::newRow("division by zero prints empty") << "[1 / 0]"
                                                   << "";
    // + with a text operand joins the values as text instead of adding them.
    QTest::newRow("text joins with +") << "['No.' + 5]"
                                       << "No.5";
    QTest::newRow("IIF true") << "[IIF(主表.\"金额\" > 100, '大', '小')]"
                              << "大";
    QTest::newRow("IIF false, and/or/not") << "[IIF(not (1 = 1) or 2 < 1, '是', '否')]"
                                           << "否";
    QTest::newRow("empty field compares as empty") << "[IIF(主表.\"空\" = '', 'x', 'y')]"
                                                   << "x";
    // The variable is matched case-insensitively by FixedScope::variable, so Page# resolves to 3.
    QTest::newRow("variable") << "第[Page#]页"
                              << "第3页";
    QTest::newRow("date plain") << "[主表.\"日期\"]"
                                << "2011-11-07";
    // "[[" stands for a literal opening bracket, and the closing bracket that follows is printed
    // as it is.
    QTest::newRow("double bracket is a literal") << "[[备注]"
                                                 << "[备注]";
    QTest::newRow("bracket inside quotes") << "[主表.\"客户名称\" + ']']"
                                           << "甲公司]";
    // The product is too large for the value type, so the text prints empty instead of a wrong
    // number.
    QTest::newRow("overflow prints empty") << "[99999999999999 * 10]"
                                           << "";
}

void TestExpression::evaluates() {
    QFETCH(QString, source);
    QFETCH(QString, printed);
    QCOMPARE(text(source), printed);
}

void TestExpression::refusesBadSyntax_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("unclosed bracket") << "[主表.\"客户名称\"";
    QTest::newRow("unclosed quote") << "[主表.\"客户名称]";
    QTest::newRow("dangling operator") << "[1 +]";
    QTest::newRow("missing field name") << "[主表.]";
    QTest::newRow("IIF with two arguments") << "[IIF(1, 2)]";
    QTest::newRow("stray character") << "[1 ; 2]";
}

void TestExpression::refusesBadSyntax() {
    QFETCH(QString, source);
    QVERIFY(text(source).startsWith(QStringLiteral("ERROR ")));
}

void TestExpression::unknownFunctionGivesZero() {
    // Through the builder, the way a report meets it: 0 printed, the name listed once.
    ReportTemplate report;
    ReportBand band;
    band.type = BandType::ReportTitle;
    ReportObject o;
    o.rect = QRectF(0, 0, 50, 5);
    // The same unknown function is called twice, and there is one unknown field. The expected
    // warnings list each name only once, so the builder removes duplicates. Unknown functions
    // print 0, while the unknown field prints empty.
    o.text = QStringLiteral("[f没有这个函数(1)]|[f没有这个函数(2)]|[主表.\"没有\"]");
    band.objects << o;
    report.setBand(band);
    ReportData data;
    // The only field is WLDW, shown as 客户名称, so the alias 没有 does not exist in 主表.
    data.add(ReportDataSet(QStringLiteral("主表"), DataTable({FieldDef{QStringLiteral("WLDW")}}),
                           {QStringLiteral("WLDW=客户名称")}));
    const ReportDocument doc = ReportBuilder(report, data, ReportFunctions::standard()).build();
    QCOMPARE(doc.pages.first().items.first().text, QStringLiteral("0|0|"));
    QCOMPARE(doc.warnings, QStringList({QStringLiteral("未知函数：f没有这个函数"),
                                        QStringLiteral("未知字段：主表.\"没有\"")}));
}

void TestExpression::fieldFormatAndObjectFormat() {
    TextTemplate t;
    QVERIFY(TextTemplate::parse(QStringLiteral("[主表.\"金额\"]/[主表.\"日期\"]"), t, nullptr));
    FixedScope scope;
    QCOMPARE(t.evaluate(scope, QString()), QStringLiteral("123.45/2011-11-07"));
    // An object format replaces the column format of the number. A number format leaves the date
    // as it was, and a date format leaves the number with its column format "0.00".
    QCOMPARE(t.evaluate(scope, QStringLiteral("0.0000")), QStringLiteral("123.4500/2011-11-07"));
    QCOMPARE(t.evaluate(scope, QStringLiteral("yyyy年m月d日")), QStringLiteral("123.45/2011年11月7日"));
    QVariant single;
    // A text that is one expression with no literal text around it also hands back its raw value
    // through the third argument of evaluate; here that value is the number 124.45.
    QVERIFY(TextTemplate::parse(QStringLiteral("[主表.\"金额\" + 1]"), t, nullptr));
    QVERIFY(t.isSingleExpression());
    QCOMPARE(t.evaluate(scope, QString(), &single), QStringLiteral("124.45"));
    QVERIFY(ReportValue::isNumber(single));
}

void TestExpression::references() {
    Expression e;
    QVERIFY(Expression::parse(
        QStringLiteral("IIF(SUM(从表.\"金额\") > 0, f数字转大写金额(主表.\"单据金额\"), f细项记录数())"), e,
        nullptr));
    QStringList fields, functions;
    // Fields come out as "dataSet.alias" without quotes, and functions come out in the order they
    // appear. The built-ins IIF and SUM are not listed among the functions.
    e.references(fields, functions);
    QCOMPARE(fields, QStringList({QStringLiteral("从表.金额"), QStringLiteral("主表.单据金额")}));
    QCOMPARE(functions, QStringList({QStringLiteral("f数字转大写金额"), QStringLiteral("f细项记录数")}));
}

QTEST_MAIN(TestExpression)
#include "tst_expression.moc"
