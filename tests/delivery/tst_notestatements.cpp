// The statements that store a note, run on a real account set and read back: typed text stored
// as typed (quotes, placeholders), empty rows skipped, lines numbered 1..n, missing optional
// columns, unused blocks as null, numbers at the places of their columns.
#include "AccountSetFixture.h"
#include "DefaultColumnSets.h"
#include "DocumentNumbering.h"
#include "NoteLineModel.h"
#include "NoteStatements.h"
#include "Permissions.h"
#include "TypedNumber.h"

namespace {

// The grid's line fields and its rows of cell texts (joined by '¦') as typed lines: texts
// trimmed, numbers read as typed, at the four places a number holds.
DeliveryNote noteOf(const NoteHeader &header, const QString &fields, const QStringList &rows) {
    // The field list fixes which cell feeds which field: cell i goes to lineFields[i], so with
    // "bz,spmc,dj,sl,je" the first cell is read as the remarks. The lines start empty and get one
    // entry per row.
    DeliveryNote note{header, fields.split(u','), {}};
    for (const QString &row : rows) {
        // A row with fewer cells than fields still works, because cells.value(i) gives an empty
        // string past the end; the row "" therefore reads as one line with every field empty.
        const QStringList cells = row.split(u'¦');
        NoteLine line;
        for (int i = 0; i < note.lineFields.size(); ++i) {
            const QString &field = note.lineFields[i];
            // Number cells go through readTypedNumber at Money::Scale, and .value() is taken
            // unchecked, so every number cell in the data must read, empty ones included. The rows
            // "¦¦¦¦¦¦" depend on that.
            if (DeliveryNote::isNumberField(field))
                line.setNumber(field, readTypedNumber(cells.value(i), Money::Scale).value());
            else
                line.setText(field, cells.value(i).trimmed());
        }
        // Every row becomes a line here, empty and blank-named ones too. Any skipping of empty
        // rows happens inside NoteStatements::build, as newNote checks.
        note.lines << line;
    }
    return note;
}

// Parses a fixed literal that is known to read; .value() is taken without a check.
Money money(const char *text) {
    return Money::parse(QLatin1String(text)).value();
}

} // namespace

// Each test function runs against its own account set, built by init and dropped by cleanup. The
// statements are either compared with golden texts or stored and read back with SQL.
class TestNoteStatements : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statementTexts_data();
    void statementTexts();
    void newNote_data();
    void newNote();
    void changedNoteReplacesItsLines();
    void unreadableNumberStoresNothing();

private:
    NoteHeader header() const;
    std::unique_ptr<AccountSetFixture> m_f;
};

// Qt runs init before every test function, so no test sees rows stored by another. W1 and W2 are
// the partners that the header's customer and carrier name.
void TestNoteStatements::init() {
    m_f = std::make_unique<AccountSetFixture>();
    m_f->exec("insert into wldwzl (id, dwmc) values ('W1', '甲公司')");
    m_f->exec("insert into wldwzl (id, dwmc) values ('W2', '顺风物流')");
}

// Checks that no dialog was raised that the fixture did not expect, before the fixture is dropped.
void TestNoteStatements::cleanup() {
    QCOMPARE(m_f->dialogs->unexpectedCalls(), 0);
    m_f.reset();
}

// The header shared by the tests. Its three amounts come back in the stored header as djje, yhje
// and yjje, in that order: 37.05, 0.05 and 10 at the end of the `unused` string below.
NoteHeader TestNoteStatements::header() const {
    NoteHeader h;
    h.number = "No-2011110001";
    h.businessDate = QDate(2011, 11, 7);
    h.handler = "默认员工";
    h.customer = "甲公司";
    h.noteAmount = money("37.05");
    h.discount = money("0.05");
    h.received = money("10");
    return h;
}

void TestNoteStatements::statementTexts_data() {
    // The texts of the statements, word for word, against those kept in the fixture file
    // (blocks "== name", one statement a line).
    QTest::addColumn<QString>("serialKey"); // empty: a new note
    QTest::addColumn<QString>("blocks");    // any of "partner", "logistics"
    // When false, the stored received amount is left as it is. changedNoteReplacesItsLines shows
    // this: the yjje set behind the note's back survives.
    QTest::addColumn<bool>("receivedChanged");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("gridRows");
    const QString all = "spmc,xhgg,dw,dj,sl,je,bz";
    // One row covers several cases: quotes, an all-empty row, a row whose product name is only
    // blanks, a remark holding a '|' run, extra decimal places and a negative price.
    QTest::newRow("new, blocks out of use")
        << ""
        << "" << true << all
        << QStringList{"6' 钢管¦O'Brien¦根¦12.35¦3¦37.05¦他说''好''", "¦¦¦¦¦¦", "  ¦x¦y¦1¦1¦1¦z",
                       "螺丝¦M3¦盒¦12.346¦3¦37.049¦||L|S|H||", "螺母¦ M3 ¦盒¦-0.5¦0.0001¦0¦a||b"};
    // A subset of the fields in another order. The cells follow that order, so the first cell of
    // each row is bz.
    QTest::newRow("new, blocks in use, columns not filled and moved")
        << ""
        << "partner,logistics" << true << "bz,spmc,dj,sl,je"
        << QStringList{"备¦螺丝¦1.5¦10¦15", "¦¦¦¦", "¦螺母¦2¦5¦10"};
    // Both changed rows reuse one serial key. They differ in the blocks in use and in whether 本单已收
    // was typed.
    QTest::newRow("changed, 本单已收 untouched")
        << "20111107093623123"
        << "partner" << false << all << QStringList{"螺母¦M3¦盒¦2¦5¦10¦", "¦¦¦¦¦¦", "垫片¦M3¦盒¦1¦1¦1¦"};
    QTest::newRow("changed, 本单已收 typed")
        << "20111107093623123"
        << "logistics" << true << all << QStringList{"螺母¦M3¦盒¦2¦5¦10¦"};
}

void TestNoteStatements::statementTexts() {
    QFETCH(QString, serialKey);
    QFETCH(QString, blocks);
    QFETCH(bool, receivedChanged);
    QFETCH(QString, fields);
    QFETCH(QStringList, gridRows);
    QFile file(QStringLiteral(DELIVERY_FIXTURES "/note_statements.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString golden = QString::fromUtf8(file.readAll());
    // The data tag names the golden block. It starts at a line "== tag" and runs up to the next
    // "\n== ", or to the end of the file if there is none.
    const QString start = QStringLiteral("== ") + QTest::currentDataTag() + u'\n';
    const qsizetype from = golden.indexOf(start);
    QVERIFY(from >= 0);
    const qsizetype to = golden.indexOf(QLatin1String("\n== "), from + 1);
    // The length includes the block's last newline. For "== a\nx\ny\n== b", from is 0, start has 5
    // characters and to is 8, so mid(5, 4) gives "x\ny\n", which splits to {x, y}. The empty parts
    // are dropped.
    const QStringList expected = golden.mid(from + start.size(), to < 0 ? -1 : to - from - start.size() + 1)
                                     .split(u'\n', Qt::SkipEmptyParts);

    // Every optional text is filled in, so only the partnerDetails and logistics flags decide
    // which texts reach the statements.
    NoteHeader h = header();
    h.customer = "O'Brien 甲公司";
    h.orderNumber = "DD-1";
    h.deliveryAddress = "北京路1号";
    h.consignee = "张三";
    h.consigneePhone = "138";
    h.carrier = "顺风物流";
    h.carrierContact = "李四";
    h.carrierPhone = "139";
    h.waybill = "YD-9";
    h.invoiceNumber = "FP-1";
    h.remarks = "加急 ||L|S|H|| ||D|J|B|H||";
    h.freight = money("12.5");
    h.partnerDetails = blocks.contains("partner");
    h.logistics = blocks.contains("logistics");
    h.receivedChanged = receivedChanged;
    // An empty serialKey builds the statements for a new note; a given key builds them for a
    // change to that note.
    QCOMPARE(NoteStatements::build(noteOf(h, fields, gridRows), serialKey, "默认员工"), expected);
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
    // Doubled quotes typed by the operator are stored doubled, exactly as typed.
    QTest::newRow("quotes as typed") << all << QStringList{"6' 钢管¦O'Brien¦根¦12.35¦3¦37.05¦他说''好''"}
                                     << "O'Brien's \"best\""
                                     << ""
                                     << "O'Brien's \"best\"" + unused
                                     << QStringList{"1¦6' 钢管¦O'Brien¦根¦12.35¦3¦37.05¦他说''好''"};
    // Texts made of '|' runs are stored unchanged, and the placeholder counts in newNote must
    // still hold for this row.
    QTest::newRow("placeholders in typed text")
        << all << QStringList{"||L|S|H||¦||D|J|B|H||¦|a|||¦1¦1¦1¦'||L|S|H||'"} << "||L|S|H|| ||D|J|B|H||"
        << ""
        << "||L|S|H|| ||D|J|B|H||" + unused << QStringList{"1¦||L|S|H||¦||D|J|B|H||¦|a|||¦1¦1¦1¦'||L|S|H||'"};
    // The all-empty row, the row "" and the row with a blank product name are all left out. The
    // two lines that remain are numbered 1 and 2.
    QTest::newRow("empty rows skipped, lines numbered without gaps")
        << all << QStringList{"¦¦¦¦¦¦", "螺丝¦M3¦盒¦1.5¦10¦15¦", "", "  ¦x¦y¦1¦1¦1¦z", "螺母¦M3¦盒¦2¦5¦10¦"}
        << ""
        << "" << unused << QStringList{"1¦螺丝¦M3¦盒¦1.5¦10¦15¦", "2¦螺母¦M3¦盒¦2¦5¦10¦"};
    // With no xhgg or dw field, xhgg is stored as an empty text while dw is stored as <null>.
    QTest::newRow("model and unit not filled in")
        << "spmc,dj,sl,je,bz" << QStringList{"螺丝¦1.5¦10¦15¦"} << ""
        << "" << unused << QStringList{"1¦螺丝¦¦<null>¦1.5¦10¦15¦"};
    QTest::newRow("blocks in use") << all << QStringList{"螺丝¦M3¦盒¦1.5¦10¦15¦"} << ""
                                   << "partner,logistics"
                                   << "¦北京路1号¦张三¦顺风物流¦李四¦12.5¦37.05¦0.05¦10"
                                   << QStringList{"1¦螺丝¦M3¦盒¦1.5¦10¦15¦"};
    // Full-width digits and blanks around a number still read. The stored values fall to the
    // column's places: 12.346 becomes 12.35 and 37.049 becomes 37.05.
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

    // this-> is needed because the fetched QString `header` hides the member function.
    NoteHeader h = this->header();
    h.remarks = remarks;
    // Typed into blocks that are not in use: never stored.
    h.deliveryAddress = "北京路1号";
    h.consignee = "张三";
    h.carrier = "顺风物流";
    h.carrierContact = "李四";
    h.freight = money("12.5");
    h.partnerDetails = blocks.contains("partner");
    h.logistics = blocks.contains("logistics");
    const QStringList sqls = NoteStatements::build(noteOf(h, fields, gridRows), QString(), "默认员工");
    // The placeholders stand in the key slots only: lsh of the header and of every line, djbh.
    const QString all = sqls.join(u'\n');
    // The quoted count equals the plain count, so every key placeholder stands quoted. There is
    // one for the header plus one for each stored line, and the number placeholder appears once.
    QCOMPARE(all.count(sqlQuote(SerialKeyPlaceholder)), lines.size() + 1);
    QCOMPARE(all.count(SerialKeyPlaceholder), lines.size() + 1);
    QCOMPARE(all.count(NumberPlaceholder), 1);

    Command cmd;
    QString serialKey, error;
    // saveNewDocument fills in the placeholders and hands back the serial key it used, which the
    // selects below filter on.
    QVERIFY2(m_f->dm->saveNewDocument(VariantArray::fromStrings(sqls), {}, serialKey, error, "Shdzbst", cmd,
                                      Permissions::DeliveryNoteAdd),
             qPrintable(error));
    const QString where = " where lsh = " + sqlQuote(serialKey);
    QCOMPARE(m_f->value("select djbh from shdzb" + where).toString(), QString("No-2011110001"));
    QCOMPARE(m_f->texts("select bz, dfdz, dflxr, cydw, cyr, yf, djje, yhje, yjje from shdzb" + where),
             QStringList{header});
    // The two block flags are stored as 0 or 1. jsr holds the handler and lry the operator name
    // passed to build.
    QCOMPARE(m_f->texts("select wldwxx, wlxx, jsr, wldw, ywrq, lry from shdzb" + where),
             QStringList{QString("%1¦%2¦默认员工¦甲公司¦2011-11-07¦默认员工")
                             .arg(int(h.partnerDetails))
                             .arg(int(h.logistics))});
    // Ordered by xh, so the expected lines must be numbered 1..n in their stored order.
    QCOMPARE(m_f->texts("select xh, spmc, xhgg, dw, dj, sl, je, bz from shdcb" + where + " order by xh"),
             lines);
}

void TestNoteStatements::changedNoteReplacesItsLines() {
    const QString fields = "spmc,xhgg,dw,dj,sl,je,bz";
    const DeliveryNote stored =
        noteOf(header(), fields, {"螺丝¦M3¦盒¦1.5¦10¦15¦", "螺母¦M3¦盒¦2¦5¦10¦", "垫片¦M3¦盒¦1¦1¦1¦"});
    QString error, serialKey;
    Command cmd;
    // The note is first stored as new, so the change below has real lines to replace.
    QVERIFY(m_f->dm->saveNewDocument(
        VariantArray::fromStrings(NoteStatements::build(stored, QString(), "默认员工")), {}, serialKey, error,
        "Shdzbst", cmd, Permissions::DeliveryNoteAdd));
    // Settled meanwhile (batch settlement).
    m_f->exec("update shdzb set yjje = 37 where lsh = " + sqlQuote(serialKey));

    NoteHeader changed = header();
    changed.remarks = "改过";
    changed.receivedChanged = false; // 本单已收 untouched: still shows the 10 loaded before
    DeliveryNote edited = noteOf(changed, fields, {"螺母¦M3¦盒¦2¦5¦10¦", "¦¦¦¦¦¦", "垫片¦M3¦盒¦1¦1¦1¦"});
    // With a known serial key the statements hold no key placeholder.
    const QStringList sqls = NoteStatements::build(edited, serialKey, "默认员工");
    QVERIFY(!sqls.join(u'\n').contains(SerialKeyPlaceholder));
    QVERIFY(m_f->dm->saveDocument(VariantArray::fromStrings(sqls), {}, error, serialKey, "Shdzbst", cmd,
                                  Permissions::DeliveryNoteChange));
    const QString where = " where lsh = " + sqlQuote(serialKey);
    // The remarks change while yjje keeps its 37 because receivedChanged is false; the number
    // stays as stored.
    QCOMPARE(m_f->texts("select bz, yjje, djbh from shdzb" + where), QStringList{"改过¦37¦No-2011110001"});
    // The three stored lines are replaced by the two non-empty ones, renumbered without a gap.
    QCOMPARE(m_f->texts("select xh, spmc from shdcb" + where + " order by xh"),
             (QStringList{"1¦螺母", "2¦垫片"}));

    // Changed by the operator: written.
    edited.header.received = money("20");
    edited.header.receivedChanged = true;
    QVERIFY(
        m_f->dm->saveDocument(VariantArray::fromStrings(NoteStatements::build(edited, serialKey, "默认员工")),
                              {}, error, serialKey, "Shdzbst", cmd, Permissions::DeliveryNoteChange));
    // Once receivedChanged is true, the typed 20 replaces the 37.
    QCOMPARE(m_f->value("select yjje from shdzb" + where).value<Money>().toPlainString(), QString("20"));
}

void TestNoteStatements::unreadableNumberStoresNothing() {
    // Typed into the grid, a price that does not read stays in its cell, marked, and no note can
    // be had from the grid to store.
    NoteLineModel grid;
    ColumnSet columns;
    defaultNoteLineColumns(columns);
    grid.setColumns(columns);
    grid.setRowCount(2);
    const QList<QStringList> rows{{"螺丝", "1.5", "10"}, {"螺母", "12x", "1"}};
    for (int r = 0; r < rows.size(); ++r)
        for (const auto &[field, text] :
             {std::pair{"spmc", rows[r][0]}, {"dj", rows[r][1]}, {"sl", rows[r][2]}})
            grid.setData(grid.index(r, grid.columnOf(field)), text);
    // The refused cell is still named while the row stands, and it keeps the text as typed.
    QCOMPARE(grid.firstRefused(), grid.index(1, grid.columnOf("dj")));
    QCOMPARE(grid.firstRefused().data().toString(), QString("12x"));
    QVERIFY(!grid.lines());
}

QTEST_GUILESS_MAIN(TestNoteStatements)
#include "tst_notestatements.moc"
