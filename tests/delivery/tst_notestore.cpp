// Saving a note with its checks on a real account set: the messages in their order, the master
// records added on the way (and none left behind by a refused save), the classification of the
// database's refusals, the commands published, change and audit.
#include "AccountSetFixture.h"
#include "CommandQueue.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "NoteStore.h"
#include "SaveErrors.h"
#include "StringUtils.h"
#include "TypedNumber.h"

namespace {

// One message covers both an unknown customer and an unknown carrier.
const QString PartnerMissing = "往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！";
const QString AddHandler = "经手人在员工资料中并不存在，需要加入吗？";

// Reads as the entry window reads typed numbers; "1,000" in saveChecks reads as 1000.
Money money(const QString &text) {
    return readTypedNumber(text, Money::Scale).value();
}

// The note with `header` and grid rows of spmc¦xhgg¦dw¦dj¦sl¦je as typed.
DeliveryNote noteOf(const NoteHeader &header, const QStringList &rows) {
    // The line fields are fixed at six with no bz, so every line's remarks stay empty.
    DeliveryNote note{header, {"spmc", "xhgg", "dw", "dj", "sl", "je"}, {}};
    for (const QString &row : rows) {
        const QStringList c = row.split(u'¦');
        note.lines << NoteLine{c.value(0),        c.value(1),        c.value(2), money(c.value(3)),
                               money(c.value(4)), money(c.value(5)), QString()};
    }
    return note;
}

// The question of a save, asked through the dialog service as the entry window asks it.
bool ask(const QString &question) {
    // The fixture's dialog service answers each question from its queue, in the order the answers
    // were queued.
    return askYesNo(question);
}

} // namespace

class TestNoteStore : public QObject {
    Q_OBJECT
private slots:
    // With the default operator in ygzl, one customer, one logistics partner and one product, the
    // base note is fully known. This gives the starting counts "1 2 1 0".
    void init();
    void cleanup();

    void saveErrorMessages_data();
    void saveErrorMessages();
    void saveChecks_data();
    void saveChecks();
    void commandsOfASave();
    void addRefusedWithoutPermission();
    void changeAndAudit();
    void numberTakenMeanwhile();

private:
    NoteHeader header() const;
    QString masterCounts();
    std::unique_ptr<AccountSetFixture> m_f;
};

void TestNoteStore::init() {
    m_f = std::make_unique<AccountSetFixture>();
    m_f->exec("insert into wldwzl (id, dwmc, iskh) values ('W1', '甲公司', 1)");
    m_f->exec("insert into wldwzl (id, dwmc, iswlgs) values ('W2', '顺风物流', 1)");
    m_f->exec("insert into spzl (id, spmc, xhgg, dw, dj) values ('P1', '螺丝', 'M3', '盒', 1.5)");
}

// Every queued answer must have been used, so a row cannot pass if a question was never asked.
void TestNoteStore::cleanup() {
    QCOMPARE(m_f->dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_f->dialogs->pendingAnswers(), 0);
    m_f.reset();
}

// The amount 15 is the default line's 1.5 × 10. Logistics stays off unless a row sets a carrier.
NoteHeader TestNoteStore::header() const {
    NoteHeader h;
    h.number = "No-2011110001";
    h.businessDate = QDate(2011, 11, 7);
    h.handler = "默认员工";
    h.customer = "甲公司";
    h.noteAmount = money("15");
    return h;
}

// Employees, partners, products and notes in the account set.
QString TestNoteStore::masterCounts() {
    return QString("%1 %2 %3 %4")
        .arg(m_f->value("select count(*) from ygzl").toInt())
        .arg(m_f->value("select count(*) from wldwzl").toInt())
        .arg(m_f->value("select count(*) from spzl").toInt())
        .arg(m_f->value("select count(*) from shdzb").toInt());
}

// A foreign key on the employee table maps to the handler message, one on the partner table
// (customer or carrier) to PartnerMissing, and a unique key on the number to the duplicate
// message. Anything else is prefixed with 保存到数据库失败！, and the "other foreign key" row shows that
// text lowercased.
void TestNoteStore::saveErrorMessages_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    // The refusals as the account set's triggers and constraints word them.
    QTest::newRow("unknown handler") << "exception 2\nE_FK_YGZL\nviolation of FOREIGN KEY constraint "
                                        "\"FK_SHDZB_YGZL\": no such employee in YGZL"
                                     << "经手人不存在！";
    QTest::newRow("unknown customer") << "exception 1\nE_FK_WLDW\nviolation of FOREIGN KEY constraint "
                                         "\"FK_SHDZB_WLDW\": no such partner in WLDWZL"
                                      << PartnerMissing;
    QTest::newRow("unknown carrier")
        << "violation of FOREIGN KEY constraint \"FK_SHDZB_CYDW_WLDW\": no such carrier" << PartnerMissing;
    // This text has no constraint name, only "foreign key" and the table in mixed case, and it
    // still maps to the handler message.
    QTest::newRow("letter case does not matter") << "Violation Of Foreign Key constraint on Ygzl"
                                                 << "经手人不存在！";
    QTest::newRow("duplicate number")
        << "violation of PRIMARY or UNIQUE KEY constraint \"UNQ_SHDZB_DJBH\" on table \"SHDZB\""
        << "单据编号重复！";
    QTest::newRow("other foreign key")
        << "violation of FOREIGN KEY constraint \"FK_SPZL_LBBH\" on table \"SPZL\""
        << "保存到数据库失败！violation of foreign key constraint \"fk_spzl_lbbh\" on "
           "table \"spzl\"";
    QTest::newRow("state refusal") << "此单据已审核，如需修改请先反审本单！"
                                   << "保存到数据库失败！此单据已审核，如需修改请先反审本单！";
}

void TestNoteStore::saveErrorMessages() {
    QFETCH(QString, error);
    QFETCH(QString, message);
    QCOMPARE(saveErrorMessage(error), message);
}

void TestNoteStore::saveChecks_data() {
    QTest::addColumn<QString>("change");   // what differs from a note that saves
    QTest::addColumn<QString>("autoAdds"); // switches on: any of "employees", "partners", "products"
    // Each character queues one answer; "y" answers 是.
    QTest::addColumn<QString>("answers");  // answers to questions, in order: "y" / "n"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("counts"); // employees, partners, products, notes afterwards

    const QString all = "employees,partners,products";
    const QStringList saved{"保存成功！"};
    // The counts afterwards are one more note and nothing else.
    QTest::newRow("all known") << "" << all << "" << saved << "1 2 1 1";
    QTest::newRow("new handler added on 是")
        << "handler=王五" << all << "y" << QStringList{AddHandler, "保存成功！"} << "2 2 1 1";
    // Answering 否 leaves the handler unknown, so the database's refusal is reported and nothing is
    // stored.
    QTest::newRow("new handler not added on 否")
        << "handler=王五" << all << "n" << QStringList{AddHandler, "经手人不存在！"} << "1 2 1 0";
    // With the employee switch off, no question is asked at all.
    QTest::newRow("without 自动记住新员工 no question") << "handler=王五"
                                                        << "partners,products"
                                                        << "" << QStringList{"经手人不存在！"} << "1 2 1 0";
    // The two 新品¦A lines add one product and 新品¦B adds another, so spzl goes from 1 to 3. The
    // customer and carrier add two partners.
    QTest::newRow("new customer, carrier and products added")
        << "customer=乙公司;carrier=新物流;lines=新品¦A¦个¦1¦1¦1,新品¦A¦个¦2¦2¦4,新品¦B¦个¦1¦1¦1" << all << ""
        << saved << "1 4 3 1";
    // A name used as both customer and carrier is added once, so wldwzl grows by one.
    QTest::newRow("one new partner as customer and carrier")
        << "customer=丙公司;carrier=丙公司" << all << "" << saved << "1 3 1 1";
    // The handler is accepted, but the unknown customer is refused. The counts show that the
    // employee and product added on the way were not kept.
    QTest::newRow("a refused save leaves no new records")
        << "handler=王五;customer=乙公司;lines=新品¦A¦个¦1¦1¦1"
        << "employees,products"
        << "y" << QStringList{AddHandler, PartnerMissing} << "1 2 1 0";
    // Without the product switch the note still saves with its unknown product, and spzl stays at
    // 1.
    QTest::newRow("without 自动记住新商品 lines keep unknown products") << "lines=新品¦A¦个¦1¦1¦1"
                                                                        << "employees,partners"
                                                                        << "" << saved << "1 2 1 1";
    QTest::newRow("empty number") << "number=" << all << "" << QStringList{"单据编号不能为空！"} << "1 2 1 0";
    QTest::newRow("number of blanks")
        << "number=   " << all << "" << QStringList{"单据编号不能为空！"} << "1 2 1 0";
    QTest::newRow("empty handler") << "handler=" << all << "" << QStringList{"经手人不能为空！"} << "1 2 1 0";
    // The handler question comes before the customer check, so its answer is used up first.
    QTest::newRow("empty customer after the handler question")
        << "handler=王五;customer=" << all << "y" << QStringList{AddHandler, "客户名称不能为空！"}
        << "1 2 1 0";
    QTest::newRow("logistics without carrier")
        << "carrier=" << all << "" << QStringList{"使用物流信息为勾选状态，则承运单位一栏不能为空！"}
        << "1 2 1 0";
    // Rows are numbered as in the grid, counting the empty row 2, so the zero quantity is reported
    // in row 3.
    QTest::newRow("zero quantity in row 3") << "lines=螺丝¦M3¦盒¦1¦1¦1,¦¦¦¦¦,螺丝¦M3¦盒¦1¦0¦0" << all << ""
                                            << QStringList{"第3行商品数量不能为0!"} << "1 2 1 0";
    QTest::newRow("grouping commas read") << "received=1,000" << all << "" << saved << "1 2 1 1";
    // A row with no product name is no line, so this note has none.
    QTest::newRow("no line") << "lines=¦M3¦盒¦1¦1¦1" << all << "" << QStringList{"至少有一个商品条目！"}
                             << "1 2 1 0";
}

void TestNoteStore::saveChecks() {
    QFETCH(QString, change);
    QFETCH(QString, autoAdds);
    QFETCH(QString, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, counts);

    // The switches are process-wide settings, set again for every data row.
    SystemSettings &s = systemSettings();
    s.autoAddEmployees = autoAdds.contains("employees");
    s.autoAddPartners = autoAdds.contains("partners");
    s.autoAddProducts = autoAdds.contains("products");
    for (const QChar a : answers)
        m_f->dialogs->queueAnswer(a == u'y');

    NoteHeader h = header();
    QStringList lines{"螺丝¦M3¦盒¦1.5¦10¦15"};
    // Each item is "key=value", split at the first '='. Unknown keys are ignored, and several
    // items are joined by ';'.
    for (const QString &item : change.split(u';', Qt::SkipEmptyParts)) {
        const QString key = item.section(u'=', 0, 0), value = item.section(u'=', 1);
        if (key == u"handler")
            h.handler = value;
        else if (key == u"customer")
            h.customer = value;
        else if (key == u"number")
            h.number = value;
        else if (key == u"carrier") {
            // Naming a carrier also turns logistics on, so "carrier=" tests an empty carrier with
            // logistics checked.
            h.logistics = true;
            h.carrier = value;
        } else if (key == u"lines")
            lines = value.split(u',');
        else if (key == u"received")
            h.received = money(value);
    }
    QString serialKey;
    // 42 is passed as the sender handle that commandsOfASave finds on every command; AnyVersion is
    // passed for a new note.
    const bool stored =
        NoteStore(*m_f->dm).save(noteOf(h, lines), serialKey, 42, DataModule::AnyVersion, ask);
    QCOMPARE(m_f->dialogs->texts(), messages);
    // A save counts as stored exactly when its last message is the plain success message.
    QCOMPARE(stored, messages.last() == u"保存成功！");
    QCOMPARE(masterCounts(), counts);
    if (stored) {
        QCOMPARE(serialKey.size(), 17);
        // Every stored case lists only non-empty rows, so each row must give one stored line.
        QCOMPARE(m_f->value("select count(*) from shdcb where lsh = " + sqlQuote(serialKey)).toInt(),
                 int(lines.size()));
    }
}

void TestNoteStore::commandsOfASave() {
    NoteHeader h = header();
    h.customer = "乙公司";
    h.handler = "王五";
    // Answers 是 to the handler question, so the employee is added along with the partner and the
    // products.
    m_f->dialogs->queueAnswer(true);
    QString serialKey;
    QVERIFY(NoteStore(*m_f->dm).save(noteOf(h, {"新品¦A¦个¦1¦1¦1", "新品¦B¦个¦1¦1¦1"}), serialKey, 42,
                                     DataModule::AnyVersion, ask));

    // The note first, then each record added on its way, all on behalf of the opener.
    QStringList published;
    // Drains the queue in order, so `published` keeps the order of publication.
    while (m_f->dm->commandQueue().count()) {
        Command cmd;
        m_f->dm->commandQueue().first(cmd);
        m_f->dm->commandQueue().removeFirst();
        QCOMPARE(cmd.senderHandle, qintptr(42));
        DataTable row;
        QVERIFY(DataPacket::load(cmd.packets.at(0), row));
        QCOMPARE(row.rowCount(), 1);
        // The name shown depends on the table. The two products share a name, so their xhgg is
        // used to tell them apart.
        const QString name = cmd.param1 == "Shdzbst"  ? row.value(0, "djbh").toString()
                             : cmd.param1 == "ygzl"   ? row.value(0, "ygxm").toString()
                             : cmd.param1 == "wldwzl" ? row.value(0, "dwmc").toString()
                                                      : row.value(0, "xhgg").toString();
        published << QString("%1 %2 %3").arg(cmd.messageId).arg(cmd.param1.toString(), name);
    }
    QCOMPARE(published, (QStringList{"1134 Shdzbst No-2011110001", "1134 ygzl 王五", "1134 wldwzl 乙公司",
                                     "1134 spzl A", "1134 spzl B"}));
    // Ids from the serial-key generator: distinct although the clock stands still.
    const QStringList ids = m_f->texts("select id from spzl where spmc = '新品' order by id");
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids[0] != ids[1]);
    QCOMPARE(ids[0].size(), 17);
}

void TestNoteStore::addRefusedWithoutPermission() {
    // The default operator without 商品添加 (21).
    QString rights = m_f->value("select qx from ygzl where id = '1'").toString();
    // Index 20 of the rights string is right 21, counting from 1.
    rights[20] = u'0';
    m_f->exec("update ygzl set qx = " + sqlQuote(rights) + " where id = '1'");
    QString serialKey;
    // The refused product add is reported, but the note still saves. The counts show that the
    // product was not added.
    QVERIFY(NoteStore(*m_f->dm).save(noteOf(header(), {"新品¦A¦个¦1¦1¦1"}), serialKey, 42,
                                     DataModule::AnyVersion, ask));
    QCOMPARE(m_f->dialogs->texts(),
             (QStringList{"添加不存在的商品资料时失败！该操作需要：商品添加 权限", "保存成功！"}));
    QCOMPARE(masterCounts(), QString("1 2 1 1"));
}

void TestNoteStore::changeAndAudit() {
    NoteStore store(*m_f->dm);
    QString serialKey;
    QVERIFY(
        store.save(noteOf(header(), {"螺丝¦M3¦盒¦1.5¦10¦15"}), serialKey, 42, DataModule::AnyVersion, ask));
    // The stored version after the first save. Passing it makes the second save expect exactly
    // that version.
    const qint64 loaded = m_f->value("select xgcs from shdzb").toLongLong();
    NoteHeader h = header();
    h.remarks = "改";
    QString key = serialKey;
    // A change keeps the note's serial key.
    QVERIFY(store.save(noteOf(h, {"螺丝¦M3¦盒¦1.5¦20¦30"}), key, 42, loaded, ask));
    QCOMPARE(key, serialKey);
    // The handler stays as stored.
    QCOMPARE(m_f->texts("select bz, jsr from shdzb"), QStringList{"改¦默认员工"});
    // The line is replaced rather than added to.
    QCOMPARE(m_f->texts("select xh, sl from shdcb"), QStringList{"1¦20"});

    // Saved again from what was read before that save: refused, the stored note stays.
    m_f->dialogs->clear();
    h.remarks = "旧窗口";
    // The version read before the change is now stale, so the save is refused with nothing
    // written.
    QVERIFY(!store.save(noteOf(h, {"螺丝¦M3¦盒¦1.5¦1¦1.5"}), key, 42, loaded, ask));
    QCOMPARE(m_f->dialogs->texts(), QStringList{"此单据已被修改，请关闭后重新打开再修改！"});
    QCOMPARE(m_f->texts("select bz from shdzb"), QStringList{"改"});
    QCOMPARE(m_f->texts("select xh, sl from shdcb"), QStringList{"1¦20"});
    m_f->dialogs->clear();
    // Empties the queue so that the first command found below is the one published by the audit.
    while (m_f->dm->commandQueue().count())
        m_f->dm->commandQueue().removeFirst();

    QString error;
    QVERIFY2(store.audit(serialKey, 42, error), qPrintable(error));
    QCOMPARE(m_f->texts("select ysh, shr from shdzb"), QStringList{"1¦默认员工"});
    Command cmd;
    QVERIFY(m_f->dm->commandQueue().first(cmd));
    QCOMPARE(cmd.messageId, 1135);
    QCOMPARE(cmd.param1.toString(), QString("Shdzbst"));
    DataTable row;
    QVERIFY(DataPacket::load(cmd.packets.at(0), row));
    QCOMPARE(row.value(0, "ysh").toInt(), 1);

    // An audited note is locked.
    QVERIFY(!store.save(noteOf(h, {"螺丝¦M3¦盒¦1.5¦20¦30"}), key, 42,
                        m_f->value("select xgcs from shdzb").toLongLong(), ask));
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存到数据库失败！此单据已审核，如需修改请先反审本单！"});

    // Without 送货单审核 (11): refused with the permission's name.
    currentOperator().permissions[10] = u'0';
    QVERIFY(!store.audit(serialKey, 42, error));
    QCOMPARE(error, QString("当前用户没有“送货单审核”权限！"));
}

void TestNoteStore::numberTakenMeanwhile() {
    // Two add windows showed No-2011110001; the other one saved first.
    m_f->exec("insert into shdzb (lsh, djbh, wldw, jsr, ywrq) values ('L0', 'No-2011110001', '甲公司', "
              "'默认员工', '2011-11-07')");
    QString serialKey;
    QVERIFY(NoteStore(*m_f->dm).save(noteOf(header(), {"螺丝¦M3¦盒¦1.5¦10¦15"}), serialKey, 42,
                                     DataModule::AnyVersion, ask));
    // The save takes the next free number and reports it in the success message.
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！单据编号为：No-2011110002"});
    QCOMPARE(m_f->value("select djbh from shdzb where lsh = " + sqlQuote(serialKey)).toString(),
             QString("No-2011110002"));
}

QTEST_GUILESS_MAIN(TestNoteStore)
#include "tst_notestore.moc"
