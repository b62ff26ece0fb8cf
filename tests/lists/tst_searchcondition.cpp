// The search-condition builder every list uses: kind x operator x input as one table, the IN
// lists and date ranges, then the conditions on a real account set, where a search must find
// exactly the rows the operator means.
#include "DataModule.h"
#include "SearchCondition.h"
#include "TestSession.h"

#include <QtTest>

// ColumnType needs a metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(ColumnType)

class TestSearchCondition : public QObject {
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void operatorsAndEditors();
    void inListsAreChunked();
    void dateRange();
    void findsExactlyTheMeantRows_data();
    void findsExactlyTheMeantRows();
};

void TestSearchCondition::build_data() {
    QTest::addColumn<ColumnType>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("normalized");

    // none is the null moment used by rows that are not dates, and ok is the empty refusal.
    const QDateTime none;
    const QString ok;
    // For text the normalized text is the input unchanged, so the helper passes the same value for
    // both.
    const auto text = [&](const char *name, const QString &op, const QString &value, const QString &sql) {
        QTest::newRow(name) << ColumnType::Text << "spmc" << op << value << none << sql << ok << value;
    };
    // A single quote is doubled inside the literal. CONTAINING matches a plain substring, so %, _
    // and the backslash are left as typed.
    text("contains is literal and quoted", "包含", "O'Brien", "(spmc containing 'O''Brien')");
    text("contains keeps wildcards as text", "包含", "10%_\\", "(spmc containing '10%_\\')");
    // Negated text operators add "is null or", because comparing with null is unknown and would
    // drop rows that have no value.
    text("not contains keeps nulls", "不包含", "x", "(spmc is null or spmc not containing 'x')");
    text("equal", "等于", "A_1", "(spmc = 'A_1')");
    text("not equal keeps nulls", "不等于", "a'b", "(spmc is null or spmc <> 'a''b')");
    text("text is not trimmed", "等于", " a ", "(spmc = ' a ')");

    QTest::newRow("yes") << ColumnType::Boolean << "yx"
                         << "=真"
                         << "" << none << "(yx = 1)" << ok << "";
    // "=假" matches 0 and also null.
    QTest::newRow("no counts null as no") << ColumnType::Boolean << "yx"
                                          << "=假"
                                          << "" << none << "(yx is null or yx = 0)" << ok << "";

    const auto number = [&](const char *name, ColumnType type, const QString &op, const QString &value,
                            const QString &sql, const QString &normalized) {
        QTest::newRow(name) << type << "dj" << op << value << none << sql
                            << (sql.isEmpty() ? SearchCondition::numberRefusal() : QString()) << normalized;
    };
    // The SQL takes the number's plain form 12.5, while the normalized text is the trimmed input
    // "12.50".
    number("number in its plain form", ColumnType::Decimal, ">", " 12.50 ", "(dj > 12.5)", "12.50");
    // Full-width digits are read as 12, and the normalized text keeps them as typed.
    number("full-width digits", ColumnType::Decimal, "=", "１２", "(dj = 12)", "１２");
    number("negative", ColumnType::Decimal, "<", "-0.0001", "(dj < -0.0001)", "-0.0001");
    number("the old fallback value is a number", ColumnType::Decimal, "=", "-9987567899",
           "(dj = -9987567899)", "-9987567899");
    number("integer column", ColumnType::Integer, "=", "3", "(dj = 3)", "3");
    number("not a number", ColumnType::Decimal, "=", "12a", "", "12a");
    // A comma is accepted only as thousands grouping: "1,000" reads as 1000, while "1,00" is
    // refused.
    number("grouping comma", ColumnType::Decimal, "=", "1,000", "(dj = 1000)", "1,000");
    number("misplaced comma", ColumnType::Decimal, "=", "1,00", "", "1,00");
    // Blank input trims to nothing and is refused, with an empty normalized text.
    number("empty", ColumnType::Integer, ">", "  ", "", "");
    // Anything that does not parse as a number is refused, so the raw text never reaches the SQL.
    number("injection attempt", ColumnType::Decimal, "=", "1 or 1=1", "", "1 or 1=1");
    // numeric(18,4) limits the value, and 1e30 lies beyond it, so it is refused.
    number("beyond numeric(18,4)", ColumnType::Decimal, ">", "1e30", "", "1e30");

    // The moment carries a time with milliseconds, and a Date column uses only its day. The day is
    // 2011-12-31, so the next day crosses the year into 2012-01-01.
    const QDateTime day(QDate(2011, 12, 31), QTime(15, 4, 5, 700));
    QTest::newRow("date = is the whole day")
        << ColumnType::Date << "ywrq"
        << "="
        << "" << day << "(ywrq >= '2011-12-31' and ywrq < '2012-01-01')" << ok << "";
    QTest::newRow("date > starts the next day") << ColumnType::Date << "ywrq"
                                                << ">"
                                                << "" << day << "(ywrq >= '2012-01-01')" << ok << "";
    QTest::newRow("date < ends before the day") << ColumnType::Date << "ywrq"
                                                << "<"
                                                << "" << day << "(ywrq < '2011-12-31')" << ok << "";
    // DateTime drops the milliseconds and compares a half-open range of one second.
    QTest::newRow("date-time = is the whole second")
        << ColumnType::DateTime << "lrsj"
        << "="
        << "" << day << "(lrsj >= '2011-12-31 15:04:05' and lrsj < '2011-12-31 15:04:06')" << ok << "";
    QTest::newRow("date-time > starts the next second")
        << ColumnType::DateTime << "lrsj"
        << ">"
        << "" << day << "(lrsj >= '2011-12-31 15:04:06')" << ok << "";
    // The field may be an SQL expression, and it is placed in the condition as given.
    QTest::newRow("time stamp searched as text")
        << ColumnType::Text << "cast(shsj as varchar(24))"
        << "包含"
        << "2011" << none << "(cast(shsj as varchar(24)) containing '2011')" << ok << "2011";
    // An operator that the type does not offer is refused with the unknown-type text and yields no
    // SQL.
    QTest::newRow("unknown operator") << ColumnType::Text << "spmc"
                                      << "like"
                                      << "x" << none << "" << SearchCondition::unknownTypeRefusal() << "x";
}

void TestSearchCondition::build() {
    QFETCH(ColumnType, type);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    QFETCH(QString, normalized);

    const SearchCondition c = SearchCondition::build({type, field, op, text, moment});
    QCOMPARE(c.sql(), sql);
    QCOMPARE(c.refusal(), refusal);
    // A condition is valid exactly when it has no refusal.
    QCOMPARE(c.isValid(), refusal.isEmpty());
    QCOMPARE(c.normalizedText(), normalized);
}

void TestSearchCondition::operatorsAndEditors() {
    QCOMPARE(SearchCondition::operators(ColumnType::Text), QStringList({"包含", "不包含", "等于", "不等于"}));
    QCOMPARE(SearchCondition::initialOperator(ColumnType::Text), QString("包含"));
    QCOMPARE(SearchCondition::operators(ColumnType::Boolean), QStringList({"=真", "=假"}));
    QCOMPARE(SearchCondition::initialOperator(ColumnType::Boolean), QString("=真"));
    // Numbers and dates share the same three operators and start on "=".
    for (ColumnType t : {ColumnType::Integer, ColumnType::Decimal, ColumnType::Date, ColumnType::DateTime}) {
        QCOMPARE(SearchCondition::operators(t), QStringList({">", "<", "="}));
        QCOMPARE(SearchCondition::initialOperator(t), QString("="));
    }
    QCOMPARE(SearchCondition::valueEditor(ColumnType::Boolean), SearchCondition::ValueEditor::None);
    QCOMPARE(SearchCondition::valueEditor(ColumnType::Date), SearchCondition::ValueEditor::Date);
    QCOMPARE(SearchCondition::valueEditor(ColumnType::DateTime), SearchCondition::ValueEditor::DateTime);
    // A decimal is entered in a plain text editor and parsed later by build.
    QCOMPARE(SearchCondition::valueEditor(ColumnType::Decimal), SearchCondition::ValueEditor::Text);
    QCOMPARE(SearchCondition::pickerFormat(ColumnType::DateTime), QString("yyyy-MM-dd HH:mm:ss"));
}

void TestSearchCondition::inListsAreChunked() {
    // An empty list yields an always-false test, so an empty selection finds nothing instead of
    // producing "in ()".
    QCOMPARE(SearchCondition::inList("lbbh", {}), QString("(1 = 0)"));
    QCOMPARE(SearchCondition::inList("lbbh", {"a", "b'c"}), QString("(lbbh in ('a','b''c'))"));
    QStringList many;
    // The 2001 values split into chunks of 1000: 0–999, 1000–1999 and 2000. That gives three IN
    // lists joined by or, with 999 + 999 + 0 = 1998 commas.
    for (int i = 0; i < 2001; ++i)
        many << QString::number(i);
    const QString sql = SearchCondition::inList("lbbh", many);
    QCOMPARE(sql.count(" in ("), 3);
    QCOMPARE(sql.count(','), 2001 - 3);
    QVERIFY(sql.startsWith("(lbbh in ('0',"));
    QVERIFY(sql.contains("'999') or lbbh in ('1000',"));
    QVERIFY(sql.endsWith(" or lbbh in ('2000'))"));
}

void TestSearchCondition::dateRange() {
    // The dates are written without zero padding, and the end date is excluded.
    QCOMPARE(SearchCondition::dateRange("ywrq", QDate(2011, 2, 1), QDate(2011, 3, 1)),
             QString("(ywrq >= '2011-2-1' and ywrq < '2011-3-1')"));
}

void TestSearchCondition::findsExactlyTheMeantRows_data() {
    QTest::addColumn<ColumnType>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("quote") << ColumnType::Text << "spmc"
                           << "包含"
                           << "O'Brien" << QStringList{"O'Brien"};
    // CONTAINING is literal, so "10%" finds only 10% and not 100.
    QTest::newRow("percent") << ColumnType::Text << "spmc"
                             << "包含"
                             << "10%" << QStringList{"10%"};
    QTest::newRow("underscore") << ColumnType::Text << "spmc"
                                << "包含"
                                << "A_1" << QStringList{"A_1"};
    QTest::newRow("backslash") << ColumnType::Text << "spmc"
                               << "包含"
                               << "\\" << QStringList{"C\\D"};
    // The match ignores case: "ab" finds aB_1 and Ab1, but not ob or ob2.
    QTest::newRow("either case") << ColumnType::Text << "jm"
                                 << "包含"
                                 << "ab" << QStringList{"A_1", "AB1"};
    // Rows with a null bz, and the row holding 新, are kept, while only 旧 is excluded.
    QTest::newRow("not contains keeps empty fields")
        << ColumnType::Text << "bz"
        << "不包含"
        << "旧" << QStringList{"10%", "100", "A_1", "AB1", "C\\D", "O'Brien"};
    QTest::newRow("not equal keeps empty fields")
        << ColumnType::Text << "bz"
        << "不等于"
        << "新" << QStringList{"O'Brien", "OBrien", "100", "A_1", "AB1", "C\\D"};
    // Equality respects case, so a_1 does not match A_1.
    QTest::newRow("equal is exact") << ColumnType::Text << "spmc"
                                    << "等于"
                                    << "a_1" << QStringList{};
    // "１0.5" mixes full-width and ASCII digits and reads as 10.5. It finds prices 11 and 20, while
    // the null price of C\D is left out.
    QTest::newRow("number") << ColumnType::Decimal << "dj"
                            << ">"
                            << "１0.5" << QStringList{"100", "OBrien"};
}

void TestSearchCondition::findsExactlyTheMeantRows() {
    QFETCH(ColumnType, type);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    TestSession s("tst_searchcondition");
    // "C\\D" in C++ source is C\D in the SQL text, stored with a single backslash.
    s.exec({"insert into spzl (id, spmc, jm, dj, bz) values ('1', 'O''Brien', 'ob', 1, null)",
            "insert into spzl (id, spmc, jm, dj, bz) values ('2', 'OBrien', 'ob2', 11, '旧')",
            "insert into spzl (id, spmc, jm, dj, bz) values ('3', '10%', null, 2, '新')",
            "insert into spzl (id, spmc, jm, dj, bz) values ('4', '100', null, 20, null)",
            "insert into spzl (id, spmc, jm, dj, bz) values ('5', 'A_1', 'aB_1', 3, null)",
            "insert into spzl (id, spmc, jm, dj, bz) values ('6', 'AB1', 'Ab1', 4, null)",
            "insert into spzl (id, spmc, jm, dj, bz) values ('7', 'C\\D', null, null, null)"});
    const SearchCondition c = SearchCondition::build({type, field, op, text, {}});
    QVERIFY(c.isValid());
    QStringList rows = s.rows("select spmc from spzl where " + c.sql());
    // Both lists are sorted, since the query sets no order.
    rows.sort();
    found.sort();
    QCOMPARE(rows, found);
}

QTEST_GUILESS_MAIN(TestSearchCondition)
#include "tst_searchcondition.moc"
