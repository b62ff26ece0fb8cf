// The Firebird layer on a real account-set file: exact values of every column type, parameters,
// the transaction guard and the errors the data module turns into messages.
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdStatement.h"
#include "FirebirdTransaction.h"
#include "Money.h"
#include "TestHome.h"

#include <QtTest>

class TestFirebird : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup run around every test function, so each one gets its own TestHome and an
    // open connection; cleanup deletes the connection before the home.
    void init();
    void cleanup();

    void valuesOfEveryKind_data();
    void valuesOfEveryKind();
    void columnsCarryAliasSizeAndScale();
    void parametersRoundTripExactly_data();
    void parametersRoundTripExactly();
    void blobsRoundTrip();
    void guardRollsBackUnlessCommitted();
    void errorsCarryEngineTextAndCodes();
    void transactionControlIsRefused();
    void rowsAffectedAndReuse();
    void closeEndsRunningTransactions();
    void openFailsOnMissingFile();

private:
    TestHome *m_home = nullptr;
    FirebirdConnection *m_con = nullptr;
};

void TestFirebird::init() {
    m_home = new TestHome;
    m_con = new FirebirdConnection;
    m_con->open(m_home->addAccountSet("t") + "data.mdb");
}

void TestFirebird::cleanup() {
    delete m_con;
    m_con = nullptr;
    delete m_home;
    m_home = nullptr;
}

void TestFirebird::valuesOfEveryKind_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("expected");

    // Amounts are held as units of 0.0001, so value × 10000: -99999999999999.9999 gives
    // -999999999999999999, -12.34 gives -123400 and 1.5 gives 15000.
    auto money = [](qint64 units) { return QVariant::fromValue(Money::fromUnits(units)); };
    const int decimal = int(FieldKind::Decimal);
    // The values QIBASE bent through double.
    QTest::newRow("largest negative amount")
        << "cast(-99999999999999.9999 as numeric(18,4))" << decimal << money(-999999999999999999);
    QTest::newRow("14 digits and 4 decimals")
        << "cast(12345678901234.5678 as numeric(18,4))" << decimal << money(123456789012345678);
    QTest::newRow("smallest unit") << "cast(0.0001 as numeric(18,4))" << decimal << money(1);
    QTest::newRow("two decimals in an integer")
        << "cast(-12.34 as numeric(9,2))" << decimal << money(-123400);
    QTest::newRow("smallint scale") << "cast(1.5 as numeric(4,1))" << decimal << money(15000);
    // A quotient has eight decimals; amounts keep four, halves away from zero.
    QTest::newRow("quotient rounded")
        << "cast(2 as numeric(18,4)) / cast(3 as numeric(18,4))" << decimal << money(6667);
    QTest::newRow("negative quotient")
        << "cast(-2 as numeric(18,4)) / cast(3 as numeric(18,4))" << decimal << money(-6667);
    // Integers of every size come back as qint64, not int.
    QTest::newRow("bigint") << "cast(9223372036854775807 as bigint)" << int(FieldKind::Integer)
                            << QVariant::fromValue(qint64(9223372036854775807LL));
    QTest::newRow("smallint") << "cast(-7 as smallint)" << int(FieldKind::Integer)
                              << QVariant::fromValue(qint64(-7));
    // CHAR pads 'ab' to six characters; the value must come back without the trailing spaces.
    QTest::newRow("char loses its padding")
        << "cast('ab' as char(6))" << int(FieldKind::Text) << QVariant(QStringLiteral("ab"));
    QTest::newRow("chinese varchar") << "cast('送货单' as varchar(10))" << int(FieldKind::Text)
                                     << QVariant(QStringLiteral("送货单"));
    // An empty string stays a valid QString, distinct from the invalid QVariant of the null rows.
    QTest::newRow("empty is not null")
        << "cast('' as varchar(10))" << int(FieldKind::Text) << QVariant(QString(""));
    QTest::newRow("null text") << "cast(null as varchar(10))" << int(FieldKind::Text) << QVariant();
    QTest::newRow("null amount") << "cast(null as numeric(18,4))" << decimal << QVariant();
    QTest::newRow("date") << "cast('2011-11-07' as date)" << int(FieldKind::Date)
                          << QVariant(QDate(2011, 11, 7));
    QTest::newRow("old date") << "cast('1858-11-16' as date)" << int(FieldKind::Date)
                              << QVariant(QDate(1858, 11, 16));
    QTest::newRow("timestamp") << "cast('2011-11-07 13:45:12.345' as timestamp)" << int(FieldKind::DateTime)
                               << QVariant(QDateTime(QDate(2011, 11, 7), QTime(13, 45, 12, 345)));
    QTest::newRow("time") << "cast('23:59:58.5' as time)" << int(FieldKind::Time)
                          << QVariant(QTime(23, 59, 58, 500));
    QTest::newRow("double") << "cast(0.1 as double precision)" << int(FieldKind::Float) << QVariant(0.1);
    // A text blob is reported as Text with its decoded characters, not as Blob bytes.
    QTest::newRow("text blob") << "cast('长文本' as blob sub_type text)" << int(FieldKind::Text)
                               << QVariant(QStringLiteral("长文本"));
    // A boolean is read as Integer kind with 1 for true.
    QTest::newRow("boolean") << "true" << int(FieldKind::Integer) << QVariant::fromValue(qint64(1));
}

void TestFirebird::valuesOfEveryKind() {
    QFETCH(QString, expression);
    QFETCH(int, kind);
    QFETCH(QVariant, expected);

    FirebirdTransaction tr(*m_con, FirebirdTransaction::Mode::ReadOnly);
    const DataTable t = tr.query("select " + expression + " as v from rdb$database");
    QCOMPARE(t.fieldCount(), 1);
    QCOMPARE(int(t.fields()[0].kind), kind);
    QCOMPARE(t.rowCount(), 1);
    const QVariant actual = t.value(0, 0);
    // An invalid expected value stands for SQL null, so validity is compared first and the value
    // only when one is expected.
    QCOMPARE(actual.isValid(), expected.isValid());
    if (expected.isValid()) {
        // The meta type is compared so a qint64 that came back as int, or a Money that came back
        // as double, fails.
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual, expected);
    }
}

void TestFirebird::columnsCarryAliasSizeAndScale() {
    FirebirdTransaction tr(*m_con, FirebirdTransaction::Mode::ReadOnly);
    // shdzb has no rows, yet the fields must still be described; unquoted names come back
    // upper-cased and the quoted alias exactly as written.
    const DataTable t = tr.query("select djbh, djje as \"金额\", ywrq, count(*) over () as n from shdzb");
    QCOMPARE(t.rowCount(), 0);
    const QList<FieldDef> expected{{"DJBH", FieldKind::Text, 21, 0},
                                   {"金额", FieldKind::Decimal, 18, 4},
                                   {"YWRQ", FieldKind::Date, 0, 0},
                                   {"N", FieldKind::Integer, 0, 0}};
    QCOMPARE(t.fields(), expected);
}

void TestFirebird::parametersRoundTripExactly_data() {
    QTest::addColumn<QVariantList>("parameters");

    QTest::newRow("values") << QVariantList{QStringLiteral("No-'1'"),
                                            QVariant::fromValue(Money::fromUnits(-999999999999999999)),
                                            QDate(2012, 2, 29),
                                            QDateTime(QDate(2011, 11, 7), QTime(8, 0, 1, 250)),
                                            QVariant::fromValue(qint64(1)),
                                            QStringLiteral("备注 ; -- 'x'")};
    QTest::newRow("nulls") << QVariantList{
        QStringLiteral("No-2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
}

void TestFirebird::parametersRoundTripExactly() {
    QFETCH(QVariantList, parameters);

    {
        FirebirdTransaction tr(*m_con);
        QCOMPARE(tr.execute(
                     "insert into shdzb (lsh, djbh, djje, ywrq, lrsj, yx, bz) values ('L', ?, ?, ?, ?, ?, ?)",
                     parameters),
                 1);
        tr.commit();
    }
    FirebirdTransaction tr(*m_con, FirebirdTransaction::Mode::ReadOnly);
    const DataTable t =
        tr.query("select djbh, djje, ywrq, lrsj, yx, bz from shdzb where djbh = ?", {parameters[0]});
    QCOMPARE(t.rowCount(), 1);
    // The whole row must equal the parameters in order, value and type, including Money, a leap
    // day, milliseconds and the nulls of the second case.
    QCOMPARE(t.row(0), parameters);
}

void TestFirebird::blobsRoundTrip() {
    // 100000 bytes of i × 7 taken modulo 256, so the blob holds every byte value, zero included,
    // and spans many segments.
    QByteArray bytes(100000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    FirebirdConnection dymb;
    // The template table lives in a second file of the same account set, opened on its own
    // connection.
    dymb.open(m_home->path() + "data/t/dymb.mdb");
    {
        FirebirdTransaction tr(dymb);
        tr.execute("insert into dymb (mblx, mbm, mb) values ('ShdMb', ?, ?)",
                   {QStringLiteral("默认"), bytes});
        tr.commit();
    }
    FirebirdTransaction tr(dymb, FirebirdTransaction::Mode::ReadOnly);
    const DataTable t = tr.query("select mb from dymb where mblx = 'ShdMb' and mbm = '默认'");
    QCOMPARE(t.fields()[0].kind, FieldKind::Blob);
    QCOMPARE(t.value(0, 0).toByteArray(), bytes);
}

void TestFirebird::guardRollsBackUnlessCommitted() {
    {
        FirebirdTransaction tr(*m_con);
        tr.execute("update ygzl set ygxm = 'X' where id = '1'");
        // no commit: an early exit
    }
    FirebirdTransaction tr(*m_con);
    QCOMPARE(tr.query("select ygxm from ygzl where id = '1'").value(0, 0).toString(),
             QStringLiteral("默认员工"));
    tr.execute("update ygzl set ygxm = 'X' where id = '1'");
    // An explicit rollback ends the transaction, so isActive turns false and a new transaction
    // sees the old name.
    tr.rollback();
    QVERIFY(!tr.isActive());
    FirebirdTransaction check(*m_con);
    QCOMPARE(check.query("select ygxm from ygzl where id = '1'").value(0, 0).toString(),
             QStringLiteral("默认员工"));
}

void TestFirebird::errorsCarryEngineTextAndCodes() {
    FirebirdTransaction tr(*m_con);
    try {
        // ygxm is unique in ygzl and the test account set already holds this name, so the insert
        // must fail.
        tr.execute("insert into ygzl (id, ygxm) values ('2', '默认员工')");
        QFAIL("a duplicate name was accepted");
    } catch (const FirebirdError &e) {
        QVERIFY2(e.message().contains("UNIQUE KEY"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("UNQ_YGZL_YGXM"), qPrintable(e.message()));
        // The message must be one line, the engine's text joined, and carry both the constraint
        // kind and its name.
        QVERIFY2(!e.message().contains('\n'), qPrintable(e.message()));
        QCOMPARE(e.sqlCode(), -803L);
        QCOMPARE(e.gdsCode(), 335544665L); // unique_key_violation
    }
    try {
        tr.query("select nothing from nowhere");
        QFAIL("a bad query ran");
    } catch (const FirebirdError &e) {
        QVERIFY2(e.message().contains("NOWHERE"), qPrintable(e.message()));
        QCOMPARE(e.sqlCode(), -204L);
    }
    // The transaction is still usable after a failed statement.
    QCOMPARE(tr.query("select count(*) from ygzl").value(0, 0).toLongLong(), 1);
}

void TestFirebird::transactionControlIsRefused() {
    FirebirdTransaction tr(*m_con);
    tr.execute("update ygzl set ygxm = 'X' where id = '1'");
    // Transaction control must go through the transaction object; as SQL text it is refused and
    // the transaction stays open with its change.
    QVERIFY_THROWS_EXCEPTION(FirebirdError, tr.execute("commit"));
    QVERIFY_THROWS_EXCEPTION(FirebirdError, tr.execute("rollback"));
    QVERIFY(tr.isActive());
    QCOMPARE(tr.query("select ygxm from ygzl where id = '1'").value(0, 0).toString(), QStringLiteral("X"));
}

void TestFirebird::rowsAffectedAndReuse() {
    FirebirdTransaction tr(*m_con);
    // Prepared once with two placeholders and run three times; each run must report one row.
    FirebirdStatement insert(tr, "insert into ygfl (lbbh, lbmc, cc) values (?, ?, 1)");
    QCOMPARE(insert.parameterCount(), 2);
    for (int i = 0; i < 3; ++i) {
        insert.execute({QString::number(i), QStringLiteral("分类%1").arg(i)});
        QCOMPARE(insert.rowsAffected(), 1);
    }
    // 3 rows updated means ygfl held only the three rows just inserted; a delete that matches
    // nothing reports 0, not an error.
    QCOMPARE(tr.execute("update ygfl set cc = 2"), 3);
    QCOMPARE(tr.execute("delete from ygfl where lbbh = 'none'"), 0);
    FirebirdStatement select(tr, "select lbbh from ygfl where cc = ? order by lbbh");
    // Running the same select a second time must give the first row again.
    for (int pass = 0; pass < 2; ++pass) {
        select.execute({2});
        QVariantList row;
        QVERIFY(select.fetch(row)); // the first row only: the next execute closes the cursor
        QCOMPARE(row.value(0).toString(), QStringLiteral("0"));
    }
    // Running without the parameter the statement needs must throw.
    QVERIFY_THROWS_EXCEPTION(FirebirdError, select.execute({}));
}

void TestFirebird::closeEndsRunningTransactions() {
    FirebirdTransaction tr(*m_con);
    tr.execute("update ygzl set ygxm = 'X' where id = '1'");
    // Closing the connection ends tr without committing, so after reopening the update is gone.
    m_con->close();
    QVERIFY(!tr.isActive());
    QVERIFY(!m_con->isOpen());
    m_con->open(m_con->path());
    FirebirdTransaction check(*m_con);
    QCOMPARE(check.query("select ygxm from ygzl").value(0, 0).toString(), QStringLiteral("默认员工"));
    // tr is no longer active, so commit on it must throw.
    QVERIFY_THROWS_EXCEPTION(FirebirdError, tr.commit());
}

void TestFirebird::openFailsOnMissingFile() {
    FirebirdConnection con;
    try {
        con.open(m_home->path() + "data/none/data.mdb");
        QFAIL("opened a missing file");
    } catch (const FirebirdError &e) {
        // The message must name the file that could not be opened.
        QVERIFY2(e.message().contains("data/none/data.mdb"), qPrintable(e.message()));
    }
    QVERIFY(!con.isOpen());
    // A connection that failed to open stays closed, and starting a transaction on it throws.
    QVERIFY_THROWS_EXCEPTION(FirebirdError, FirebirdTransaction{con});
}

QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
