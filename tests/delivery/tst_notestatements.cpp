// The statements that store a note, run on a real account set and read back: typed text stored
// as typed (quotes, placeholders), empty rows skipped, lines numbered 1..n, missing optional
// columns, unused blocks as null, numbers read again.
#include "AccountSetFixture.h"
#include "DocumentNumbering.h"
#include "NoteStatements.h"
#include "Permissions.h"

class TestNoteStatements : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newNote_data();
    void newNote();
    void changedNoteReplacesItsLines();
    void unreadableNumberStoresNothing();

private:
    NoteHeader header() const;
    std::unique_ptr<AccountSetFixture> m_f;
};

void TestNoteStatements::init() {
    m_f = std::make_unique<AccountSetFixture>();
    m_f->exec("insert into wldwzl (id, dwmc) values ('W1', '甲公司')");
    m_f->exec("insert into wldwzl (id, dwmc) values ('W2', '顺风物流')");
}

void TestNoteStatements::cleanup() {
    QCOMPARE(m_f->dialogs->unexpectedCalls(), 0);
    m_f.reset();
}

NoteHeader TestNoteStatements::header() const {
    NoteHeader h;
    h.number = "No-2011110001";
    h.businessDate = QDate(2011, 11, 7);
    h.handler = "默认员工";
    h.customer = "甲公司";
    h.noteAmount = "37.05";
    h.discount = "0.05";
    h.received = "10";
    return h;
}

void TestNoteStatements::newNote_data() {
    QTest::addColumn<QString>("fields");       // the grid's line fields
    QTest::addColumn<QStringList>("gridRows"); // cells joined by '¦'
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("blocks");    // "" or any of "partner", "logistics"
    QTest::addColumn<QString>("header");    // bz¦dfdz¦dflxr¦cydw¦cyr¦yf¦djje¦yhje¦yjje as stored
    QTest::addColumn<QStringList>("lines"); // xh¦spmc¦xhgg¦dw¦dj¦sl¦je¦bz as stored

    const QString all = "spmc,xhgg,dw,dj,sl,je,bz";
    // The blocks out of use store no texts; the freight stays a number all the same.
    const QString unused = "¦<null>¦<null>¦<null>¦<null>¦12.5¦37.05¦0.05¦10";
    QTest::newRow("quotes as typed") << all << QStringList{"6' 钢管¦O'Brien¦根¦12.35¦3¦37.05¦他说''好''"}
                                     << "O'Brien's \"best\""
                                     << ""
                                     << "O'Brien's \"best\"" + unused
                                     << QStringList{"1¦6' 钢管¦O'Brien¦根¦12.35¦3¦37.05¦他说''好''"};
    QTest::newRow("placeholders in typed text")
        << all << QStringList{"||L|S|H||¦||D|J|B|H||¦|a|||¦1¦1¦1¦'||L|S|H||'"} << "||L|S|H|| ||D|J|B|H||"
        << ""
        << "||L|S|H|| ||D|J|B|H||" + unused << QStringList{"1¦||L|S|H||¦||D|J|B|H||¦|a|||¦1¦1¦1¦'||L|S|H||'"};
    QTest::newRow("empty rows skipped, lines numbered without gaps")
        << all << QStringList{"¦¦¦¦¦¦", "螺丝¦M3¦盒¦1.5¦10¦15¦", "", "  ¦x¦y¦1¦1¦1¦z", "螺母¦M3¦盒¦2¦5¦10¦"}
        << ""
        << "" << unused << QStringList{"1¦螺丝¦M3¦盒¦1.5¦10¦15¦", "2¦螺母¦M3¦盒¦2¦5¦10¦"};
    QTest::newRow("model and unit not filled in")
        << "spmc,dj,sl,je,bz" << QStringList{"螺丝¦1.5¦10¦15¦"} << ""
        << "" << unused << QStringList{"1¦螺丝¦¦<null>¦1.5¦10¦15¦"};
    QTest::newRow("blocks in use") << all << QStringList{"螺丝¦M3¦盒¦1.5¦10¦15¦"} << ""
                                   << "partner,logistics"
                                   << "¦北京路1号¦张三¦顺风物流¦李四¦12.5¦37.05¦0.05¦10"
                                   << QStringList{"1¦螺丝¦M3¦盒¦1.5¦10¦15¦"};
    QTest::newRow("numbers read again") << all << QStringList{"螺丝¦M3¦盒¦１２.３４６¦ 3 ¦37.049¦"} << ""
                                        << "" << unused << QStringList{"1¦螺丝¦M3¦盒¦12.35¦3¦37.05¦"};
}

void TestNoteStatements::newNote() {
    QFETCH(QString, fields);
    QFETCH(QStringList, gridRows);
    QFETCH(QString, remarks);
    QFETCH(QString, blocks);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);

    NoteHeader h = this->header();
    h.remarks = remarks;
    // Typed into blocks that are not in use: never stored.
    h.deliveryAddress = "北京路1号";
    h.consignee = "张三";
    h.carrier = "顺风物流";
    h.carrierContact = "李四";
    h.freight = "12.5";
    h.partnerDetails = blocks.contains("partner");
    h.logistics = blocks.contains("logistics");
    NoteLines grid(fields.split(u','));
    for (const QString &row : gridRows)
        grid.appendRow(row.split(u'¦'));

    QString error;
    const std::optional<QStringList> sqls = NoteStatements::build(h, grid, QString(), "默认员工", error);
    QVERIFY2(sqls, qPrintable(error));
    // The placeholders stand in the key slots only: lsh of the header and of every line, djbh.
    const QString all = sqls->join(u'\n');
    QCOMPARE(all.count(sqlQuote(SerialKeyPlaceholder)), lines.size() + 1);
    QCOMPARE(all.count(SerialKeyPlaceholder), lines.size() + 1);
    QCOMPARE(all.count(NumberPlaceholder), 1);

    Command cmd;
    QString serialKey;
    QVERIFY2(m_f->dm->saveNewDocument(VariantArray::fromStrings(*sqls), {}, serialKey, error, "Shdzbst", cmd,
                                      Permissions::DeliveryNoteAdd),
             qPrintable(error));
    const QString where = " where lsh = " + sqlQuote(serialKey);
    QCOMPARE(m_f->value("select djbh from shdzb" + where).toString(), QString("No-2011110001"));
    QCOMPARE(m_f->texts("select bz, dfdz, dflxr, cydw, cyr, yf, djje, yhje, yjje from shdzb" + where),
             QStringList{header});
    QCOMPARE(m_f->texts("select wldwxx, wlxx, jsr, wldw, ywrq, lry from shdzb" + where),
             QStringList{QString("%1¦%2¦默认员工¦甲公司¦2011-11-07¦默认员工")
                             .arg(int(h.partnerDetails))
                             .arg(int(h.logistics))});
    QCOMPARE(m_f->texts("select xh, spmc, xhgg, dw, dj, sl, je, bz from shdcb" + where + " order by xh"),
             lines);
}

void TestNoteStatements::changedNoteReplacesItsLines() {
    NoteLines grid(QStringList{"spmc", "xhgg", "dw", "dj", "sl", "je", "bz"});
    grid.appendRow({"螺丝", "M3", "盒", "1.5", "10", "15", ""});
    grid.appendRow({"螺母", "M3", "盒", "2", "5", "10", ""});
    grid.appendRow({"垫片", "M3", "盒", "1", "1", "1", ""});
    QString error, serialKey;
    Command cmd;
    QVERIFY(m_f->dm->saveNewDocument(
        VariantArray::fromStrings(*NoteStatements::build(header(), grid, QString(), "默认员工", error)), {},
        serialKey, error, "Shdzbst", cmd, Permissions::DeliveryNoteAdd));
    // Settled meanwhile (batch settlement).
    m_f->exec("update shdzb set yjje = 37 where lsh = " + sqlQuote(serialKey));

    NoteHeader changed = header();
    changed.remarks = "改过";
    changed.receivedChanged = false; // 本单已收 untouched: still shows the 10 loaded before
    NoteLines edited(grid.fields());
    edited.appendRow({"螺母", "M3", "盒", "2", "5", "10", ""});
    edited.appendRow({"", "", "", "", "", "", ""});
    edited.appendRow({"垫片", "M3", "盒", "1", "1", "1", ""});
    const std::optional<QStringList> sqls =
        NoteStatements::build(changed, edited, serialKey, "默认员工", error);
    QVERIFY(sqls);
    QVERIFY(!sqls->join(u'\n').contains(SerialKeyPlaceholder));
    QVERIFY(m_f->dm->saveDocument(VariantArray::fromStrings(*sqls), {}, error, serialKey, "Shdzbst", cmd,
                                  Permissions::DeliveryNoteChange));
    const QString where = " where lsh = " + sqlQuote(serialKey);
    QCOMPARE(m_f->texts("select bz, yjje, djbh from shdzb" + where), QStringList{"改过¦37¦No-2011110001"});
    QCOMPARE(m_f->texts("select xh, spmc from shdcb" + where + " order by xh"),
             (QStringList{"1¦螺母", "2¦垫片"}));

    // Changed by the operator: written.
    changed.received = "20";
    changed.receivedChanged = true;
    QVERIFY(m_f->dm->saveDocument(
        VariantArray::fromStrings(*NoteStatements::build(changed, edited, serialKey, "默认员工", error)), {},
        error, serialKey, "Shdzbst", cmd, Permissions::DeliveryNoteChange));
    QCOMPARE(m_f->value("select yjje from shdzb" + where).value<Money>().toPlainString(), QString("20"));
}

void TestNoteStatements::unreadableNumberStoresNothing() {
    NoteLines grid(QStringList{"spmc", "dj", "sl", "je"});
    grid.appendRow({"螺丝", "1.5", "10", "15"});
    grid.appendRow({"螺母", "12x", "1", "1"});
    QString error;
    QVERIFY(!NoteStatements::build(header(), grid, QString(), "默认员工", error));
    QCOMPARE(error, QString("设置sql语句失败！第2行单价“12x”不是数字"));
}

QTEST_GUILESS_MAIN(TestNoteStatements)
#include "tst_notestatements.moc"
