// The quoting routine against the real engine: whatever the text, the statement it builds
// gives back exactly that text.
#include "StringUtils.h"
#include "TestHome.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestSqlQuote : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
};

void TestSqlQuote::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << "O'Brien's ''quoted'' '";
    QTest::newRow("backslashes") << R"(C:\data\ \' \\)";
    QTest::newRow("wildcards") << "100% _x_ %_";
    QTest::newRow("chinese") << "深圳市华强北电子商行（一部）";
    QTest::newRow("control characters") << QString("tab\there\r\nline\x01\x1f end");
    QTest::newRow("only a quote") << "'";
    QTest::newRow("empty") << "";
    QTest::newRow("10000 characters") << QString(QStringLiteral("送'货\\%_")).repeated(1250);
}

void TestSqlQuote::roundTrip() {
    QFETCH(QString, text);
    TestHome home;
    QSqlDatabase db = home.open(home.addAccountSet("q") + "data.mdb");
    QSqlQuery q(db);
    // Stored into a note's remark (a blob would hide length limits; bz is the longest text).
    const QString stored = text.left(500);
    QVERIFY2(q.exec("insert into shdzb (lsh, djbh, bz) values ('1', 'No-1', " + sqlQuote(stored) + ")"),
             qPrintable(q.lastError().text()));
    QVERIFY(q.exec("select bz from shdzb where lsh = '1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), stored);
    // The whole text as a literal of its own.
    QVERIFY2(q.exec("select cast(" + sqlQuote(text) + " as blob sub_type text) from rdb$database"),
             qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), text);
}

QTEST_GUILESS_MAIN(TestSqlQuote)
#include "tst_sqlquote.moc"
