// Reading a query off the UI thread into a table: exact rows, the bound on their number, a
// failure with the engine's text, and a cancel that stops the engine and leaves the pooled
// connection fit for the next reader.
#include "BackgroundQuery.h"
#include "DataModule.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "Money.h"
#include "ReadPool.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Runs long enough to be cancelled: hundreds of millions of combinations of system rows.
const QString SlowQuery = "select count(*) from rdb$fields a, rdb$fields b, rdb$fields c";

QueryOutcome waitFor(BackgroundQuery &query) {
    QSignalSpy finished(&query, &BackgroundQuery::finished);
    if (!finished.wait(20000))
        return {};
    return finished.first().first().value<QueryOutcome>();
}

} // namespace

class TestBackgroundQuery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsExactRowsUpToTheBound();
    void failureCarriesTheEngineText();
    void cancelStopsTheEngine();
    void aLateCancelDoesNotHitTheNextReader();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FirebirdConnection> m_source;
    std::unique_ptr<ReadPool> m_pool;
};

void TestBackgroundQuery::init() {
    m_home = std::make_unique<TestHome>();
    m_source = std::make_unique<FirebirdConnection>();
    m_source->open(m_home->addAccountSet("t") + "data.mdb");
    m_pool = std::make_unique<ReadPool>(*m_source);
}

void TestBackgroundQuery::cleanup() {
    m_pool.reset();
    m_source.reset();
    m_home.reset();
}

void TestBackgroundQuery::readsExactRowsUpToTheBound() {
    const QString rows = "select cast(99999999999999.9999 as numeric(18,4)) amount, 'a' t from rdb$database "
                         "union all select 0.0001, 'b' from rdb$database "
                         "union all select -1, null from rdb$database";
    BackgroundQuery query;
    query.start(m_pool.get(), rows, 3);
    QueryOutcome o = waitFor(query);
    QCOMPARE(o.status, QueryOutcome::Status::Done);
    QCOMPARE(o.table.rowCount(), 3);
    QCOMPARE(o.table.fields()[0].kind, FieldKind::Decimal);
    QCOMPARE(o.table.value(0, 0).value<Money>(), Money::fromUnits(999999999999999999));
    QCOMPARE(o.table.value(1, "T").toString(), QString("b"));
    QVERIFY(!o.table.value(2, 1).isValid());

    query.start(m_pool.get(), rows, 2);
    o = waitFor(query);
    QCOMPARE(o.status, QueryOutcome::Status::TooManyRows);
    QCOMPARE(o.table.rowCount(), 0);
}

void TestBackgroundQuery::failureCarriesTheEngineText() {
    BackgroundQuery query;
    query.start(m_pool.get(), "select nosuchcolumn from rdb$database");
    QueryOutcome o = waitFor(query);
    QCOMPARE(o.status, QueryOutcome::Status::Failed);
    QVERIFY2(o.error.contains("NOSUCHCOLUMN", Qt::CaseInsensitive), qPrintable(o.error));

    query.start(nullptr, "select 1 from rdb$database");
    QCOMPARE(waitFor(query).status, QueryOutcome::Status::NoConnection);
}

void TestBackgroundQuery::cancelStopsTheEngine() {
    BackgroundQuery query;
    QElapsedTimer clock;
    clock.start();
    query.start(m_pool.get(), SlowQuery);
    QTest::qWait(200);
    QVERIFY(query.isRunning());
    query.cancel();
    const QueryOutcome o = waitFor(query);
    QCOMPARE(o.status, QueryOutcome::Status::Cancelled);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_pool->count(), 1);

    // The same pooled connection serves the next reader.
    query.start(m_pool.get(), "select 1 from rdb$database");
    QCOMPARE(waitFor(query).status, QueryOutcome::Status::Done);
    QCOMPARE(m_pool->count(), 1);
}

// A cancel that finds the attachment idle is refused by the engine; one that came just as the
// work ended is dropped by the reading thread. Either way the next reader runs.
void TestBackgroundQuery::aLateCancelDoesNotHitTheNextReader() {
    FirebirdConnection &c = *m_source;
    QVERIFY(!c.cancelOperation());
    c.clearCancel();
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    QCOMPARE(t.query("select 1 from rdb$database").rowCount(), 1);

    // Cancelled before the engine runs it or between two rows: the reader stops itself.
    BackgroundQuery query;
    query.start(m_pool.get(), "select rdb$field_name from rdb$fields");
    query.cancel();
    QCOMPARE(waitFor(query).status, QueryOutcome::Status::Cancelled);
    query.start(m_pool.get(), "select rdb$field_name from rdb$fields");
    const QueryOutcome o = waitFor(query);
    QCOMPARE(o.status, QueryOutcome::Status::Done);
    QVERIFY(o.table.rowCount() > 100);
}

QTEST_GUILESS_MAIN(TestBackgroundQuery)
#include "tst_backgroundquery.moc"
