// Data packets, the in-memory data set and the command packet: what windows exchange must come
// back exactly as it went in, and damaged input must be refused whole.
#include "CommandQueue.h"
#include "DataPacket.h"
#include "DataSet.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "Money.h"
#include "TestHome.h"

#include <QtTest>

#include <bit>
#include <limits>

namespace {

// One row per edge: extremes of money and integers, nulls, empty and Chinese texts, CHAR
// padding, old dates.
const char AllKindsQuery[] =
    "select cast(-99999999999999.9999 as numeric(18,4)) as je, cast(9223372036854775807 as bigint) as n, "
    "cast('送货单 \"引号\" \\ 反斜杠' as varchar(50)) as t, cast('2011-11-07' as date) as d, "
    "cast('2011-11-07 23:59:59.999' as timestamp) as ts, cast('08:00:00.5' as time) as tm, "
    "cast(0.1 as double precision) as f, cast(x'00FF10' as varchar(3) character set octets) as b "
    "from rdb$database "
    "union all select 0.0001, -9223372036854775807 - 1, '', cast('1858-11-17' as date), null, null, "
    "-1e-300, x'' from rdb$database "
    "union all select null, null, null, null, null, null, null, null from rdb$database";

} // namespace

class TestDataPacket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void roundTrip_data();
    void roundTrip();
    void doublesKeepEveryBit();
    void refusedTextPackets_data();
    void refusedTextPackets();
    void refusedBinaryPackets_data();
    void refusedBinaryPackets();
    void dataSetCursorAndLocate();
    void commandPacketRoundTrip();
    void commandPacketOfWrongShape_data();
    void commandPacketOfWrongShape();
    void commandQueueOrderAndIndex();

private:
    // Built in initTestCase and deleted in cleanupTestCase, so the home and its account set serve
    // every test in this class.
    TestHome *m_home = nullptr;
    FirebirdConnection m_con;
    // Read once in initTestCase and used as the reference table by the round-trip, refusal and
    // command-packet tests; no test changes it.
    DataTable m_allKinds;
};

void TestDataPacket::initTestCase() {
    m_home = new TestHome;
    m_con.open(m_home->addAccountSet("t") + "data.mdb");
    FirebirdTransaction tr(m_con, FirebirdTransaction::Mode::ReadOnly);
    // The query runs in a read-only transaction that ends when tr leaves scope; the result table
    // is kept in m_allKinds after that.
    m_allKinds = tr.query(QString::fromUtf8(AllKindsQuery));
    QCOMPARE(m_allKinds.rowCount(), 3);
    // Column 7 is the octet varchar, which must arrive as Blob rather than Text for the
    // binary-value checks to mean anything.
    QCOMPARE(m_allKinds.fields()[7].kind, FieldKind::Blob);
}

void TestDataPacket::cleanupTestCase() {
    m_con.close();
    delete m_home;
}

// Two forms times three shapes give six rows; "none" leaves the table default-built, with no
// fields and no rows.
void TestDataPacket::roundTrip_data() {
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("what");

    for (const bool text : {false, true}) {
        const char *form = text ? "text" : "binary";
        QTest::addRow("%s: every kind", form) << text << "all";
        QTest::addRow("%s: columns without rows", form) << text << "empty";
        QTest::addRow("%s: no columns", form) << text << "none";
    }
}

void TestDataPacket::roundTrip() {
    QFETCH(bool, text);
    QFETCH(QString, what);

    DataTable original;
    if (what == "all")
        original = m_allKinds;
    else if (what == "empty")
        original = DataTable(m_allKinds.fields());

    // Starts with one row so that a load that appends instead of replacing would show up in the
    // row count.
    DataTable loaded;
    loaded.appendRow({1}); // whatever was there goes
    QString error;
    const bool ok = text ? DataPacket::fromText(DataPacket::toText(original), loaded, &error)
                         : DataPacket::fromBinary(DataPacket::toBinary(original), loaded, &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(loaded.fields(), original.fields());
    QCOMPARE(loaded.rowCount(), original.rowCount());
    for (int r = 0; r < original.rowCount(); ++r)
        for (int c = 0; c < original.fieldCount(); ++c) {
            const QVariant &a = loaded.value(r, c);
            const QVariant &b = original.value(r, c);
            // The meta types are compared as well, because QVariant equality alone can hold
            // between, say, a qint64 and a double of the same value.
            QVERIFY2(a.metaType() == b.metaType() && a == b,
                     qPrintable(QStringLiteral("row %1 column %2: %3 vs %4")
                                    .arg(r)
                                    .arg(c)
                                    .arg(a.toString(), b.toString())));
        }
    // A final whole-table comparison, so any difference outside the fields and cells checked above
    // also fails.
    QVERIFY(loaded == original);
}

// The text form must not go through a shortest-digits or rounded decimal. Comparing bit patterns
// catches what == would miss: -0.0 equals 0.0 as a double, and a denormal rounded to zero would
// also be caught.
void TestDataPacket::doublesKeepEveryBit() {
    DataTable t({{"F", FieldKind::Float, 0, 0}});
    const double values[] = {0.1 + 0.2,
                             1.0 / 3.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -0.0};
    for (double v : values)
        t.appendRow({v});
    DataTable fromText, fromBinary;
    QVERIFY(DataPacket::fromText(DataPacket::toText(t), fromText));
    QVERIFY(DataPacket::fromBinary(DataPacket::toBinary(t), fromBinary));
    for (int r = 0; r < t.rowCount(); ++r) {
        const quint64 bits = std::bit_cast<quint64>(t.value(r, 0).toDouble());
        QCOMPARE(std::bit_cast<quint64>(fromBinary.value(r, 0).toDouble()), bits);
        QCOMPARE(std::bit_cast<quint64>(fromText.value(r, 0).toDouble()), bits);
    }
}

void TestDataPacket::refusedTextPackets_data() {
    QTest::addColumn<QString>("packet");

    // A valid header with one decimal field and one date field, left open after "rows":[ so each
    // case below adds its own rows and ending.
    const QString head =
        R"({"packet":"lumora-table","version":1,"fields":[{"name":"JE","type":"decimal","size":18,"scale":4},{"name":"D","type":"date","size":0,"scale":0}],"rows":[)";
    QTest::newRow("cut off") << head + R"(["1.5","2011-11-07"])";
    QTest::newRow("not json") << QStringLiteral("<DATAPACKET/>");
    QTest::newRow("empty") << QString();
    QTest::newRow("other json") << QStringLiteral(R"({"fields":[],"rows":[]})");
    QTest::newRow("later version") << QStringLiteral(
        R"({"packet":"lumora-table","version":2,"fields":[],"rows":[]})");
    QTest::newRow("unknown type") << QStringLiteral(
        R"({"packet":"lumora-table","version":1,"fields":[{"name":"X","type":"money","size":0,"scale":0}],"rows":[]})");
    // The first row is good, so the refusal has to undo that row too: nothing of a bad packet may
    // stay in the table.
    QTest::newRow("short row, after a good one") << head + R"(["1.5","2011-11-07"],["2"]]})";
    // Decimal cells are only accepted as JSON strings such as "1.5"; the same value as a JSON
    // number is refused.
    QTest::newRow("amount as a number") << head + R"([1.5,"2011-11-07"]]})";
    QTest::newRow("amount not a number") << head + R"(["1.5.1","2011-11-07"]]})";
    QTest::newRow("impossible date") << head + R"(["1.5","2011-02-30"]]})";
    QTest::newRow("fractional integer") << QStringLiteral(
        R"({"packet":"lumora-table","version":1,"fields":[{"name":"N","type":"integer","size":0,"scale":0}],"rows":[[1.5]]})");
}

void TestDataPacket::refusedTextPackets() {
    QFETCH(QString, packet);

    // Keeps a copy to prove a refused packet leaves the target table exactly as it was, not half
    // loaded or cleared.
    const DataTable before = m_allKinds;
    DataTable table = before;
    QString error;
    QVERIFY(!DataPacket::fromText(packet, table, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(table == before);

    // The same packet through a DataSet must also fail and keep the record count the set had
    // before.
    DataSet dataSet;
    dataSet.setTable(before);
    QVERIFY(!dataSet.loadTextPacket(packet));
    QCOMPARE(dataSet.recordCount(), before.rowCount());
}

void TestDataPacket::refusedBinaryPackets_data() {
    QTest::addColumn<QByteArray>("packet");

    const QByteArray good = DataPacket::toBinary(m_allKinds);
    QTest::newRow("cut in the last row") << good.left(good.size() - 3);
    QTest::newRow("cut in the header") << good.left(10);
    QTest::newRow("bytes after the rows") << good + QByteArray(1, '\0');
    QTest::newRow("text packet") << DataPacket::toText(m_allKinds).toUtf8();
    // A one-column table with no rows; the last four bytes are then replaced with 0x7fffffff, so
    // the count promises far more rows than the bytes can hold and must be refused rather than
    // allocated or read past the end.
    QByteArray hugeRowCount = DataPacket::toBinary(DataTable({{"N", FieldKind::Integer, 0, 0}}));
    hugeRowCount.chop(4);
    hugeRowCount.append("\x7f\xff\xff\xff", 4);
    QTest::newRow("row count beyond the data") << hugeRowCount;
}

void TestDataPacket::refusedBinaryPackets() {
    QFETCH(QByteArray, packet);

    DataTable table = m_allKinds;
    QString error;
    QVERIFY(!DataPacket::fromBinary(packet, table, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(table == m_allKinds);
}

void TestDataPacket::dataSetCursorAndLocate() {
    DataSet dataSet(&m_con);
    dataSet.setCommandText(
        "select id, ygxm, kdl from ygzl union all select 'Y2', 'Abc', 0 from rdb$database");
    dataSet.open();
    QCOMPARE(dataSet.recordCount(), 2);
    // The first record comes from ygzl in the test account set; field names match regardless of
    // case, as "YGXM" and "kdl" show.
    QCOMPARE(dataSet.field("YGXM").asString(), QStringLiteral("默认员工"));
    QCOMPARE(dataSet.field("kdl").asInteger(), 1);

    // Only CaseInsensitive lets "abc" match the added row's "Abc", which is record 1.
    QVERIFY(dataSet.locate("ygxm", {"abc"}, DataSet::CaseInsensitive));
    QCOMPARE(dataSet.field("id").asString(), QStringLiteral("Y2"));
    QVERIFY(!dataSet.locate("ygxm", {"abc"}));
    QCOMPARE(dataSet.recordNumber(), 1); // a failed search leaves the cursor
    // Several fields are joined by ';' and matched against the list in order; with PartialKey the
    // first value only has to be a prefix of the name, so record 0 is found.
    QVERIFY(dataSet.locate("ygxm;kdl", {"默认", 1}, DataSet::PartialKey));
    QCOMPARE(dataSet.recordNumber(), 0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, dataSet.field("nope"));

    // A window's copy through the text packet reads the same.
    DataSet copy;
    QVERIFY(copy.loadTextPacket(dataSet.textPacket()));
    QVERIFY(copy.table() == dataSet.table());

    dataSet.close();
    dataSet.setCommandText("select djje from shdzb");
    dataSet.open();
    // shdzb has no rows in the test account set, so the cursor is at the end straight away and a
    // field read gives null rather than throwing.
    QVERIFY(dataSet.atEnd());
    QVERIFY(dataSet.field("djje").isNull());

    dataSet.setCommandText("select from nowhere");
    QVERIFY_THROWS_EXCEPTION(FirebirdError, dataSet.open());
    // A failed open must leave the set empty, not holding the previous query's two records.
    QCOMPARE(dataSet.recordCount(), 0);
}

void TestDataPacket::commandPacketRoundTrip() {
    Command cmd;
    cmd.messageId = MessageIds::RecordChanged;
    cmd.param1 = QStringLiteral("shdzbst");
    cmd.param2 = VariantArray{QStringLiteral("L1"), QStringLiteral("L2")}.toVariant();
    // Bounds 0 to 1 with only index 1 set, so element 0 stays an invalid QVariant and has to come
    // back as one.
    cmd.packets = VariantArray::withBounds(0, 1);
    cmd.packets[1] = DataPacket::toText(m_allKinds);
    cmd.senderHandle = 4711;

    const VariantArray packet = CommandQueue::toPacket(cmd);
    QCOMPARE(packet.lowBound(), 0);
    // A command packet has five elements, bounds 0 to 4.
    QCOMPARE(packet.highBound(), 4);
    QCOMPARE(CommandQueue::fromPacket(packet), cmd);

    // A packet with other bounds of the same length reads the same.
    const VariantArray shifted = VariantArray::fromList(packet.values(), 1);
    QCOMPARE(CommandQueue::fromPacket(shifted), cmd);

    // "No list" in packets stays no list.
    Command plain;
    plain.messageId = MessageIds::OwnPasswordChanged;
    QCOMPARE(CommandQueue::fromPacket(CommandQueue::toPacket(plain)), plain);
}

void TestDataPacket::commandPacketOfWrongShape_data() {
    QTest::addColumn<VariantArray>("packet");

    // Neither four nor six elements nor an empty array is read as a command: the result has
    // messageId -1 and an invalid param1.
    QTest::newRow("four elements") << VariantArray{1134, "a", "b", QVariant()};
    QTest::newRow("six elements") << VariantArray{1134, "a", "b", QVariant(), 0, 0};
    QTest::newRow("no list") << VariantArray();
}

void TestDataPacket::commandPacketOfWrongShape() {
    QFETCH(VariantArray, packet);

    const Command cmd = CommandQueue::fromPacket(packet);
    QCOMPARE(cmd.messageId, -1);
    QVERIFY(!cmd.param1.isValid());
}

void TestDataPacket::commandQueueOrderAndIndex() {
    CommandQueue list;
    // Called on an empty queue it must neither throw nor change the count.
    list.removeFirst(); // nothing to remove: no harm
    list.add(1131, "a", QVariant(), VariantArray());
    Command second;
    second.messageId = 1132;
    second.senderHandle = 7;
    list.add(second);
    QCOMPARE(list.count(), 2);
    // Index 1 is the second add, so packets keep the order they were added in.
    QCOMPARE(CommandQueue::fromPacket(list.packetAt(1)), second);
    // Both one past the end and a negative index must throw out_of_range with this exact message
    // text.
    for (const int bad : {2, -1}) {
        try {
            list.packetAt(bad);
            QFAIL("an index past the queue was accepted");
        } catch (const std::out_of_range &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Inx Is Biger than Count"));
        }
    }
    // Drops the 1131 command, so first() then fills in the one added second and returns true.
    list.removeFirst();
    Command first;
    QVERIFY(list.first(first));
    QCOMPARE(first.messageId, 1132);
}

QTEST_GUILESS_MAIN(TestDataPacket)
#include "tst_datapacket.moc"
