// The delivery-note entry form offscreen on a real account set, driven as an operator drives it:
// a whole note typed from the keyboard (Enter from field to field, hints taken with Down and
// Enter, choosers on Ctrl+Enter), saved, reopened through openEntryForm, changed, audited and
// viewed, with the stored rows read back each time.
#include "AccountSetFixture.h"
#include "BatchSettlement.h"
#include "CommandQueue.h"
#include "CommandReceiver.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DefaultColumnSets.h"
#include "DeliveryForms.h"
#include "DeliveryNoteEntry.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "IniFile.h"
#include "LineItemGrid.h"
#include "LookupHint.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "NoteListCommands.h"
#include "NumberField.h"
#include "PdfPrinterService.h"
#include "Permissions.h"
#include "TypedNumberCases.h"
#include "Typing.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// A master-data list in selection mode as the chooser contract has it: it hands over the record
// the test prepared (or nothing: cancelled).
class FakeList final : public FormBase {
public:
    static inline QHash<QString, QVariantMap> records;
    static inline QStringList opened;

    FakeList(const QString &className, QWidget *parent) : FormBase(parent), m_className(className) {
        setObjectName(QStringLiteral("FakeList"));
    }

protected:
    void formShown() override {
        FormBase::formShown();
        opened << m_className;
        QTimer::singleShot(0, this, [this] {
            const QVariantMap record = records.value(m_className);
            if (record.isEmpty()) {
                reject();
                return;
            }
            setSelectedRecord(record);
            accept();
        });
    }

private:
    QString m_className;
};

// A window that opens the entry form, as the delivery-note list does.
class Opener final : public FormBase {
public:
    Opener() { setObjectName(QStringLiteral("Opener")); }
};

template <typename T> T *find(QWidget *form, const char *name) {
    T *w = form->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The offscreen platform does not hand the activation back to the window under a closed modal
// dialog as a window manager does: give it back.
void reactivate(QWidget *window) {
    if (!window->isActiveWindow()) {
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("%s did not become active again", qPrintable(window->objectName()));
    }
}

QString focusName() {
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Keys as the display delivers them: to the window, which hands each to its own focus widget,
// also while it is not the active window. `settle`: the event loop runs after every key, as
// between keys typed at a human pace; otherwise they come in one burst. "\n" is Enter, "\t" Tab,
// "\x1b" Escape.
void keysToWindow(QWindow *window, const QString &keys, bool settle) {
    for (const QChar c : keys) {
        const Qt::Key key = c == u'\n'     ? Qt::Key_Return
                            : c == u'\t'   ? Qt::Key_Tab
                            : c == u'\x1b' ? Qt::Key_Escape
                                           : QTest::asciiToKey(c.toLatin1());
        const QString text = c == u'\n' ? QStringLiteral("\r") : QString(c);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            qt_handleKeyEvent(window, type, key, Qt::NoModifier, text);
            if (settle)
                QTest::qWait(5);
        }
    }
}

} // namespace

class TestEntryForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typeANoteFromTheKeyboard();
    void savedNoteOpensForChangeAuditAndView();
    void columnsSwitchedToNotFilled();
    void nextNoteAfterSave();
    void auditRefusedAfterSave();
    void pasteStartsAHint();
    void fieldsHoldWhatTheirColumnsHold();
    void ctrlTabLeavesTheGridInTheMainWindow();
    void refusedModes_data();
    void refusedModes();
    void enterTakesTheTextTyped_data();
    void enterTakesTheTextTyped();
    void numbersAsTyped_data();
    void numbersAsTyped();
    void unreadableNumberBeforeQuestions_data();
    void unreadableNumberBeforeQuestions();
    void changedMeanwhileRefused_data();
    void changedMeanwhileRefused();
    void oneWindowPerNote();
    void closingAsks_data();
    void closingAsks();
    void freightIsANumber();
    void gridMouse();
    void keysLandInTheCurrentCell_data();
    void keysLandInTheCurrentCell();
    void enterFlowInAWindowLeftInactive();

private:
    DeliveryNoteEntry *openForm(FormBase::DisplayMode mode, const QString &key = QString());
    // A stored note "L1" (No-1001) with one line, its logistics block in use.
    void storeNote();
    QString typeNote();
    QList<Command> takeCommands();

    std::unique_ptr<AccountSetFixture> m_f;
    std::unique_ptr<PdfPrinterService> m_printers;
    // What the data module dispatched to the windows.
    struct Dispatched final : CommandReceiver {
        void executeCommand(Command *cmd) override { commands << *cmd; }
        QList<Command> commands;
    } m_dispatched;
    QPointer<DeliveryNoteEntry> m_form;
};

void TestEntryForm::init() {
    m_dispatched.commands.clear();
    m_f = std::make_unique<AccountSetFixture>();
    QDir().mkpath(m_f->home->path() + "jobs");
    m_printers = std::make_unique<PdfPrinterService>(QStringList{"打印机甲"}, m_f->home->path() + "jobs");
    registerDeliveryForms();
    for (const QString name : {"ProductList", "PartnerList", "EmployeeList"})
        FormRegistry::add(name, [name](QWidget *parent) { return new FakeList(name, parent); });
    FakeList::records.clear();
    FakeList::opened.clear();
    m_f->exec("insert into wldwzl (id, dwmc, lxr, lxdh, lxdz, jm, iskh) values "
              "('W1', '甲公司', '张三', '13800000001', '北京路1号', 'JGS', 1)");
    m_f->exec("insert into wldwzl (id, dwmc, lxr, lxdh, lxdz, iskh) values "
              "('W2', '乙公司', '李四', '13800000002', '南京路2号', 1)");
    m_f->exec(
        "insert into spzl (id, spmc, xhgg, dw, dj, jm) values ('P1', '碳膜电阻', '10K', '个', 1.5, 'TMDZ')");
    m_f->exec("insert into spzl (id, spmc, xhgg, dw, dj) values ('P2', '电解电容', '100uF', '只', 0.8)");
    m_f->exec("insert into ygzl (id, ygxm) values ('Y1', '王五')");
    systemSettings().lookupHintsEnabled = true;
    IniFile ini(currentAccountSet().iniFile);
    ini.writeBool("ShdXxSname", "ChkWldwChecked", true);
    ini.writeBool("ShdXxSname", "chkAfterSaveAdd", false);
    ini.save();
}

void TestEntryForm::cleanup() {
    stopModalWatchers();
    delete m_form;
    for (const QString &name : FormRegistry::classNames())
        FormRegistry::remove(name);
    QCOMPARE(m_f->dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_f->dialogs->pendingAnswers(), 0);
    m_printers.reset();
    m_f.reset();
}

DeliveryNoteEntry *TestEntryForm::openForm(FormBase::DisplayMode mode, const QString &key) {
    m_form = new DeliveryNoteEntry;
    m_form->setDisplayMode(mode);
    m_form->setRecordKey(key);
    m_form->setShownModally(true);
    m_form->initialize();
    m_form->show();
    QApplication::setActiveWindow(m_form);
    (void)QTest::qWaitForWindowActive(m_form); // a refused mode closes it at once
    QTest::qWait(20);                          // the number preview or the load runs right after showing
    return m_form;
}

QList<Command> TestEntryForm::takeCommands() {
    // Those the data module dispatched meanwhile (a slow run waits long enough for its timer)
    // came first.
    QList<Command> out = m_dispatched.commands;
    m_dispatched.commands.clear();
    while (m_f->dm->commandQueue().count()) {
        Command cmd;
        m_f->dm->commandQueue().first(cmd);
        m_f->dm->commandQueue().removeFirst();
        out << cmd;
    }
    return out;
}

// Types the note of the keyboard run into the open form and saves it with Enter on "保存"; the
// serial key of the stored note.
QString TestEntryForm::typeNote() {
    DeliveryNoteEntry *form = m_form;
    LookupHint *partners = form->partnerHint();
    LookupHint *products = form->productHint();
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    const int name = grid->columnOf("商品名称"), price = grid->columnOf("单价"),
              quantity = grid->columnOf("数量"), remarks = grid->columnOf("备注");

    // The window opens on the customer with a preview number.
    if (focusName() != "EdtWangLaiDanWei" || find<QLineEdit>(form, "EdtDjbh")->text() != "No-2011110001")
        return "opened on " + focusName();
    // Back to the handler; Ctrl+Enter chooses one from the employee list.
    FakeList::records["EmployeeList"] = {{"ygxm", "王五"}, {"id", "Y1"}};
    pressKey(Qt::Key_Backtab);
    pressKey(Qt::Key_Return, Qt::ControlModifier);
    reactivate(form);
    if (find<QLineEdit>(form, "EdtJinSouRen")->text() != "王五" || focusName() != "EdtWangLaiDanWei")
        return "handler chooser, focus on " + focusName();

    // The customer from the hint: two partners match, Down picks the second row, Enter takes it.
    typeText("公司");
    if (!QTest::qWaitFor([&] { return partners->isVisible(); }) || partners->rowCount() != 2)
        return "no partner hint";
    pressKey(Qt::Key_Down);
    const QVariantMap customer = partners->currentRecord();
    if (partners->currentRow() != 1)
        return "Down did not move the hint";
    pressKey(Qt::Key_Return);
    if (partners->isVisible() || find<QLineEdit>(form, "EdtWangLaiDanWei")->text() != customer["dwmc"] ||
        find<QLineEdit>(form, "EdtDuiFangDiZhi")->text() != customer["lxdz"] || focusName() != "EdtDinDanHao")
        return "partner not taken, focus on " + focusName();

    // Order number; Enter through the delivery details, past the logistics block (off), to the
    // invoice number and the remarks.
    typeText("DD-01");
    for (int i = 0; i < 4; ++i)
        pressKey(Qt::Key_Return);
    QTest::qWait(10);
    if (focusName() != "EdtFaPiaoHaoMa")
        return "Enter flow reached " + focusName();
    typeText("FP-9");
    pressKey(Qt::Key_Return);
    QTest::qWait(10);
    typeText("加急 ||L|S|H||");
    pressKey(Qt::Key_Return);
    QTest::qWait(10);
    if (focusName() != "StrGrd1" || grid->currentColumn() != name || grid->currentRow() != 0)
        return "not in the first product cell: " + focusName();

    // Line 1: the product from its hint by short code, then the quantity.
    typeText("tmdz");
    if (!QTest::qWaitFor([&] { return products->isVisible(); }) || products->rowCount() != 1)
        return "no product hint";
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    if (grid->cellText(0, name) != "碳膜电阻" || grid->cellText(0, price) != "1.50" ||
        grid->currentColumn() != quantity)
        return "product hint not taken";
    typeText("3");
    pressKey(Qt::Key_Return);
    if (grid->cellText(0, quantity) != "3.00" || grid->cellText(0, grid->columnOf("金额")) != "4.50" ||
        grid->currentColumn() != remarks)
        return "quantity not taken";
    pressKey(Qt::Key_Return);

    // Line 2: Ctrl+Enter opens the product list; the price is kept, the quantity typed.
    FakeList::records["ProductList"] = {{"spmc", "电解电容"},
                                        {"xhgg", "100uF"},
                                        {"dw", "只"},
                                        {"dj", QVariant::fromValue(Money::fromString("0.8"))},
                                        {"bz", ""}};
    if (grid->currentRow() != 1 || grid->currentColumn() != name)
        return "not on line 2";
    pressKey(Qt::Key_Return, Qt::ControlModifier);
    reactivate(form);
    if (grid->cellText(1, name) != "电解电容" || grid->currentColumn() != price)
        return "product chooser not taken";
    pressKey(Qt::Key_Return);
    typeText("１０"); // full-width digits from the input method
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    // Line 3: Enter in the empty product cell opens the list; cancelled, nothing changes.
    FakeList::records.remove("ProductList");
    pressKey(Qt::Key_Return);
    reactivate(form);
    if (FakeList::opened != QStringList{"EmployeeList", "ProductList", "ProductList"} ||
        !grid->cellText(2, name).isEmpty())
        return "Enter on an empty product cell: " + FakeList::opened.join(',');

    // Out of the grid to the amounts, then Tab to "保存" and Enter.
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    if (focusName() != "EdtDanJuJinE" || find<QLineEdit>(form, "EdtDanJuJinE")->text() != "12.50")
        return "after the grid: " + focusName() + " " + find<QLineEdit>(form, "EdtDanJuJinE")->text() + " " +
               grid->cellText(1, quantity) + "/" + grid->cellText(1, price);
    pressKey(Qt::Key_Tab);
    // Entering an amount selects it, so typing replaces the 0 it showed.
    if (!QTest::qWaitFor([&] { return find<QLineEdit>(form, "EdtYouHuiJinE")->selectedText() == "0"; }))
        return "the discount's 0 is not selected";
    typeText("0.5");
    pressKey(Qt::Key_Tab);
    if (find<QLineEdit>(form, "EdtYouHuiJinE")->text() != "0.50" ||
        find<QLineEdit>(form, "EdtYinSouJinE")->text() != "12.00")
        return "discount: " + find<QLineEdit>(form, "EdtYouHuiJinE")->text() + " receivable " +
               find<QLineEdit>(form, "EdtYinSouJinE")->text();
    pressKey(Qt::Key_Tab);
    typeText("2");
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    if (focusName() != "btnSave")
        return "Tab reached " + focusName();
    pressKey(Qt::Key_Return);
    return form->recordKey();
}

void TestEntryForm::typeANoteFromTheKeyboard() {
    openForm(FormBase::DisplayMode::Add);
    const QString serialKey = typeNote();
    QVERIFY2(serialKey.size() == 17, qPrintable(serialKey));
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QVERIFY(!m_form->isVisible());

    const QString where = " where lsh = " + sqlQuote(serialKey);
    QCOMPARE(
        m_f->texts("select djbh, ywrq, jsr, wldw, ddh, dfdz, dflxr, dfdh, cydw, fphm, bz, djje, yhje, yjje, "
                   "wldwxx, wlxx, yx, ysh, lry from shdzb" +
                   where),
        QStringList{"No-2011110001¦2011-11-07¦王五¦乙公司¦DD-01¦南京路2号¦李四¦13800000002¦<null>¦FP-9¦"
                    "加急 ||L|S|H||¦12.5¦0.5¦2¦1¦0¦1¦0¦默认员工"});
    QCOMPARE(m_f->texts("select xh, spmc, xhgg, dw, dj, sl, je, bz from shdcb" + where + " order by xh"),
             (QStringList{"1¦碳膜电阻¦10K¦个¦1.5¦3¦4.5¦", "2¦电解电容¦100uF¦只¦0.8¦10¦8¦"}));
    // Published for the lists: the new header row, on the form's own behalf (opened from no list).
    const QList<Command> commands = takeCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].messageId, 1134);
    QCOMPARE(commands[0].param1.toString(), QString("Shdzbst"));
    QCOMPARE(commands[0].senderHandle, m_form->handle());
    DataTable row;
    QVERIFY(DataPacket::load(commands[0].packets.at(0), row));
    QCOMPARE(row.value(0, "lsh").toString(), serialKey);
    QCOMPARE(row.value(0, "bdys").value<Money>().toPlainString(), QString("12"));
}

void TestEntryForm::savedNoteOpensForChangeAuditAndView() {
    openForm(FormBase::DisplayMode::Add);
    const QString serialKey = typeNote();
    QVERIFY2(serialKey.size() == 17, qPrintable(serialKey));
    delete m_form;
    takeCommands();
    m_f->dialogs->clear();
    Opener list;
    const QString where = " where lsh = " + sqlQuote(serialKey);

    // Changed from a list: the lines come back in order.
    whenModal("FrmSonHuoDanXinXi", [&](QWidget *w) {
        auto *form = static_cast<DeliveryNoteEntry *>(w);
        QTest::qWait(20);
        auto *grid = find<LineItemGrid>(form, "StrGrd1");
        QCOMPARE(form->windowTitle(), QString("送货单信息 @ 修改"));
        QCOMPARE(find<QLineEdit>(form, "EdtWangLaiDanWei")->text(), QString("乙公司"));
        QCOMPARE(find<QLineEdit>(form, "EdtBeiZu")->text(), QString("加急 ||L|S|H||"));
        QCOMPARE(find<QLineEdit>(form, "EdtYiSouJinE")->text(), QString("2.00"));
        QCOMPARE(grid->cellText(1, grid->columnOf("商品名称")), QString("电解电容"));
        QCOMPARE(grid->cellText(1, grid->columnOf("数量")), QString("10.00"));
        grid->setFocus();
        grid->goToCell(1, grid->columnOf("数量"));
        typeText("20");
        pressKey(Qt::Key_Return);
        find<QPushButton>(form, "btnSave")->click();
    });
    QVERIFY(openEntryForm(&list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::Edit, serialKey,
                          "修改"));
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts("select djje, yjje, bz from shdzb" + where), QStringList{"20.5¦2¦加急 ||L|S|H||"});
    QCOMPARE(m_f->texts("select xh, sl, je from shdcb" + where + " order by xh"),
             (QStringList{"1¦3¦4.5", "2¦20¦16"}));
    QList<Command> commands = takeCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].messageId, 1135);
    QCOMPARE(commands[0].senderHandle, list.handle());

    // 保存/审核/打印: saved, audited (1135 twice) and printed through the template chooser.
    m_f->dialogs->clear();
    whenModal("FrmSonHuoDanXinXi", [](QWidget *form) {
        QTimer::singleShot(20, form, [form] { find<QPushButton>(form, "btnSaveAuditPrint")->click(); });
    });
    whenModal("frmDanJuMuBanXuanZe", [](QWidget *chooser) {
        QTRY_VERIFY(find<QListWidget>(chooser, "LstMb")->count() > 0);
        find<QPushButton>(chooser, "BtnPrint")->click();
    });
    openEntryForm(&list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::Edit, serialKey, "修改");
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_printers->jobs().size(), 1);
    QVERIFY(!m_printers->jobs().first().file.isEmpty());
    QCOMPARE(m_f->texts("select ysh, shr from shdzb" + where), QStringList{"1¦默认员工"});
    commands = takeCommands();
    QCOMPARE(commands.size(), 2);
    DataTable row;
    QVERIFY(DataPacket::load(commands[1].packets.at(0), row));
    QCOMPARE(row.value(0, "ysh").toInt(), 1);

    // Viewed: nothing can be changed; 打印 with the chooser cancelled keeps the window, printed
    // it closes it.
    m_f->dialogs->clear();
    bool stayed = false;
    whenModal("FrmSonHuoDanXinXi", [&stayed](QWidget *w) {
        auto *form = static_cast<DeliveryNoteEntry *>(w);
        QTest::qWait(20);
        QCOMPARE(form->windowTitle(), QString("送货单信息 @ 查看"));
        QVERIFY(!find<QPushButton>(form, "btnSave")->isVisible());
        QVERIFY(!find<QPushButton>(form, "btnSaveAudit")->isVisible());
        QVERIFY(find<QLineEdit>(form, "EdtWangLaiDanWei")->isReadOnly());
        QVERIFY(!find<LineItemGrid>(form, "StrGrd1")->isEditingEnabled());
        auto *print = find<QPushButton>(form, "btnSaveAuditPrint");
        QCOMPARE(print->text(), QString("打印"));
        whenModal("frmDanJuMuBanXuanZe",
                  [](QWidget *chooser) { find<QPushButton>(chooser, "BtnCancel")->click(); });
        print->click();
        stayed = form->isVisible();
        whenModal("frmDanJuMuBanXuanZe", [](QWidget *chooser) {
            QTRY_VERIFY(find<QListWidget>(chooser, "LstMb")->count() > 0);
            find<QPushButton>(chooser, "BtnPrint")->click();
        });
        print->click();
    });
    openEntryForm(&list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::View, serialKey, "查看");
    QVERIFY(stayed);
    QCOMPARE(m_printers->jobs().size(), 2);
    QCOMPARE(m_f->dialogs->texts(), QStringList{});
    QCOMPARE(takeCommands().size(), 0);
}

void TestEntryForm::columnsSwitchedToNotFilled() {
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    grid->setCellText(0, grid->columnOf("商品名称"), "碳膜电阻");
    // 型号规格 switched to 不填 in the column settings: the grid starts again without it.
    m_f->dialogs->queueAnswer(true);
    whenModal("FrmColInfoSet", [](QWidget *dialog) {
        auto *rows = find<QTableWidget>(dialog, "StrGrd1");
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->item(r, 1) && rows->item(r, 1)->text() == "型号规格")
                rows->setCurrentCell(r, 0);
        find<QPushButton>(dialog, "btnShow")->click();
        find<QPushButton>(dialog, "btnSave")->click();
    });
    find<QToolButton>(form, "btnLieSheZhi")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"注意，执行此操作，将会清空表格内的数据！！！"});
    QCOMPARE(grid->columnOf("型号规格"), -1);
    QCOMPARE(grid->cellText(0, grid->columnOf("商品名称")), QString());

    // A product without its model column: stored with an empty model, and added once.
    m_f->dialogs->clear();
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
    grid->setCellText(0, grid->columnOf("商品名称"), "新品");
    grid->setCellText(0, grid->columnOf("数量"), "1");
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts("select spmc, xhgg from shdcb"), QStringList{"新品¦"});
    QCOMPARE(m_f->texts("select spmc, xhgg from spzl where spmc = '新品'"), QStringList{"新品¦"});
    // The next opening keeps the operator's columns.
    QVERIFY(QFile::exists(currentAccountSet().path + "ShdXxSnamedb2.db"));
    delete m_form;
    form = openForm(FormBase::DisplayMode::Add);
    QCOMPARE(find<LineItemGrid>(form, "StrGrd1")->columnOf("型号规格"), -1);
}

void TestEntryForm::nextNoteAfterSave() {
    IniFile ini(currentAccountSet().iniFile);
    ini.writeBool("ShdXxSname", "chkAfterSaveAdd", true);
    ini.save();
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    for (int note = 1; note <= 2; ++note) {
        find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
        grid->setCellText(0, grid->columnOf("商品名称"), "碳膜电阻");
        grid->setCellText(0, grid->columnOf("数量"), "1");
        find<QPushButton>(form, "btnSave")->click();
        // Cleared for the next note, with the next number and the operator as handler.
        QVERIFY(form->isVisible());
        QCOMPARE(find<QLineEdit>(form, "EdtDjbh")->text(), QString("No-201111000%1").arg(note + 1));
        QCOMPARE(find<QLineEdit>(form, "EdtWangLaiDanWei")->text(), QString());
        QCOMPARE(find<QLineEdit>(form, "EdtJinSouRen")->text(), QString("默认员工"));
        QCOMPARE(grid->cellText(0, grid->columnOf("商品名称")), QString());
    }
    QCOMPARE(m_f->texts("select djbh from shdzb order by djbh"),
             (QStringList{"No-2011110001", "No-2011110002"}));
}

void TestEntryForm::auditRefusedAfterSave() {
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
    grid->setCellText(0, grid->columnOf("商品名称"), "碳膜电阻");
    grid->setCellText(0, grid->columnOf("数量"), "2");
    currentOperator().permissions[Permissions::DeliveryNoteAudit - 1] = u'0';
    find<QPushButton>(form, "btnSaveAudit")->click();
    QCOMPARE(m_f->dialogs->texts(),
             (QStringList{"保存成功！",
                          "单据已保存成功，但审核时失败！如需审核请到单据管理窗口找到本单据进行审核。错误："
                          "当前用户没有“送货单审核”权限！"}));
    QCOMPARE(m_f->texts("select djje, ysh from shdzb"), QStringList{"0¦0"});
}

void TestEntryForm::pasteStartsAHint() {
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *customer = find<QLineEdit>(form, "EdtWangLaiDanWei");
    QApplication::clipboard()->setText("甲公");
    customer->paste();
    QTRY_VERIFY(form->partnerHint()->isVisible());
    QCOMPARE(form->partnerHint()->rowCount(), 1);
    // Leaving the field closes its hint.
    find<QLineEdit>(form, "EdtDinDanHao")->setFocus();
    QVERIFY(!form->partnerHint()->isVisible());
}

void TestEntryForm::fieldsHoldWhatTheirColumnsHold() {
    // Every edit and every cell takes at most what its column stores.
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    const QList<QPair<const char *, int>> edits = {
        {"EdtDjbh", 21},           {"EdtJinSouRen", 20},     {"EdtWangLaiDanWei", 100},
        {"EdtDinDanHao", 50},      {"EdtDuiFangDiZhi", 200}, {"EdtDuiFangLianXiRen", 50},
        {"EdtDuiFangDianHua", 50}, {"EdtCenYunDanWei", 100}, {"EdtFaPiaoHaoMa", 50},
        {"EdtBeiZu", 500},         {"EdtYouHuiJinE", 20}};
    for (const auto &[name, length] : edits)
        QVERIFY2(find<QLineEdit>(form, name)->maxLength() == length, name);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    grid->setFocus();
    for (const auto &[title, length] :
         QList<QPair<QString, int>>{{"商品名称", 100}, {"单位", 20}, {"数量", 20}}) {
        grid->goToCell(0, grid->columnOf(title));
        pressKey(Qt::Key_F2);
        QVERIFY(grid->activeEditor());
        QCOMPARE(grid->activeEditor()->maxLength(), length);
        pressKey(Qt::Key_Escape);
    }
}

void TestEntryForm::ctrlTabLeavesTheGridInTheMainWindow() {
    // Opened from a window inside the main window, whose child area would switch windows on
    // Ctrl+Tab.
    FormRegistry::add("Opener", [](QWidget *) { return new Opener; });
    MainWindow window(*m_f->dm, MainWindow::StartUp::Skip);
    window.show();
    FormBase *list = window.createMdiChild("Opener", Permissions::NoneNeeded);
    QVERIFY(list);
    QString focusAfter;
    whenModal("FrmSonHuoDanXinXi", [&](QWidget *form) {
        reactivate(form);
        auto *grid = find<LineItemGrid>(form, "StrGrd1");
        grid->setFocus();
        grid->goToCell(0, 1);
        typeText("螺");
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        focusAfter = focusName() + " " + grid->cellText(0, 1);
        m_f->dialogs->queueAnswer(true); // the typed line goes
        static_cast<QDialog *>(form)->reject();
    });
    QVERIFY(openEntryForm(list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::Add, QString(),
                          "添加"));
    QCOMPARE(focusAfter, QString("EdtDanJuJinE 螺"));
}

void TestEntryForm::refusedModes_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0") << 0;
    QTest::newRow("copy-add (3)") << 3;
    QTest::newRow("5") << 5;
}

void TestEntryForm::refusedModes() {
    QFETCH(int, mode);
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode(mode));
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(m_f->dialogs->texts(), QStringList{"载入参数选项错误！"});
}

void TestEntryForm::storeNote() {
    m_f->exec("insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf, wlxx, cydw, bz) values "
              "('L1', 'No-1001', '甲公司', '默认员工', '2011-11-07', 15, 0, 2, 12.5, 1, '乙公司', '原样')");
    m_f->exec("insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
              "('L1', 1, '碳膜电阻', '10K', '个', 1.5, 10, 15)");
}

void TestEntryForm::enterTakesTheTextTyped_data() {
    QTest::addColumn<QString>("field");     // "customer" or "product"
    QTest::addColumn<QStringList>("typed"); // typed in bursts, with a pause after all but the last
    QTest::addColumn<QString>("stored");
    QTest::newRow("customer at once") << "customer" << QStringList{"中山金"} << "中山金源五金有限公司";
    QTest::newRow("customer after a pause")
        << "customer" << QStringList{"中", "山金"} << "中山金源五金有限公司";
    QTest::newRow("customer waited for") << "customer" << QStringList{"中山金", ""} << "中山金源五金有限公司";
    QTest::newRow("customer, shorter text after a pause")
        << "customer" << QStringList{"中山金", "\b\b"} << "中山博远实业有限公司";
    QTest::newRow("customer nothing matches") << "customer" << QStringList{"中", "山x"} << "中山x";
    QTest::newRow("product at once") << "product" << QStringList{"电钻"} << "电钻";
    QTest::newRow("product after a pause") << "product" << QStringList{"电", "钻"} << "电钻";
    QTest::newRow("product waited for") << "product" << QStringList{"电钻", ""} << "电钻";
}

void TestEntryForm::enterTakesTheTextTyped() {
    // Typed with the keyboard at speed: Enter takes the hint of the text in the field, never a row
    // found for an older text that is still on screen.
    QFETCH(QString, field);
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    m_f->exec("insert into wldwzl (id, dwmc, iskh) values ('W3', '中山博远实业有限公司', 1)");
    m_f->exec("insert into wldwzl (id, dwmc, iskh) values ('W4', '中山金源五金有限公司', 1)");
    m_f->exec("insert into spzl (id, spmc, xhgg, dw, dj) values ('P3', '电钻', '', '台', 199)");
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    const int name = grid->columnOf("商品名称");
    if (field == "product") {
        find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
        grid->setFocus();
        grid->goToCell(0, name);
    }
    for (int i = 0; i < typed.size(); ++i) {
        for (const QChar c : typed[i])
            c == u'\b' ? pressKey(Qt::Key_Backspace) : typeText(QString(c));
        if (i < typed.size() - 1)
            QTest::qWait(LookupHint::Pause + 150); // the hint shows the rows of the text so far
    }
    pressKey(Qt::Key_Return);
    if (field == "customer") {
        QCOMPARE(find<QLineEdit>(form, "EdtWangLaiDanWei")->text(), stored);
        grid->setCellText(0, name, "碳膜电阻");
    }
    grid->setCellText(0, grid->columnOf("数量"), "1");
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts(field == "customer" ? "select wldw from shdzb" : "select spmc from shdcb"),
             QStringList{stored});
}

void TestEntryForm::numbersAsTyped_data() {
    QTest::addColumn<QString>("field"); // a grid title or an edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "" when refused
    for (const QString field : {"单价", "数量", "EdtYouHuiJinE", "EdtYiSouJinE", "EdtYuSuFeiYon"})
        for (const TypedNumberCase &c : typedNumberCases())
            QTest::newRow(qPrintable(field + ": " + c.name)) << field << c.typed << c.stored;
}

void TestEntryForm::numbersAsTyped() {
    // Typed (or pasted) into a number field or cell and left with Tab: the number it reads as is
    // stored; a text that does not read stays, marked, the operator hears why and is put back,
    // and the save is refused with nothing stored.
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    IniFile ini(currentAccountSet().iniFile);
    ini.writeBool("ShdXxSname", "ChkWuLiuXinxiChecked", true);
    ini.save();
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
    find<QLineEdit>(form, "EdtCenYunDanWei")->setText("乙公司");
    grid->setCellText(0, grid->columnOf("商品名称"), "碳膜电阻");
    grid->setCellText(0, grid->columnOf("单价"), "1");
    grid->setCellText(0, grid->columnOf("数量"), "1");

    const bool cell = !field.startsWith("Edt");
    const int column = cell ? grid->columnOf(field) : -1;
    if (cell) {
        grid->setFocus();
        grid->goToCell(0, column);
    } else {
        find<QLineEdit>(form, qPrintable(field))->setFocus();
        find<QLineEdit>(form, qPrintable(field))->selectAll();
    }
    typeText(typed);
    pressKey(Qt::Key_Tab);
    QTest::qWait(20); // a refusal is told once the Tab is done with
    const auto shown = [&] {
        return cell ? grid->cellText(0, column) : find<QLineEdit>(form, qPrintable(field))->text();
    };
    if (stored.isEmpty()) {
        QCOMPARE(m_f->dialogs->texts(), QStringList{"请输入正确的数字类型！"});
        QCOMPARE(shown(), typed);
        if (cell) {
            QVERIFY(grid->isCellRefused(0, column));
            QCOMPARE(grid->currentColumn(), column);
            QCOMPARE(grid->cellText(0, grid->columnOf("金额")), QString());
        } else {
            QVERIFY(hasRefusedMark(find<QLineEdit>(form, qPrintable(field))));
            QCOMPARE(focusName(), field);
        }
    } else {
        QCOMPARE(m_f->dialogs->texts(), QStringList{});
    }
    find<QPushButton>(form, "btnSave")->click();
    if (stored.isEmpty()) {
        QCOMPARE(m_f->dialogs->texts(), (QStringList{"请输入正确的数字类型！", "请输入正确的数字类型！"}));
        QVERIFY(form->isVisible());
        QCOMPARE(shown(), typed);
        QCOMPARE(m_f->value("select count(*) from shdzb").toInt(), 0);
        return;
    }
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    const QHash<QString, QString> columns{{"单价", "select dj from shdcb"},
                                          {"数量", "select sl from shdcb"},
                                          {"EdtYouHuiJinE", "select yhje from shdzb"},
                                          {"EdtYiSouJinE", "select yjje from shdzb"},
                                          {"EdtYuSuFeiYon", "select yf from shdzb"}};
    QCOMPARE(m_f->texts(columns[field]), QStringList{stored});
}

void TestEntryForm::unreadableNumberBeforeQuestions_data() {
    QTest::addColumn<QString>("field"); // a grid title or an edit
    QTest::addColumn<QString>("typed");
    QTest::newRow("quantity") << "数量"
                              << "abc";
    QTest::newRow("freight") << "EdtYuSuFeiYon"
                             << "3469O";
}

void TestEntryForm::unreadableNumberBeforeQuestions() {
    // A number that does not read is refused before anything is asked or added: not the
    // question about the unknown handler, not the unknown customer, carrier or product.
    QFETCH(QString, field);
    QFETCH(QString, typed);
    SystemSettings &s = systemSettings();
    s.autoAddEmployees = s.autoAddPartners = s.autoAddProducts = true;
    IniFile ini(currentAccountSet().iniFile);
    ini.writeBool("ShdXxSname", "ChkWuLiuXinxiChecked", true);
    ini.save();
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    const QString counts =
        "select (select count(*) from ygzl) || ' ' || (select count(*) from wldwzl) || ' ' || "
        "(select count(*) from spzl) || ' ' || (select count(*) from shdzb) from rdb$database";
    const QString before = m_f->value(counts).toString();
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    find<QLineEdit>(form, "EdtJinSouRen")->setText("赵六");
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("新客户");
    find<QLineEdit>(form, "EdtCenYunDanWei")->setText("新物流");
    grid->setCellText(0, grid->columnOf("商品名称"), "新品");
    grid->setCellText(0, grid->columnOf("数量"), "1");
    if (field.startsWith("Edt"))
        find<QLineEdit>(form, qPrintable(field))->setText(typed);
    else
        grid->setCellText(0, grid->columnOf(field), typed);
    QTest::qWait(20); // a refused cell is told once the change is done with
    m_f->dialogs->clear();
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"请输入正确的数字类型！"});
    QVERIFY(form->isVisible());
    QCOMPARE(m_f->value(counts).toString(), before);
}

void TestEntryForm::changedMeanwhileRefused_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("stored"); // bz¦yhje¦yjje afterwards: the other side's change
    QTest::newRow("settled from the list while 本单已收 was typed") << "settle"
                                                                    << "原样¦0¦15";
    QTest::newRow("discount changed from the list") << "discount"
                                                    << "原样¦3¦2";
    QTest::newRow("saved by a second window first") << "second window"
                                                    << "第二个窗口¦0¦2";
}

void TestEntryForm::changedMeanwhileRefused() {
    // The note is open in 修改; something else changes it; the form's save must not undo that.
    QFETCH(QString, meanwhile);
    QFETCH(QString, stored);
    storeNote();
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Edit, "L1");
    find<QLineEdit>(form, "EdtBeiZu")->setText("第一个窗口");
    find<QLineEdit>(form, "EdtYiSouJinE")->setText("5");

    ColumnSet headers;
    defaultNoteColumns(headers);
    const qint64 version = m_f->value("select xgcs from shdzb").toLongLong();
    if (meanwhile == "settle") {
        BatchSettlement settle;
        settle.mode = BatchSettlement::Mode::ByNumbers;
        settle.numbers = "No-1001";
        QString error;
        QVERIFY2(settle.run(*m_f->dm, 0, error), qPrintable(error));
    } else if (meanwhile == "discount") {
        QVERIFY(NoteListCommands(*m_f->dm, 0, headers).setDiscount("L1", Money::fromInteger(3), version).ok);
    } else {
        DeliveryNoteEntry second;
        second.setDisplayMode(FormBase::DisplayMode::Edit);
        second.setRecordKey("L1");
        second.setShownModally(true);
        second.initialize();
        second.show();
        QTest::qWait(20);
        find<QLineEdit>(&second, "EdtBeiZu")->setText("第二个窗口");
        find<QPushButton>(&second, "btnSave")->click();
        QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
        m_f->dialogs->clear();
    }

    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"此单据已被修改，请关闭后重新打开再修改！"});
    QVERIFY(form->isVisible());
    QCOMPARE(find<QLineEdit>(form, "EdtBeiZu")->text(), QString("第一个窗口"));
    QCOMPARE(find<QLineEdit>(form, "EdtYiSouJinE")->text(), QString("5"));
    QCOMPARE(m_f->texts("select bz, yhje, yjje from shdzb"), QStringList{stored});
    QCOMPARE(m_f->texts("select xh, sl from shdcb"), QStringList{"1¦10"});
    // Closed, what was typed goes only once the operator says so.
    reactivate(form);
    find<QLineEdit>(form, "EdtBeiZu")->setFocus();
    m_f->dialogs->queueAnswer(true);
    pressKey(Qt::Key_Escape);
    QVERIFY(!form->isVisible());
}

void TestEntryForm::oneWindowPerNote() {
    // Opened as tabs: 修改 and 查看 of a note that a tab holds bring that tab to the front.
    storeNote();
    IniFile ini(currentAccountSet().iniFile);
    ini.writeBool("ShdXxSname", "IsShowModal", false);
    ini.save();
    FormRegistry::add("Opener", [](QWidget *) { return new Opener; });
    MainWindow window(*m_f->dm, MainWindow::StartUp::Skip);
    window.show();
    FormBase *list = window.createMdiChild("Opener", Permissions::NoneNeeded);
    QVERIFY(
        openEntryForm(list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::Edit, "L1", "修改"));
    QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
    QWidget *held = window.mdiArea()->activeSubWindow()->widget();
    window.tabBar()->setCurrentIndex(0); // back to the list
    QVERIFY(window.mdiArea()->activeSubWindow()->widget() != held);
    for (const auto mode : {FormBase::DisplayMode::Edit, FormBase::DisplayMode::View}) {
        QVERIFY(openEntryForm(list, "DeliveryNoteEntry", "ShdXxSname", mode, "L1", "修改"));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(window.mdiArea()->activeSubWindow()->widget(), held);
        window.tabBar()->setCurrentIndex(0);
    }
    // Another note opens a window of its own.
    m_f->exec("update shdzb set lsh = 'L2', djbh = 'No-2' where lsh = 'L1'");
    storeNote();
    QVERIFY(
        openEntryForm(list, "DeliveryNoteEntry", "ShdXxSname", FormBase::DisplayMode::View, "L2", "查看"));
    QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
    setAskOnClose(false);
}

void TestEntryForm::closingAsks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer"); // to the question: -1 none asked, 0 否, 1 是
    for (const QString way : {"Esc", "取消", "close button", "tab's close button", "program's end"}) {
        QTest::newRow(qPrintable(way + ", nothing typed")) << way << false << -1;
        QTest::newRow(qPrintable(way + ", typed, kept")) << way << true << 0;
        QTest::newRow(qPrintable(way + ", typed, given up")) << way << true << 1;
    }
}

void TestEntryForm::closingAsks() {
    QFETCH(QString, way);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    const bool inTab = way == "tab's close button" || way == "program's end";
    std::unique_ptr<MainWindow> window;
    DeliveryNoteEntry *form = nullptr;
    if (inTab) {
        window = std::make_unique<MainWindow>(*m_f->dm, MainWindow::StartUp::Skip);
        window->show();
        form = static_cast<DeliveryNoteEntry *>(
            window->createMdiChild("DeliveryNoteEntry", Permissions::NoneNeeded,
                                   [](FormBase *f) { f->setDisplayMode(FormBase::DisplayMode::Add); }));
        QTest::qWait(20);
    } else {
        form = openForm(FormBase::DisplayMode::Add);
    }
    QPointer<DeliveryNoteEntry> alive(form);
    auto *customer = find<QLineEdit>(form, "EdtWangLaiDanWei");
    customer->setFocus();
    if (typed) {
        // Typed into a cell, Esc closes only its editor: the line stays typed.
        auto *grid = find<LineItemGrid>(form, "StrGrd1");
        grid->setFocus();
        grid->goToCell(0, grid->columnOf("备注"));
        typeText("急");
        QVERIFY(grid->activeEditor());
        pressKey(Qt::Key_Escape);
        QVERIFY(!grid->activeEditor());
        QVERIFY(form->isVisible());
        customer->setFocus();
        typeText("新客户");
    }
    if (way == "program's end")
        m_f->dialogs->queueAnswer(true); // 确认要关闭软件吗？
    if (answer >= 0)
        m_f->dialogs->queueAnswer(answer == 1);

    if (way == "Esc")
        pressKey(Qt::Key_Escape);
    else if (way == "取消")
        find<QPushButton>(form, "btnCancel")->click();
    else if (way == "close button")
        form->close();
    else if (way == "tab's close button")
        window->tabBar()->closeButton(window->tabBar()->currentIndex())->click();
    else
        window->close();
    QTest::qWait(20);

    QStringList asked;
    if (way == "program's end")
        asked << "确认要关闭软件吗？";
    if (answer >= 0)
        asked << "单据尚未保存，确定要放弃所做的修改吗？";
    QCOMPARE(m_f->dialogs->texts(), asked);
    // A hurried Enter on the question keeps the note.
    if (answer >= 0)
        QVERIFY(m_f->dialogs->lastMessage().noIsDefault);
    const bool stays = answer == 0;
    QCOMPARE(alive && alive->isVisible(), stays);
    if (stays) {
        QCOMPARE(customer->text(), QString("新客户"));
        if (way == "program's end")
            QVERIFY(window->isVisible());
    }
    if (window) {
        setAskOnClose(false); // ends without questions, as after a restore
        window->close();
        QTRY_VERIFY(!alive);
    }
}

void TestEntryForm::freightIsANumber() {
    // A new note with the logistics block out of use: freight 0, never empty.
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    QCOMPARE(find<QLineEdit>(form, "EdtYuSuFeiYon")->text(), QString("0"));
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
    grid->setCellText(0, grid->columnOf("商品名称"), "碳膜电阻");
    grid->setCellText(0, grid->columnOf("数量"), "1");
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->texts("select yf, wlxx from shdzb"), QStringList{"0¦0"});
    delete m_form;
    m_f->dialogs->clear();

    // A stored freight outlives unticking the block: the carrier goes, the freight stays.
    storeNote();
    form = openForm(FormBase::DisplayMode::Edit, "L1");
    QCOMPARE(find<QLineEdit>(form, "EdtYuSuFeiYon")->text(), QString("12.50"));
    find<QCheckBox>(form, "ChkWuLiuXinxi")->click();
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts("select yf, wlxx, cydw from shdzb where lsh = 'L1'"), QStringList{"12.5¦0¦<null>"});
}

void TestEntryForm::gridMouse() {
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    const int name = grid->columnOf("商品名称");
    grid->setFocus();
    grid->goToCell(0, name);
    // A double click in the editor of a 商品名称 cell opens the product chooser.
    FakeList::records["ProductList"] = {{"spmc", "电解电容"}, {"xhgg", "100uF"}, {"dw", "只"}};
    pressKey(Qt::Key_F2);
    QVERIFY(grid->activeEditor());
    QTest::mouseDClick(grid->activeEditor(), Qt::LeftButton);
    reactivate(form);
    QCOMPARE(FakeList::opened, QStringList{"ProductList"});
    QCOMPARE(grid->cellText(0, name), QString("电解电容"));
    // The wheel moves the current row, one per notch, within the rows.
    grid->goToCell(0, name);
    const auto wheel = [grid](int delta) {
        QWheelEvent event(QPointF(20, 40), grid->viewport()->mapToGlobal(QPointF(20, 40)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    wheel(-120);
    wheel(-120);
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), name);
    wheel(120);
    QCOMPARE(grid->currentRow(), 1);
    for (int i = 0; i < 5; ++i)
        wheel(120);
    QCOMPARE(grid->currentRow(), 0);
    wheel(-60); // half a notch
    QCOMPARE(grid->currentRow(), 0);
    wheel(-60);
    QCOMPARE(grid->currentRow(), 1);
}

void TestEntryForm::keysLandInTheCurrentCell_data() {
    QTest::addColumn<QString>("keys");     // typed on the price cell, just filled from the product list
    QTest::addColumn<bool>("settle");      // the event loop runs between the keys
    QTest::addColumn<bool>("reactivated"); // the window is active again after the list closed
    QTest::addColumn<QString>("stored");   // dj¦sl¦je of the saved line
    // A window manager gives the activation back to the window under a closed list; a bare
    // display does not, and the window, still sent the keys, has to keep them in the grid.
    for (const bool reactivated : {true, false}) {
        for (const bool settle : {true, false}) {
            const QString how =
                QString(reactivated ? "active" : "inactive") + (settle ? ", paced" : ", burst");
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(name + ("; " + how)));
            };
            row("Enter, Enter") << "2.5\n3\n" << settle << reactivated << "2.5¦3¦7.5";
            row("Tab, Tab") << "2.5\t3\t" << settle << reactivated << "2.5¦3¦7.5";
            row("Enter, Tab") << "2.5\n3\t" << settle << reactivated << "2.5¦3¦7.5";
            row("Escape, then the quantity again") << "2.5\n9\x1b"
                                                      "4\n"
                                                   << settle << reactivated << "2.5¦4¦10";
            row("Enter past the price kept") << "\n3\n" << settle << reactivated << "1.5¦3¦4.5";
        }
    }
}

void TestEntryForm::keysLandInTheCurrentCell() {
    // A product from the list, then price and quantity typed without looking: every key goes to
    // the cell that is current when it is typed, and Enter only ever moves on in the grid.
    QFETCH(QString, keys);
    QFETCH(bool, settle);
    QFETCH(bool, reactivated);
    QFETCH(QString, stored);
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    find<QLineEdit>(form, "EdtWangLaiDanWei")->setText("甲公司");
    grid->setFocus();
    grid->goToCell(0, grid->columnOf("商品名称"));
    FakeList::records["ProductList"] = {{"spmc", "碳膜电阻"},
                                        {"xhgg", "10K"},
                                        {"dw", "个"},
                                        {"dj", QVariant::fromValue(Money::fromString("1.5"))}};
    keysToWindow(form->windowHandle(), "\n", true);
    QTRY_COMPARE(FakeList::opened, QStringList{"ProductList"});
    QTRY_COMPARE(grid->currentColumn(), grid->columnOf("单价"));
    if (reactivated)
        reactivate(form);

    keysToWindow(form->windowHandle(), keys, settle);
    QTest::qWait(20);
    QCOMPARE(m_f->dialogs->texts(), QStringList{});
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), grid->columnOf("备注"));
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts("select dj, sl, je from shdcb"), QStringList{stored});
}

void TestEntryForm::enterFlowInAWindowLeftInactive() {
    // The customer from the list, and no activation given back: the window is still sent the
    // keys, and Enter still moves on and takes hints instead of pressing 保存.
    DeliveryNoteEntry *form = openForm(FormBase::DisplayMode::Add);
    auto *grid = find<LineItemGrid>(form, "StrGrd1");
    FakeList::records["PartnerList"] = {{"dwmc", "甲公司"}, {"lxdz", "北京路1号"}};
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        qt_handleKeyEvent(form->windowHandle(), type, Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(form->focusWidget()->objectName(), QString("EdtDinDanHao"));
    QVERIFY(!form->isActiveWindow());
    keysToWindow(form->windowHandle(), "DD-01\n", true);
    QCOMPARE(find<QLineEdit>(form, "EdtDinDanHao")->text(), QString("DD-01"));
    QVERIFY(form->focusWidget()->objectName() != "EdtDinDanHao");
    QCOMPARE(m_f->dialogs->texts(), QStringList{});

    // A product by its short code from the hint, then the quantity.
    grid->setFocus();
    grid->goToCell(0, grid->columnOf("商品名称"));
    keysToWindow(form->windowHandle(), "tmdz\n3\n", true);
    QCOMPARE(grid->cellText(0, grid->columnOf("商品名称")), QString("碳膜电阻"));
    QCOMPARE(grid->currentColumn(), grid->columnOf("备注"));
    QCOMPARE(m_f->dialogs->texts(), QStringList{});
    find<QPushButton>(form, "btnSave")->click();
    QCOMPARE(m_f->dialogs->texts(), QStringList{"保存成功！"});
    QCOMPARE(m_f->texts("select ddh, wldw from shdzb"), QStringList{"DD-01¦甲公司"});
    QCOMPARE(m_f->texts("select spmc, dj, sl, je from shdcb"), QStringList{"碳膜电阻¦1.5¦3¦4.5"});
}

QTEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
