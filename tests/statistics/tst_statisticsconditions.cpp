// The condition panel's values and what they turn into: the SQL condition and the "统计条件"
// row of both statements as one table, the words and rows of the sales statistics, the order
// of the checks, and the report print kinds with the fields they offer.
#include "CategoryTree.h"
#include "ReconciliationStatement.h"
#include "ReportPrintKind.h"
#include "SalesStatement.h"
#include "StatisticsConditionBuilder.h"
#include "StatisticsConditions.h"
#include "TemplateTypes.h"

#include <QtTest>

// Registering these types as metatypes lets them serve as QTest data columns, so addColumn and
// QFETCH can carry whole condition sets, sources and sales kinds from each _data slot into its
// test.
Q_DECLARE_METATYPE(StatisticsConditions)
Q_DECLARE_METATYPE(StatisticsSource)
Q_DECLARE_METATYPE(SalesStatisticKind)

namespace {

// Every statement row expects this prefix. The period is half open: the upper bound 2011-4-1 is
// the day after c.to (2011-03-31), so the whole last day is included. Dates are written without
// leading zeros, and the "yx = 1" term always follows the period.
const QString March = " where (ywrq >= '2011-3-1' and ywrq < '2011-4-1') and yx = 1";

// Rows take the panels from the real reconciliation definition, so the visible groups match what
// the window itself would show.
StatisticsPanels panelsOf(ReconciliationKind kind) {
    return ReconciliationDefinition::of(kind).panels;
}

// Only the period and panels are set, to 2011-03-01 through 2011-03-31. Every other member keeps
// its default, so each group stays unticked until a row sets it.
StatisticsConditions march(const StatisticsPanels &panels) {
    StatisticsConditions c;
    c.from = QDate(2011, 3, 1);
    c.to = QDate(2011, 3, 31);
    c.panels = panels;
    return c;
}

// Builds a ticked name condition; the category part keeps its default, so byCategory stays false.
PartyCondition byName(TextRelation relation, const QString &name) {
    PartyCondition p;
    p.enabled = true;
    p.relation = relation;
    p.name = name;
    return p;
}

// The path gets the "(所有)\\" prefix in the same form CategoryChoice::of produces from a tree.
// `codes` feeds the SQL "in" list, and `sub` decides whether that list is used at all.
CategoryChoice category(const QString &code, const QString &path, const QStringList &codes, bool sub) {
    return CategoryChoice{code, "(所有)\\" + path, codes, sub};
}

// Builds a ticked category condition; the name and relation keep their defaults.
PartyCondition byCategory(const CategoryChoice &choice) {
    PartyCondition p;
    p.enabled = true;
    p.byCategory = true;
    p.category = choice;
    return p;
}

// "Field=value" for every field of the one row; an empty value shows as <空>.
QStringList render(const DataTable &record) {
    // Only row 0 is read, since a condition record holds exactly one row.
    QStringList fields;
    for (int c = 0; c < record.fieldCount(); ++c) {
        const QVariant &v = record.value(0, c);
        // An invalid variant marks a field the style leaves empty. Dates render in ISO form with
        // leading zeros (2011-03-01), unlike the SQL clause and the words.
        const QString text = !v.isValid()                            ? "<空>"
                             : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                     : v.toString();
        fields << record.fields()[c].name + "=" + text;
    }
    return fields;
}

// Checks one-row shape, presence of each expected "name=value", and absence of named fields.
// Fields not mentioned are left unconstrained, so a row lists only what it cares about.
void expectFields(const DataTable &record, const QStringList &expected, const QStringList &absent) {
    QCOMPARE(record.rowCount(), 1);
    const QStringList actual = render(record);
    for (const QString &field : expected)
        QVERIFY2(actual.contains(field), qPrintable(field + " not in " + actual.join(" | ")));
    for (const QString &field : absent)
        QVERIFY2(record.indexOf(field) < 0, qPrintable(field + " should be absent"));
}

} // namespace

// QtTest runs the private slots as tests, and each slot ending in _data supplies the rows for the
// test slot of the same name.
class TestStatisticsConditions : public QObject {
    Q_OBJECT

private slots:
    void statement_data();
    void statement();
    void fieldsWidenToTheirValues();
    void longCategoryListsAreSplit();
    void linesOfMatchingNotes();
    void salesWordsAndRecord_data();
    void salesWordsAndRecord();
    void salesWindows_data();
    void salesWindows();
    void checksInOrder_data();
    void checksInOrder();
    void categoryChoiceFromTree();
    void printKindsOfferTheDefaultColumns();
    void printKindsAgreeWithTheTemplateTypes();
};

// Each row gives a source, a condition set, the exact where clause expected for that source,
// "name=value" strings the reconciliation-style record must contain, and field names it must lack.
void TestStatisticsConditions::statement_data() {
    QTest::addColumn<StatisticsSource>("source");
    QTest::addColumn<StatisticsConditions>("conditions");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("absent");

    const StatisticsConditions lines = march(panelsOf(ReconciliationKind::Lines));
    const StatisticsConditions notes = march(panelsOf(ReconciliationKind::Notes));
    // Every Lines row expects the March prefix plus its own terms, and expects ZonTiaoJian to be
    // missing, because the reconciliation-style record never carries the conditions in words.
    const auto line = [](const char *name, const StatisticsConditions &c, const QString &more,
                         const QStringList &fields) {
        QTest::newRow(name) << StatisticsSource::Lines << c << March + more << fields
                            << QStringList{"ZonTiaoJian"};
    };
    // These are the product-group fields plus ZonTiaoJian. The Notes rows expect all of them
    // absent, since the notes panels hide the product group.
    const QStringList productFields{"PinMinGx",      "PinMin",          "XinHaoGx",   "XinHao",
                                    "SangPinFenLei", "SangPinHanZiLei", "ZonTiaoJian"};

    // With nothing ticked, each group shows 无 as its relation and 不限 as its value, category flags
    // show 0, and the clause is the period alone.
    line("period only", lines, "",
         {"QiRi=2011-03-01", "ZhiRi=2011-03-31", "ZangKuanZuangTai=不限", "SenHeZuangTai=不限",
          "WangLaiDanWeiMinGx=无", "WangLaiDanWeiMin=不限", "WangLaiDanWeiFenLei=不限",
          "WangLaiDanWeiHanZiLei=0", "JinSouRenMinGx=无", "JinSouRenMin=不限", "JinSouRenFenLei=不限",
          "PinMinGx=无", "PinMin=不限", "XinHaoGx=无", "XinHao=不限", "SangPinFenLei=不限",
          "SangPinHanZiLei=0"});

    // The SQL literal doubles the apostrophe ('O''Brien Ltd'), while the record keeps the name
    // exactly as typed.
    StatisticsConditions c = lines;
    c.customer = byName(TextRelation::Equal, "O'Brien Ltd");
    line("customer equal, quote doubled", c, " and (wldw = 'O''Brien Ltd')",
         {"WangLaiDanWeiMinGx=等于", "WangLaiDanWeiMin=O'Brien Ltd", "WangLaiDanWeiFenLei=不限"});

    c = lines;
    // Contains maps to "containing", so % stays a literal character and needs no escaping, unlike
    // a LIKE pattern.
    c.customer = byName(TextRelation::Contains, "10%");
    line("contains takes % literally", c, " and (wldw containing '10%')",
         {"WangLaiDanWeiMinGx=包含", "WangLaiDanWeiMin=10%"});

    c = lines;
    // Negative relations add "is null or", so rows with no handler at all still pass. The "_"
    // stays literal here as well.
    c.handler = byName(TextRelation::NotContains, "A_1");
    line("not contains takes _ literally and keeps nulls", c,
         " and (jsr is null or jsr not containing 'A_1')",
         {"JinSouRenMinGx=不包含", "JinSouRenMin=A_1", "WangLaiDanWeiMinGx=无"});

    c = lines;
    c.customer = byName(TextRelation::NotEqual, "甲公司");
    line("not equal keeps nulls", c, " and (wldw is null or wldw <> '甲公司')",
         {"WangLaiDanWeiMinGx=不等于"});

    c = lines;
    // Trimming applies to both outputs: the clause and the record both show 甲公司 without the
    // surrounding spaces.
    c.customer = byName(TextRelation::Equal, "  甲公司 ");
    line("names are trimmed", c, " and (wldw = '甲公司')", {"WangLaiDanWeiMin=甲公司"});

    c = lines;
    c.customer = byName(TextRelation::Equal, "甲公司");
    // The name is filled in but the group is unticked, so the clause gains nothing and the record
    // shows the untouched defaults.
    c.customer.enabled = false;
    line("an unticked group takes no part", c, "", {"WangLaiDanWeiMinGx=无", "WangLaiDanWeiMin=不限"});

    c = lines;
    // With sub-categories on, the clause uses an "in" list over the codes, and
    // WangLaiDanWeiHanZiLei becomes 1.
    c.customer = byCategory(category("01", "华东", {"01", "0101"}, true));
    line("customer category with sub-categories", c, " and (wldwlbbh in ('01','0101'))",
         {"WangLaiDanWeiMinGx=无", "WangLaiDanWeiMin=不限", "WangLaiDanWeiFenLei=(所有)\\华东",
          "WangLaiDanWeiHanZiLei=1"});

    c = lines;
    // Here the codes omit "01", yet the clause still starts with '01'. The builder puts the chosen
    // code in front when it is missing, and the row at 154 shows it is not duplicated when already
    // present.
    c.customer = byCategory(category("01", "华东", {"0101"}, true));
    line("the list always holds the category itself", c, " and (wldwlbbh in ('01','0101'))", {});

    c = lines;
    // With sub false, the codes list is ignored and the clause compares the single category code
    // with "="; the flag field shows 0.
    c.handler = byCategory(category("S", "销售部", {"S", "S1"}, false));
    line("handler category alone", c, " and (jsrlbbh = 'S')",
         {"JinSouRenFenLei=(所有)\\销售部", "JinSouRenHanZiLei=0", "JinSouRenMinGx=无"});

    c = lines;
    // The model has no relation of its own and always compares with "=" (XinHaoGx=等于). Its "_" is
    // kept literally.
    c.product.enabled = true;
    c.product.byName = true;
    c.product.nameRelation = TextRelation::Contains;
    c.product.name = "螺丝";
    c.product.byModel = true;
    c.product.model = "M_1";
    line("product name and model", c, " and (spmc containing '螺丝') and (xhgg = 'M_1')",
         {"PinMinGx=包含", "PinMin=螺丝", "XinHaoGx=等于", "XinHao=M_1"});

    // This continues from the previous conditions. With byName off, the typed name stays in the
    // struct but drops out of the clause and shows as 无/不限 in the record.
    c.product.byName = false;
    line("a product name typed but not ticked takes no part", c, " and (xhgg = 'M_1')",
         {"PinMinGx=无", "PinMin=不限", "XinHao=M_1"});

    c = lines;
    c.product.enabled = true;
    c.product.byCategory = true;
    c.product.category = category("P1", "五金", {"P1", "P11"}, true);
    line("product category", c, " and (splbbh in ('P1','P11'))",
         {"SangPinFenLei=(所有)\\五金", "SangPinHanZiLei=1", "PinMin=不限"});

    c = lines;
    // The Lines panels hide the status row, so settled and audited add no yjq/ysh terms, and the
    // record still shows 不限 for both.
    c.settlement = SettlementStatus::Settled;
    c.audit = AuditStatus::Audited;
    line("the hidden status row takes no part", c, "", {"ZangKuanZuangTai=不限", "SenHeZuangTai=不限"});

    c = lines;
    // The terms follow panel order: customer, then handler, then product. A category without
    // sub-categories uses "=" rather than "in".
    c.customer = byCategory(category("02", "华北", {"02"}, false));
    c.handler = byName(TextRelation::Equal, "张三");
    c.product.enabled = true;
    c.product.byName = true;
    c.product.name = "扳手";
    line("every group, in panel order", c, " and (wldwlbbh = '02') and (jsr = '张三') and (spmc = '扳手')",
         {});

    // On notes, the status terms come right after the period and before any group: Settled gives
    // yjq = 1 and Unaudited gives ysh = 0. The record drops the product fields entirely.
    c = notes;
    c.settlement = SettlementStatus::Settled;
    c.audit = AuditStatus::Unaudited;
    QTest::newRow("notes: statuses, no product fields")
        << StatisticsSource::Notes << c << March + " and yjq = 1 and ysh = 0"
        << QStringList{"ZangKuanZuangTai=已结清", "SenHeZuangTai=未审核"} << productFields;

    // The product group is filled in, but the notes panels hide it, so it adds no spmc term.
    // Statuses then customer still appear in that order.
    c = notes;
    c.settlement = SettlementStatus::Unsettled;
    c.audit = AuditStatus::Audited;
    c.customer = byCategory(category("02", "华北", {"02"}, false));
    c.product.enabled = true;
    c.product.byName = true;
    c.product.name = "扳手";
    QTest::newRow("notes: the hidden product group takes no part")
        << StatisticsSource::Notes << c << March + " and yjq = 0 and ysh = 1 and (wldwlbbh = '02')"
        << QStringList{"ZangKuanZuangTai=未结清", "SenHeZuangTai=已审核", "WangLaiDanWeiFenLei=(所有)\\华北"}
        << productFields;
}

// Both outputs of one condition set are checked together: the clause for the given source and the
// reconciliation-style record.
void TestStatisticsConditions::statement() {
    QFETCH(StatisticsSource, source);
    QFETCH(StatisticsConditions, conditions);
    QFETCH(QString, clause);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, absent);

    QCOMPARE(StatisticsConditionBuilder::whereClause(conditions, source), clause);
    expectFields(
        StatisticsConditionBuilder::conditionRecord(conditions, ConditionRecordStyle::Reconciliation), fields,
        absent);
}

// A 250-character customer name widens its field to 250 and is stored untruncated. A short handler
// name leaves its field at the designed 20, and WangLaiDanWeiFenLei is 500 even when unset.
void TestStatisticsConditions::fieldsWidenToTheirValues() {
    StatisticsConditions c = march(panelsOf(ReconciliationKind::Lines));
    c.customer = byName(TextRelation::Equal, QString(250, u'客'));
    c.handler = byName(TextRelation::Equal, "张三");
    const DataTable record =
        StatisticsConditionBuilder::conditionRecord(c, ConditionRecordStyle::Reconciliation);
    const auto size = [&](const char *field) { return record.fields()[record.indexOf(field)].size; };
    QCOMPARE(size("WangLaiDanWeiMin"), 250);
    QCOMPARE(record.value(0, "WangLaiDanWeiMin").toString().size(), 250);
    // A value that fits keeps the size the printouts were designed with.
    QCOMPARE(size("JinSouRenMin"), 20);
    QCOMPARE(size("WangLaiDanWeiFenLei"), 500);
}

// There are 1500 codes, C0000 through C1499, and the chosen code C0000 is already among them. The
// clause splits into two "in" lists joined by "or": 1000 codes, then 500. That gives 999 + 499 =
// 1498 commas, which also proves no other comma appears in the clause and no code is repeated.
void TestStatisticsConditions::longCategoryListsAreSplit() {
    QStringList codes;
    for (int i = 0; i < 1500; ++i)
        codes << QString("C%1").arg(i, 4, 10, QChar('0'));
    StatisticsConditions c = march(panelsOf(ReconciliationKind::Notes));
    c.customer = byCategory(category("C0000", "大类", codes, true));
    const QString clause = StatisticsConditionBuilder::whereClause(c, StatisticsSource::Notes);
    QCOMPARE(clause.count("wldwlbbh in ("), 2);
    QVERIFY(clause.contains("'C0999') or wldwlbbh in ('C1000',"));
    QCOMPARE(clause.count(u','), 1498);
}

// Whether the lines query must first go through matching notes depends on the conditions. Across
// the checks below, an Equal customer or a product name alone does not need it, while a Contains
// customer or a handler category does.
void TestStatisticsConditions::linesOfMatchingNotes() {
    StatisticsConditions c = march(panelsOf(ReconciliationKind::Lines));
    c.customer = byName(TextRelation::Equal, "甲公司");
    QVERIFY(!StatisticsConditionBuilder::linesNeedNotesFirst(c)); // the lines' own index serves
    c.customer = byName(TextRelation::Contains, "10%");
    c.product.enabled = true;
    c.product.byName = true;
    c.product.name = "扳手";
    QVERIFY(StatisticsConditionBuilder::linesNeedNotesFirst(c));
    // The subquery joins alias z to alias c on lsh. Period, yx and customer terms are prefixed
    // with z., the product term with c., with "c.lsh is not null" between them, and the whole
    // thing is wrapped as derived table t.
    QCOMPARE(
        StatisticsConditionBuilder::linesOfMatchingNotes(c),
        QString(" (select c.* from shdzbst z left join shdcb c on c.lsh = z.lsh where (z.ywrq >= '2011-3-1' "
                "and z.ywrq < '2011-4-1') and z.yx = 1 and (z.wldw containing '10%') and c.lsh is not null "
                "and (c.spmc = '扳手')) t"));
    // The product is still set from above, so the true result here comes from the handler
    // category.
    c.customer = byName(TextRelation::Equal, "甲公司");
    c.handler = byCategory(category("S", "销售部", {"S"}, false));
    QVERIFY(StatisticsConditionBuilder::linesNeedNotesFirst(c));
    c.handler.enabled = false;
    c.settlement = SettlementStatus::Settled; // the hidden status row
    QVERIFY(!StatisticsConditionBuilder::linesNeedNotesFirst(c));
}

// Each row gives a condition set, its exact sentence in words, and record fields. The test adds
// ZonTiaoJian equal to those words to every row.
void TestStatisticsConditions::salesWordsAndRecord_data() {
    QTest::addColumn<StatisticsConditions>("conditions");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("fields");

    StatisticsPanels detailByDay; // the sales detail family hides the status row
    detailByDay.statuses = false;
    StatisticsPanels detailByCustomer = detailByDay;
    detailByCustomer.customer = false;
    StatisticsPanels overallByHandler; // the overall family hides the product group
    overallByHandler.product = false;
    overallByHandler.handler = false;
    // Dates in the words use "/" and no leading zeros, unlike the record's ISO dates.
    const QString period = "“日期范围”在“2011/3/1至2011/3/31”";

    // In the sales style, a hidden group's fields are invalid and render as <空>, whereas visible
    // unset groups show 无/不限. The reconciliation style shows 不限 even for the hidden status row.
    QTest::newRow("period only") << march(detailByDay) << period
                                 << QStringList{"ZangKuanZuangTai=<空>", "SenHeZuangTai=<空>",
                                                "WangLaiDanWeiMinGx=无", "WangLaiDanWeiMin=不限",
                                                "PinMin=不限",           "SangPinHanZiLei=0",
                                                "ZonTiaoJian=" + period};

    StatisticsConditions c = march(overallByHandler);
    c.settlement = SettlementStatus::Settled;
    c.audit = AuditStatus::Audited;
    // The handler is set, but this panel hides the handler group, so nothing of it reaches the
    // words and its fields stay <空>.
    c.handler = byName(TextRelation::Equal, "张三"); // the handler window has no handler condition
    // Statuses follow the period, each joined with " 且 ", settlement before audit.
    QTest::newRow("overall: statuses, hidden groups empty")
        << c << period + " 且 “款项已结清” 且 “单据已审核”" << QStringList{"ZangKuanZuangTai=已结清",
                                                                           "SenHeZuangTai=已审核",
                                                                           "JinSouRenMinGx=<空>",
                                                                           "JinSouRenMin=<空>",
                                                                           "JinSouRenHanZiLei=<空>",
                                                                           "PinMinGx=<空>",
                                                                           "PinMin=<空>",
                                                                           "SangPinHanZiLei=<空>",
                                                                           "WangLaiDanWeiMin=不限"};

    c = march(overallByHandler);
    c.settlement = SettlementStatus::Unsettled;
    c.audit = AuditStatus::Unaudited;
    QTest::newRow("overall: the other statuses")
        << c << period + " 且 “款项未结清” 且 “单据未审核”" << QStringList{"ZangKuanZuangTai=未结清"};

    // The words follow panel order: customer, handler, product name, then model. A category with
    // sub-categories reads 包含于, and a name uses its relation word.
    c = march(detailByDay);
    c.customer = byCategory(category("01", "华东", {"01", "0101"}, true));
    c.handler = byName(TextRelation::NotEqual, "张三");
    c.product.enabled = true;
    c.product.byName = true;
    c.product.nameRelation = TextRelation::Contains;
    c.product.name = "螺丝";
    c.product.byModel = true;
    c.product.model = "M-1";
    QTest::newRow("every group by name or category")
        << c
        << period + " 且 “客户分类”包含于“(所有)\\华东” 且 “经手人”不等于“张三” 且 “商品名称”包含“螺丝” 且 "
                    "“型号规格”等于“M-1”"
        << QStringList{"WangLaiDanWeiFenLei=(所有)\\华东", "JinSouRenMinGx=不等于", "PinMinGx=包含"};

    c = march(detailByDay);
    // In the words the apostrophe stays single; doubling happens only in SQL. A category without
    // sub-categories reads 等于.
    c.customer = byName(TextRelation::Contains, "O'Brien");
    c.handler = byCategory(category("S", "销售部", {"S"}, false));
    c.product.enabled = true;
    c.product.byCategory = true;
    c.product.category = category("P1", "五金", {"P1"}, true);
    QTest::newRow("categories alone and with sub-categories")
        << c
        << period + " 且 “客户名称”包含“O'Brien” 且 “经手人分类”等于“(所有)\\销售部” 且 "
                    "“商品分类”包含于“(所有)\\五金”"
        << QStringList{"JinSouRenFenLei=(所有)\\销售部", "SangPinFenLei=(所有)\\五金"};

    // The customer is filled in, but the window hides the customer group, so its words are just
    // the period and all four customer fields are <空>.
    c = march(detailByCustomer);
    c.customer = byName(TextRelation::Equal, "甲公司");
    QTest::newRow("the customer window has no customer condition")
        << c << period
        << QStringList{"WangLaiDanWeiMinGx=<空>", "WangLaiDanWeiMin=<空>", "WangLaiDanWeiFenLei=<空>",
                       "WangLaiDanWeiHanZiLei=<空>", "JinSouRenMinGx=无"};

    // The period spans a year end: the words show 2011/12/1至2012/1/31, while QiRi/ZhiRi show
    // 2011-12-01 and 2012-01-31.
    c = march(detailByDay);
    c.from = QDate(2011, 12, 1);
    c.to = QDate(2012, 1, 31);
    QTest::newRow("dates without leading zeros, always with /")
        << c << "“日期范围”在“2011/12/1至2012/1/31”" << QStringList{"QiRi=2011-12-01", "ZhiRi=2012-01-31"};
}

// The sales-style record always has 19 fields, ending with ZonTiaoJian, whose value is exactly the
// words.
void TestStatisticsConditions::salesWordsAndRecord() {
    QFETCH(StatisticsConditions, conditions);
    QFETCH(QString, words);
    QFETCH(QStringList, fields);

    QCOMPARE(StatisticsConditionBuilder::words(conditions), words);
    const DataTable record =
        StatisticsConditionBuilder::conditionRecord(conditions, ConditionRecordStyle::Sales);
    expectFields(record, fields + QStringList{"ZonTiaoJian=" + words}, {});
    // Every field is there in every window, the conditions in words last.
    QCOMPARE(record.fieldCount(), 19);
    QCOMPARE(record.fields().last().name, QString("ZonTiaoJian"));
}

// Each sales statistic window with every group of the panel filled in: what it names, and what
// of the conditions takes part in its words and its "统计条件" row.
void TestStatisticsConditions::salesWindows_data() {
    // Every window gets the same fully filled panel, so each row's words and fields show only
    // which groups that kind keeps. Detail kinds drop statuses, overall kinds drop the product,
    // and the ByCustomer, ByProduct and ByHandler variants also drop their own group, except
    // DetailByHandler, which keeps the handler.
    QTest::addColumn<SalesStatisticKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<QString>("defaultPeriod");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("fields");

    const QString period = "“日期范围”在“2011/3/1至2011/3/31”";
    const QString statuses = " 且 “款项已结清” 且 “单据已审核”";
    const QString customer = " 且 “客户名称”等于“abc Ltd”";
    const QString handler = " 且 “经手人”包含“张”";
    const QString product = " 且 “商品名称”等于“螺丝” 且 “型号规格”等于“M3”";
    const QStringList noStatuses{"ZangKuanZuangTai=<空>", "SenHeZuangTai=<空>"};
    const QStringList withStatuses{"ZangKuanZuangTai=已结清", "SenHeZuangTai=已审核"};
    const QStringList noCustomer{"WangLaiDanWeiMinGx=<空>", "WangLaiDanWeiMin=<空>"};
    const QStringList withCustomer{"WangLaiDanWeiMinGx=等于", "WangLaiDanWeiMin=abc Ltd"};
    const QStringList noHandler{"JinSouRenMinGx=<空>", "JinSouRenMin=<空>"};
    const QStringList withHandler{"JinSouRenMinGx=包含", "JinSouRenMin=张"};
    const QStringList noProduct{"PinMin=<空>", "XinHao=<空>"};
    const QStringList withProduct{"PinMin=螺丝", "XinHao=M3"};

    using K = SalesStatisticKind;
    // The settings name also serves as the row name, so each row is labelled by it.
    const auto row = [](K kind, const char *caption, const char *name, const char *defaultPeriod,
                        const QString &words, const QStringList &fields) {
        QTest::newRow(name) << kind << QString(caption) << QString(name) << QString(defaultPeriod) << words
                            << fields;
    };
    const QString detail = period + customer + handler + product;
    const QStringList detailFields = noStatuses + withCustomer + withHandler + withProduct;
    row(K::DetailByDay, "销售明细情况日报表", "XsMxtjAnRSName", "前1月", detail, detailFields);
    row(K::DetailByMonth, "销售明细情况月报表", "XsMxtjAnYSName", "今年", detail, detailFields);
    row(K::DetailByYear, "销售明细情况年报表", "XsMxtjAnNSName", "近3年", detail, detailFields);
    row(K::DetailByCustomer, "销售明细情况客户报表", "XsMxtjAnKhSName", "前1月", period + handler + product,
        noStatuses + noCustomer + withHandler + withProduct);
    row(K::DetailByHandler, "销售明细情况经手人报表", "XsMxtjAnJsrSName", "前1月", detail, detailFields);
    row(K::DetailByProduct, "销售明细统计商品报表", "XsMxtjAnSpSName", "前1月", period + customer + handler,
        noStatuses + withCustomer + withHandler + noProduct);
    const QString overall = period + statuses + customer + handler;
    const QStringList overallFields = withStatuses + withCustomer + withHandler + noProduct;
    row(K::OverallByDay, "销售整体情况日报表", "XstjAnRSName", "前1月", overall, overallFields);
    row(K::OverallByMonth, "销售整体情况月报表", "XstjAnYSName", "近6月", overall, overallFields);
    row(K::OverallByYear, "销售整体情况年报表", "XstjAnNSName", "近3年", overall, overallFields);
    row(K::OverallByCustomer, "销售整体情况客户报表", "XstjAnKhSName", "前1月", period + statuses + handler,
        withStatuses + noCustomer + withHandler + noProduct);
    row(K::OverallByHandler, "销售整体情况经手人报表", "XstjAnJsrSName", "前1月",
        period + statuses + customer, withStatuses + withCustomer + noHandler + noProduct);
}

// Each kind's definition has to agree with its caption, settings name, default period and opening
// page, and its template type has to exist in TemplateTypes.
void TestStatisticsConditions::salesWindows() {
    QFETCH(SalesStatisticKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, settingsName);
    QFETCH(QString, defaultPeriod);
    QFETCH(QString, words);
    QFETCH(QStringList, fields);

    const SalesStatisticDefinition &d = SalesStatisticDefinition::of(kind);
    QCOMPARE(d.kind, kind);
    QCOMPARE(d.caption, caption);
    QCOMPARE(d.settingsName, settingsName);
    // The default period must be one of the quick-period names the window's own period list
    // offers.
    QVERIFY(QuickPeriod::names(d.periodList).contains(d.defaultPeriod));
    QCOMPARE(d.defaultPeriod, defaultPeriod);
    QCOMPARE(d.openingPage,
             kind == SalesStatisticKind::DetailByDay ? StatisticsPage::Report : StatisticsPage::Chart);
    // Its template type is one the designer knows, with the fields of its print kind.
    const TemplateType *type = TemplateTypes::find(d.templateType);
    QVERIFY(type);
    // The template type is derived from the settings name, e.g. XsMxtjAnRSName becomes
    // XsMxtjAnRMb, and its first data set must carry the print kind's master aliases.
    QCOMPARE(d.templateType, QString(settingsName).replace("SName", "Mb"));
    QCOMPARE(type->dataSets.value(0).aliases, ReportPrintKind::of(d.printKind).masterAliases());

    // Whatever the panel holds, the groups the window hides take no part.
    StatisticsConditions c = march(StatisticsPanels{});
    c.settlement = SettlementStatus::Settled;
    c.audit = AuditStatus::Audited;
    c.customer = byName(TextRelation::Equal, "abc Ltd");
    c.handler = byName(TextRelation::Contains, "张");
    c.product.enabled = true;
    c.product.byName = true;
    c.product.name = "螺丝";
    c.product.byModel = true;
    c.product.model = "M3";
    const StatisticsConditions applicable = SalesStatement::applicable(kind, c);
    QCOMPARE(StatisticsConditionBuilder::words(applicable), words);
    expectFields(StatisticsConditionBuilder::conditionRecord(applicable, ConditionRecordStyle::Sales),
                 fields + QStringList{"ZonTiaoJian=" + words}, {});
    // With any applicable group set, readsSummaries is false; with the period alone it is true.
    QVERIFY(!SalesStatement::readsSummaries(kind, c));
    StatisticsConditions periodOnly = march(StatisticsPanels{});
    QVERIFY(SalesStatement::readsSummaries(kind, periodOnly));
    // A status ticked in a window without the status row is no condition.
    periodOnly.audit = AuditStatus::Unaudited;
    // For the detail family the hidden status row makes the Unaudited tick irrelevant, so
    // summaries are still read. For the overall family it counts and turns summaries off.
    QCOMPARE(SalesStatement::readsSummaries(kind, periodOnly), d.family == SalesFamily::Detail);
}

// firstRefusal returns the message of the first failing check, or an empty string when none fails.
// Each row sets up two faults where possible, to show which check wins.
void TestStatisticsConditions::checksInOrder_data() {
    QTest::addColumn<StatisticsConditions>("conditions");
    QTest::addColumn<QString>("refusal");

    const StatisticsConditions all = march(StatisticsPanels{});
    const QString customerName = "选择了按客户名称统计，则客户名称不能为空！";
    const QString productName = "选择了按商品名统计，则商品名不能为空！";

    QTest::newRow("nothing to refuse") << all << "";
    StatisticsConditions c = all;
    // A period of a single day (from equal to to) is accepted; only an end before the start is
    // refused.
    c.from = c.to;
    QTest::newRow("one day") << c << "";

    c = all;
    c.from = QDate(2011, 4, 1);
    // The empty customer name would also be refused, but the period check comes first.
    c.customer = byName(TextRelation::Equal, "");
    QTest::newRow("the period first") << c << "统计时间段中止日应该大于等于起日！";

    c = all;
    // A name of only spaces counts as empty, because names are trimmed, and the customer is
    // checked before the empty handler name.
    c.customer = byName(TextRelation::Contains, "  ");
    c.handler = byName(TextRelation::Equal, "");
    QTest::newRow("a blank customer name before the handler") << c << customerName;

    c = all;
    // A default CategoryChoice counts as no category chosen.
    c.customer = byCategory(CategoryChoice{});
    c.handler = byName(TextRelation::Equal, "");
    QTest::newRow("customer category missing") << c << "选择了按客户分类统计，则必须指定客户分类！";

    c = all;
    c.handler = byName(TextRelation::Equal, "");
    // An enabled product group with nothing ticked would fail later; the empty handler name is
    // reported first.
    c.product.enabled = true;
    QTest::newRow("handler name before the product") << c << "选择了按经手人名统计，则经手人姓名不能为空！";

    c = all;
    c.handler = byCategory(CategoryChoice{});
    QTest::newRow("handler category missing") << c << "选择了按经手人分类统计，则必须指定经手人分类！";

    // The product name is demanded whenever the product group is enabled and not by category, even
    // though only the model is ticked.
    c = all;
    c.product.enabled = true;
    c.product.byModel = true;
    c.product.model = "M-1";
    QTest::newRow("the product name even when only the model is ticked") << c << productName;

    c = all;
    c.product.enabled = true;
    c.product.byCategory = true;
    QTest::newRow("product category missing") << c << "选择了按商品分类统计，则必须指定商品分类！";

    // The notes panels hide the product group, so its empty name is never checked and the set
    // passes.
    c = march(panelsOf(ReconciliationKind::Notes));
    c.product.enabled = true;
    c.customer = byName(TextRelation::Equal, "甲公司");
    QTest::newRow("a hidden group is not checked") << c << "";
}

void TestStatisticsConditions::checksInOrder() {
    QFETCH(StatisticsConditions, conditions);
    QFETCH(QString, refusal);
    QCOMPARE(conditions.firstRefusal(), refusal);
}

// add takes a code, a name and a parent code, with "" as the parent for the top level. With sub
// on, the choice lists the code followed by its descendants.
void TestStatisticsConditions::categoryChoiceFromTree() {
    CategoryTree tree;
    tree.add("01", "华东", "");
    tree.add("0101", "上海", "01");
    const std::optional<CategoryChoice> east = CategoryChoice::of(tree, "01", true);
    QVERIFY(east);
    QCOMPARE(east->path, QString("(所有)\\华东"));
    QCOMPARE(east->codes, QStringList({"01", "0101"}));
    QVERIFY(!CategoryChoice::of(tree, "", true)); // the root is no category to filter by
    // An unknown code yields no choice either, whatever the sub flag.
    QVERIFY(!CategoryChoice::of(tree, "99", false));
}

// Each master alias has the form "FIELD=caption", and the line kind's list starts with LSH.
void TestStatisticsConditions::printKindsOfferTheDefaultColumns() {
    const ReportPrintKind &lines = ReportPrintKind::of(ReportPrintKind::LineReconciliation);
    QCOMPARE(lines.caption, QString("送货明细打印"));
    QCOMPARE(lines.masterDataSet, QString("明细表"));
    const QStringList aliases = lines.masterAliases();
    QCOMPARE(aliases.size(), 16); // the three category codes are always hidden
    QCOMPARE(aliases.first(), QString("LSH=流水号"));
    QVERIFY(aliases.contains("SL=数量"));
    QVERIFY(!aliases.join(',').contains("LBBH"));

    // The note statement offers no product fields: the line statement's row loses them.
    StatisticsConditions c = march(panelsOf(ReconciliationKind::Lines));
    c.customer = byName(TextRelation::Equal, "甲公司");
    const DataTable full =
        StatisticsConditionBuilder::conditionRecord(c, ConditionRecordStyle::Reconciliation);
    // Filtering the full Lines record through the note print kind keeps 12 fields, starting with
    // QiRi, and copies the values through unchanged.
    const DataTable offered = ReportPrintKind::of(ReportPrintKind::NoteReconciliation).conditionRecord(full);
    QCOMPARE(offered.fieldCount(), 12);
    QCOMPARE(offered.indexOf("PinMin"), -1);
    QCOMPARE(offered.value(0, "WangLaiDanWeiMin").toString(), QString("甲公司"));
    QCOMPARE(offered.fields().first().name, QString("QiRi"));

    // The customer statistics offer no customer fields, the conditions in words still.
    const DataTable byCustomer =
        ReportPrintKind::of(ReportPrintKind::SalesOverallByCustomer)
            .conditionRecord(StatisticsConditionBuilder::conditionRecord(c, ConditionRecordStyle::Sales));
    QCOMPARE(byCustomer.indexOf("WangLaiDanWeiMin"), -1);
    QVERIFY(byCustomer.indexOf("ZonTiaoJian") >= 0);
    QVERIFY(byCustomer.indexOf("JinSouRenMin") >= 0);
}

// The template designer knows the same fields: a template made there must find them in print.
void TestStatisticsConditions::printKindsAgreeWithTheTemplateTypes() {
    using K = ReportPrintKind;
    // These are 13 template codes. The day, month and year templates of each family share one date
    // print kind.
    const QList<std::pair<const char *, K::Id>> types{
        {"ShMxTjMb", K::LineReconciliation},        {"ShdjTjMb", K::NoteReconciliation},
        {"XsMxtjAnRMb", K::SalesDetailByDate},      {"XsMxtjAnYMb", K::SalesDetailByDate},
        {"XsMxtjAnNMb", K::SalesDetailByDate},      {"XsMxtjAnKhMb", K::SalesDetailByCustomer},
        {"XsMxtjAnJsrMb", K::SalesDetailByHandler}, {"XsMxtjAnSpMb", K::SalesDetailByProduct},
        {"XstjAnRMb", K::SalesOverallByDate},       {"XstjAnYMb", K::SalesOverallByDate},
        {"XstjAnNMb", K::SalesOverallByDate},       {"XstjAnKhMb", K::SalesOverallByCustomer},
        {"XstjAnJsrMb", K::SalesOverallByHandler}};
    for (const auto &[code, id] : types) {
        const TemplateType *type = TemplateTypes::find(code);
        QVERIFY2(type, code);
        const ReportPrintKind &kind = K::of(id);
        // The master aliases are compared in order. The second data set must be named 统计条件, and
        // its aliases are compared as sets, so only their order may differ. A missing data set
        // comes back default-constructed and fails the name check.
        QCOMPARE(type->masterDataSet, kind.masterDataSet);
        QCOMPARE(type->dataSets.value(0).aliases, kind.masterAliases());
        const DataSetSchema conditions = type->dataSets.value(1);
        QCOMPARE(conditions.name, QString("统计条件"));
        QCOMPARE(QSet<QString>(conditions.aliases.begin(), conditions.aliases.end()),
                 QSet<QString>(kind.conditionAliases.begin(), kind.conditionAliases.end()));
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI application is created.
QTEST_GUILESS_MAIN(TestStatisticsConditions)
#include "tst_statisticsconditions.moc"
