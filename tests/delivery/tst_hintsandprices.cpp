// The lookup-hint search and the last-price rules on a real account set.
#include "AccountSetFixture.h"
#include "DefaultColumnSets.h"
#include "HintSearch.h"
#include "PriceRules.h"

namespace {

// Gathers the field names of the source's column set in column order; every search below passes
// them as its field list.
QStringList fieldsOf(const HintSource &source) {
    ColumnSet columns;
    source.columns(columns);
    QStringList fields;
    for (const ColumnInfo &c : columns.columns)
        fields << c.fieldName;
    return fields;
}

// Reads one field from every result row and sorts the texts, so that comparisons with the expected
// lists do not depend on the order in which the search returns rows.
QStringList names(const DataTable &rows, const QString &field) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, field).toString();
    out.sort();
    return out;
}

} // namespace

class TestHintsAndPrices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hint_data();
    void hint();
    void pieces_data();
    void pieces();
    void searchTableFollowsChanges();
    void typingOnNarrowsInMemory();
    void price_data();
    void price();

private:
    // Each test function gets its own fixture, made in init and dropped in cleanup.
    std::unique_ptr<AccountSetFixture> m_f;
};

void TestHintsAndPrices::init() {
    m_f = std::make_unique<AccountSetFixture>();
    // Each string is a values tuple for id, spmc, xhgg and jm. Mixed-case ABC/abc checks case
    // folding. '%' and '_' are SQL LIKE wildcards, and 'AB1' would match 'A_1' if '_' were read as
    // one. The doubled quote stores O'Brien.
    const QStringList products{"'P1', 'ABC电阻', '10K', 'ABCR'",
                               "'P2', 'abc电容', '', 'X1'",
                               "'P3', '50%折扣品', '', null",
                               "'P4', 'A_1', '', null",
                               "'P5', 'AB1', '', null",
                               "'P6', 'O''Brien', '', null",
                               "'P7', '碳膜电阻', 'LM-0001', 'TMDZ'"};
    for (const QString &p : products)
        m_f->exec("insert into spzl (id, spmc, xhgg, jm) values (" + p + ")");
    // The 120 批量品 rows go in through one transaction with one commit. They outnumber every row
    // limit the hint tests use, so cutting results to 1, 10 and 100 rows can be checked.
    FirebirdTransaction tr(m_f->dm->accountSetConnection());
    for (int i = 1; i <= 120; ++i)
        tr.execute(QString("insert into spzl (id, spmc) values ('B%1', '批量品%1')").arg(i));
    tr.commit();
    // Each of the first three partners sets a different flag and 丁商行 sets none; the "公司" hint case
    // expects all three flagged names.
    m_f->exec("insert into wldwzl (id, dwmc, jm, iskh) values ('W1', '甲公司', 'JGS', 1)");
    m_f->exec("insert into wldwzl (id, dwmc, iswlgs) values ('W2', '乙物流公司', 1)");
    m_f->exec("insert into wldwzl (id, dwmc, isgys) values ('W3', '丙供应公司', 1)");
    m_f->exec("insert into wldwzl (id, dwmc) values ('W4', '丁商行')");
}

void TestHintsAndPrices::cleanup() {
    // A dialog call the fixture did not expect fails the test, and this is checked before the
    // fixture is destroyed.
    QCOMPARE(m_f->dialogs->unexpectedCalls(), 0);
    m_f.reset();
}

void TestHintsAndPrices::hint_data() {
    QTest::addColumn<bool>("partners");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected"); // names, sorted; or the row count alone as "#n"

    QTest::newRow("letter case ignored") << false << "abc" << 10 << QStringList{"ABC电阻", "abc电容"};
    QTest::newRow("by model") << false << "10k" << 10 << QStringList{"ABC电阻"};
    QTest::newRow("by short code") << false << "tmdz" << 10 << QStringList{"碳膜电阻"};
    QTest::newRow("percent is a character") << false << "50%" << 10 << QStringList{"50%折扣品"};
    QTest::newRow("underscore is a character") << false << "A_1" << 10 << QStringList{"A_1"};
    QTest::newRow("a quote") << false << "O'B" << 10 << QStringList{"O'Brien"};
    QTest::newRow("nothing found") << false << "不存在" << 10 << QStringList{};
    // The row count given to search is clamped to 1..100. With 120 matching 批量 rows, 10 gives 10,
    // 0 gives 1 and 1000 gives 100.
    QTest::newRow("at most the row count") << false << "批量" << 10 << QStringList{"#10"};
    QTest::newRow("row count below 1 counts as 1") << false << "批量" << 0 << QStringList{"#1"};
    QTest::newRow("row count above 100 counts as 100") << false << "批量" << 1000 << QStringList{"#100"};
    // The text must lie within a single field: "电阻10K" spans spmc 'ABC电阻' and xhgg '10K', so no
    // row matches.
    QTest::newRow("across fields is no match") << false << "电阻10K" << 10 << QStringList{};
    QTest::newRow("pieces in any case") << false << "aBc电" << 10 << QStringList{"ABC电阻", "abc电容"};
    QTest::newRow("partners of every kind")
        << true << "公司" << 10 << QStringList{"丙供应公司", "乙物流公司", "甲公司"};
    QTest::newRow("partner by short code") << true << "jgs" << 10 << QStringList{"甲公司"};
}

void TestHintsAndPrices::hint() {
    QFETCH(bool, partners);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    // search must report success even when nothing is found. An expected list of the form "#n"
    // compares only the row count, because which of the 批量 rows come back is left open.
    const HintSource source = partners ? HintSource::partners() : HintSource::products();
    HintSearch search(source);
    DataTable result;
    QVERIFY(search.search(*m_f->dm, fieldsOf(source), text, rows, result));
    if (expected.size() == 1 && expected[0].startsWith(u'#'))
        QCOMPARE(result.rowCount(), expected[0].mid(1).toInt());
    else
        QCOMPARE(names(result, partners ? "dwmc" : "spmc"), expected);
}

void TestHintsAndPrices::pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("one character") << "电" << QStringList{"电"};
    QTest::newRow("two") << "电阻" << QStringList{"电阻"};
    // "LM-01" has five characters, giving the three runs of three that start at offsets 0, 1 and
    // 2.
    QTest::newRow("runs of three") << "LM-01" << QStringList{"LM-", "M-0", "-01"};
    // The fourth run "ABC" equals "abc" once case is ignored, so it is not kept a second time.
    QTest::newRow("repeated runs once, in any case") << "abcABC" << QStringList{"abc", "bcA", "cAB"};
    // Ten characters give eight runs. Four are kept, starting at offsets 0, 2, 5 and 7, so the
    // first and last runs are always among them.
    QTest::newRow("at most four, spread") << "0123456789" << QStringList{"012", "234", "567", "789"};
    // Length is counted in characters, not UTF-16 units. These three characters take six units,
    // yet they stay one piece like any text of three.
    QTest::newRow("characters beyond UTF-16 units") << "𠀀𠀁𠀂" << QStringList{"𠀀𠀁𠀂"};
}

void TestHintsAndPrices::pieces() {
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(HintSearch::pieces(text), pieces);
}

// Checks that spzl_sstx, the table searched, follows renames, a new short code, a changed id and
// deletion of spzl rows.
void TestHintsAndPrices::searchTableFollowsChanges() {
    const HintSource source = HintSource::products();
    const auto found = [&](const QString &text) {
        DataTable t;
        HintSearch(source).search(*m_f->dm, fieldsOf(source), text, 10, t);
        return names(t, "spmc");
    };
    m_f->exec("update spzl set spmc = '金属膜电阻', jm = 'JSMDZ' where id = 'P7'");
    // After the rename the old name finds nothing, while the new name and the new short code both
    // find the row.
    QCOMPARE(found("碳膜"), QStringList{});
    QCOMPARE(found("金属膜"), QStringList{"金属膜电阻"});
    QCOMPARE(found("jsmdz"), QStringList{"金属膜电阻"});
    // The row is still found under its new id. Once it is deleted, spzl_sstx holds no row for
    // either id.
    m_f->exec("update spzl set id = 'P8' where id = 'P7'");
    QCOMPARE(found("金属膜"), QStringList{"金属膜电阻"});
    m_f->exec("delete from spzl where id = 'P8'");
    QCOMPARE(found("金属膜"), QStringList{});
    QCOMPARE(m_f->value("select count(*) from spzl_sstx where id in ('P7', 'P8')").toInt(), 0);
}

void TestHintsAndPrices::typingOnNarrowsInMemory() {
    const HintSource source = HintSource::products();
    const QStringList select = fieldsOf(source);
    HintSearch search(source);
    DataTable result;
    const auto fresh = [&](const QString &text) {
        DataTable t;
        HintSearch(source).search(*m_f->dm, select, text, 10, t);
        return names(t, "spmc");
    };

    QVERIFY(search.search(*m_f->dm, select, "电", 10, result)); // 3 rows: complete
    QVERIFY(!search.lastWasNarrowed());
    // Typed on: answered from memory, exactly as a query would.
    for (const QString text : {"电阻", "Abc电阻", "ABC电阻"}) {
        QVERIFY(search.search(*m_f->dm, select, text, 10, result));
        QVERIFY(search.lastWasNarrowed());
        QCOMPARE(names(result, "spmc"), fresh(text));
    }
    // A shorter text, a changed one or a result that was cut off reads again.
    QVERIFY(search.search(*m_f->dm, select, "电", 10, result));
    QVERIFY(!search.lastWasNarrowed());
    // The 120 matches are cut to 10, so the longer 批量品1 cannot be filtered from memory. It matches
    // 32 rows (批量品1, 10–19 and 100–120), and the read again stops at 10.
    QVERIFY(search.search(*m_f->dm, select, "批量", 10, result)); // 10 of 120: cut off
    QVERIFY(search.search(*m_f->dm, select, "批量品1", 10, result));
    QVERIFY(!search.lastWasNarrowed());
    QCOMPARE(result.rowCount(), 10);
    // After a change of the master data the next search reads.
    QVERIFY(search.search(*m_f->dm, select, "电", 10, result));
    // After the insert the test calls reset, so the next search reads the database instead of
    // filtering the remembered 电 result and finds 新电阻.
    m_f->exec("insert into spzl (id, spmc) values ('N1', '新电阻')");
    search.reset();
    QVERIFY(search.search(*m_f->dm, select, "电阻", 10, result));
    QVERIFY(!search.lastWasNarrowed());
    QVERIFY(names(result, "spmc").contains("新电阻"));
}

void TestHintsAndPrices::price_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("price");

    // The rules travel through an int column and are cast back with PriceRule(rule) in price.
    const int zero = int(PriceRule::Zero), preset = int(PriceRule::Preset), last = int(PriceRule::LastSale),
              toCustomer = int(PriceRule::LastSaleToCustomer);
    QTest::newRow("单价为0") << zero << "螺丝"
                             << "甲公司"
                             << "0";
    QTest::newRow("预设单价") << preset << "螺丝"
                              << "甲公司"
                              << "1.2";
    // Of the M3 lines, three share the latest date 2011-11-5, priced 1.8, 1.7 and 1.9. The one
    // with the highest lsh (…090000001) wins, giving 1.9. The M4 lines at 9 are ignored.
    QTest::newRow("最后销售价: latest date, then highest serial key") << last << "螺丝"
                                                                      << "甲公司"
                                                                      << "1.9";
    // 螺母 appears on no note, so the result is the preset 1.2 passed in by price.
    QTest::newRow("最后销售价 of a product never sold") << last << "螺母"
                                                        << "甲公司"
                                                        << "1.2";
    // 甲公司 has M3 lines at 1.5 on 2011-11-1 and 1.7 on 2011-11-5; the later one gives 1.7.
    QTest::newRow("当前单位最后销售价") << toCustomer << "螺丝"
                                        << "甲公司"
                                        << "1.7";
    // 丁商行's only note is inserted with yx 0 and still yields its 2.5.
    QTest::newRow("当前单位最后销售价 counts voided notes") << toCustomer << "螺丝"
                                                            << "丁商行"
                                                            << "2.5";
    QTest::newRow("当前单位最后销售价, never sold to them") << toCustomer << "螺丝"
                                                            << "丙供应公司"
                                                            << "1.2";
    QTest::newRow("当前单位最后销售价 without customer") << toCustomer << "螺丝"
                                                         << ""
                                                         << "1.2";
}

void TestHintsAndPrices::price() {
    QFETCH(int, rule);
    QFETCH(QString, product);
    QFETCH(QString, customer);
    QFETCH(QString, price);
    // Lines of model M3 (another model sold dearer must not count).
    const QList<QStringList> notes{{"20111101080000001", "2011-11-1", "甲公司", "1.5", "1"},
                                   {"20111105080000001", "2011-11-5", "甲公司", "1.7", "1"},
                                   {"20111105070000001", "2011-11-5", "乙物流公司", "1.8", "1"},
                                   {"20111105090000001", "2011-11-5", "乙物流公司", "1.9", "1"},
                                   {"20111104090000001", "2011-11-4", "丁商行", "2.5", "0"}};
    int n = 0;
    for (const QStringList &note : notes) {
        m_f->exec(
            QString(
                "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, yx) values ('%1', 'N%2', '%3', '默认员工', "
                "'%4', %5)")
                .arg(note[0])
                .arg(++n)
                .arg(note[2], note[1], note[4]));
        m_f->exec(QString("insert into shdcb (lsh, xh, spmc, xhgg, dj) values ('%1', 1, '螺丝', 'M3', %2)")
                      .arg(note[0], note[3]));
        m_f->exec(QString("insert into shdcb (lsh, xh, spmc, xhgg, dj) values ('%1', 2, '螺丝', 'M4', 9)")
                      .arg(note[0]));
    }
    // The last argument, 1.2, is the preset price used by Preset and by the fallback cases.
    const Money got =
        priceByRule(*m_f->dm, PriceRule(rule), product, "M3", customer, Money::fromString("1.2"));
    QCOMPARE(got.toPlainString(), price);
}

QTEST_GUILESS_MAIN(TestHintsAndPrices)
#include "tst_hintsandprices.moc"
