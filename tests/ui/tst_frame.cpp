// The form base and the main window without an account set: size memory, command delivery to
// every window, the tab bar and its close buttons, the menus' permission tests.
#include "DataModule.h"
#include "FormBase.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "ScriptedDialogService.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A working window that remembers what reached it.
class TestForm final : public FormBase {
public:
    // The title set here is what the tab bar is expected to show for every instance, since
    // twoChildrenOfOneKindGetTwoTabs compares both tab texts with it.
    explicit TestForm(QWidget *parent = nullptr) : FormBase(parent) {
        setWindowTitle(QStringLiteral("测试列表"));
    }

    // Reads the public iniFile field, so a test must set it before calling initialize();
    // m_settingsName is the INI section sizeMemory writes ([TestSname]) and the prefix the tab
    // names are expected to start with. HeadingText is copied here so a test can see what the
    // property held during set-up rather than later.
    void initialize() override {
        m_settingsName = QStringLiteral("TestSname");
        m_iniFile = iniFile;
        headingOnSetUp = property("HeadingText").toString();
    }
    // Keeps every delivered message id in arrival order, so tests can compare the exact sequence
    // each window saw.
    void executeCommand(Command *command) override { received << command->messageId; }

    QString iniFile;
    QString headingOnSetUp;
    QList<int> received;
    // While set, closeEvent ignores the event and the window stays open.
    bool declineClose = false;
    // The record is set before accept(), so it is already in place when the modal run that
    // accept() ends hands control back to the caller.
    void choose(const QVariantMap &record) {
        setSelectedRecord(record);
        accept();
    }

protected:
    // Ignoring the event leaves the window and its tab where they are; otherwise the base class
    // closes as usual.
    void closeEvent(QCloseEvent *event) override {
        if (declineClose) {
            event->ignore();
            return;
        }
        FormBase::closeEvent(event);
    }
};

// The menu as the operator reads it: one line per item, submenus indented by their path.
QStringList menuTexts(const QList<QAction *> &actions, const QString &path = {}) {
    // Walks the actions depth first, so each submenu's lines follow its own caption. Example: a
    // top item "系统维护" whose submenu holds "操作员管理" gives "系统维护" and then "系统维护 › 操作员管理". A
    // separator becomes the path followed by "-".
    QStringList lines;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            lines << path + QStringLiteral("-");
            continue;
        }
        lines << path + action->text();
        if (action->menu())
            lines << menuTexts(action->menu()->actions(), path + action->text() + QStringLiteral(" › "));
    }
    return lines;
}

// The class name the TestForm factory is registered under; cleanup() removes every registration,
// so each test adds it again.
const QString TestClass = QStringLiteral("DeliveryNoteList");

// Every operator here shares id "1" and the default name and differs only in the permission
// string; the tests pass an empty string when they open TestClass directly.
Operator operatorWith(const QString &permissions) {
    Operator user;
    user.id = QStringLiteral("1");
    user.name = QStringLiteral("默认员工");
    user.permissions = permissions;
    return user;
}

} // namespace

// init() gives each test slot a new dialog service and data module, and cleanup() checks that the
// test left no dialog unscripted and no queued answer unused.
class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeMemory_data();
    void sizeMemory();
    void sizeThatCannotBeWrittenIsLogged();
    void mainWindowPlace_data();
    void mainWindowPlace();
    void everyWindowReceivesEveryCommand();
    void twoChildrenOfOneKindGetTwoTabs();
    void refusedAndMissingMenuItems_data();
    void refusedAndMissingMenuItems();
    void menuOpensRegisteredWindows();
    void contactItems();
    void menuCaptions();
    void childThatDeclinesToCloseStaysSilently();
    void escapeClosesDialogsOnly();
    void chooseRecordFromAList();
    void entryFormsOpenAsTheOperatorChose();
    void bringToFrontRestoresTheWindowAndItsDialog();

private:
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
};

// The dialog service is created before the data module and reset after it, so the data module's
// whole lifetime falls inside the service's.
void TestFrame::init() {
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
}

// The registry is emptied first, because some factories capture the test's locals by reference and
// must not outlive them. Watchers whose dialog never opened are then ended so they cannot act in
// the next test. The operator is reset last so that no test inherits another test's permissions.
void TestFrame::cleanup() {
    for (const QString &name : FormRegistry::classNames())
        FormRegistry::remove(name);
    stopModalWatchers();
    // Any dialog call the test did not script is counted, so an unexpected message box fails the
    // test here even when every check in the body passed.
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_dm.reset();
    m_dialogs.reset();
    currentOperator() = Operator();
}

// Each row gives the stored INI lines, whether the form can be resized, whether it has an INI
// file, and the size it should show. In "beyond any screen" only the width falls back to 683 while
// the height of 300 is kept, so each dimension is checked on its own; "abc" and -5 both fall back.
void TestFrame::sizeMemory_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<bool>("keepsSize");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("sizeable dialog takes its size")
        << "FormWidth=500\r\nFormHeight=400" << true << true << QSize(500, 400);
    QTest::newRow("fixed dialog ignores it")
        << "FormWidth=500\r\nFormHeight=400" << false << true << QSize(683, 471);
    QTest::newRow("garbage gives the defaults")
        << "FormWidth=abc\r\nFormHeight=-5" << true << true << QSize(683, 471);
    QTest::newRow("beyond any screen")
        << "FormWidth=90000\r\nFormHeight=300" << true << true << QSize(683, 300);
    QTest::newRow("no INI file: nothing read or written")
        << "FormWidth=500\r\nFormHeight=400" << true << false << QSize(683, 471);
}

// The file is written with CRLF lines under the [TestSname] section that initialize() names, then
// the form is shown, resized to 610x420 and accepted, and the INI is read back to see what
// accepting stored.
void TestFrame::sizeMemory() {
    QFETCH(QString, stored);
    QFETCH(bool, sizeable);
    QFETCH(bool, keepsSize);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/Set.Ini");
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[TestSname]\r\n%1\r\n").arg(stored).toUtf8());
    }
    TestForm form;
    // A fixed size also blocks the later resize(610, 420), so this row expects 683x471 both on
    // show and in the file.
    if (!sizeable)
        form.setFixedSize(683, 471);
    // An empty path means the form has no INI file, so nothing is read on show and nothing is
    // written on accept.
    form.iniFile = keepsSize ? ini : QString();
    form.setShownModally(true);
    form.initialize();
    form.show();
    QCOMPARE(form.size(), shown);

    form.resize(610, 420);
    // Accepting is where the size is expected to be written back.
    form.accept();
    const IniFile after(ini);
    const QSize written(after.readInteger(QStringLiteral("TestSname"), QStringLiteral("FormWidth"), 0),
                        after.readInteger(QStringLiteral("TestSname"), QStringLiteral("FormHeight"), 0));
    // With an INI file the stored size must equal the form's final size; without one, the original
    // "500" must still be in the file, untouched.
    if (keepsSize)
        QCOMPARE(written, form.size());
    else
        QCOMPARE(after.readString(QStringLiteral("TestSname"), QStringLiteral("FormWidth")),
                 QStringLiteral("500"));
}

// The home is a temporary folder given with --home, so the log file the check reads belongs to
// this test alone.
void TestFrame::sizeThatCannotBeWrittenIsLogged() {
    QTemporaryDir home;
    initAppPaths({QStringLiteral("lumora"), QStringLiteral("--home"), home.path()});
    // The guard runs on every way out, including the early return of a failing QVERIFY, so later
    // tests never see this temporary home.
    const auto forgetPaths = qScopeGuard([] { appPaths() = AppPaths(); });
    QDir().mkpath(appPaths().settingsFolder);
    // The folder of the INI file is a plain file: nothing can be written below it.
    const QString blocked = home.path() + QStringLiteral("/blocked");
    // Creating a plain file named "blocked" makes blocked/Set.Ini impossible to create, because
    // its folder cannot exist.
    QFile(blocked).open(QIODevice::WriteOnly);
    TestForm form;
    form.iniFile = blocked + QStringLiteral("/Set.Ini");
    form.setShownModally(true);
    form.initialize();
    form.show();
    form.resize(610, 420);
    form.accept();
    // The failed write must not reach the operator as a message; it is expected only in the log,
    // with the INI path appended.
    QVERIFY(m_dialogs->messages().isEmpty());
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("设置文件写入失败：") + form.iniFile));
}

// The empty value means no earlier run; "damaged" writes the value "@@" under
// Geometry/FrmZuCuangKou in place of a real place. The rows expect a maximised window whenever no
// usable normal place is stored.
void TestFrame::mainWindowPlace_data() {
    QTest::addColumn<QString>("closed"); // how the window closed the time before
    QTest::addColumn<bool>("maximised");
    QTest::newRow("first start") << "" << true;
    QTest::newRow("closed in a smaller window") << "normal" << false;
    QTest::newRow("closed maximised") << "maximised" << true;
    QTest::newRow("damaged entry") << "damaged" << true;
}

// A first window stands in for the earlier run: it is given a known normal place, shown, perhaps
// maximised, and closed so that its place is stored for the second window to read.
void TestFrame::mainWindowPlace() {
    QFETCH(QString, closed);
    QFETCH(bool, maximised);
    QTemporaryDir home;
    initAppPaths({QStringLiteral("lumora"), QStringLiteral("--home"), home.path()});
    const auto forgetPaths = qScopeGuard([] { appPaths() = AppPaths(); });
    const QRect normal(120, 90, 1100, 640);
    if (closed == QLatin1String("damaged")) {
        QVERIFY(iniWriteString(QStringLiteral("Geometry"), QStringLiteral("FrmZuCuangKou"),
                               QStringLiteral("@@"), appPaths().iniFile));
    } else if (!closed.isEmpty()) {
        MainWindow before(*m_dm, MainWindow::StartUp::Skip);
        before.setGeometry(normal);
        before.show();
        // Maximising after setGeometry keeps `normal` as the normal geometry, so the "maximised"
        // row can also check that this place comes back.
        if (closed == QLatin1String("maximised"))
            before.showMaximized();
        // The close question is turned off around the close, because an unscripted dialog would
        // count as an unexpected call in cleanup().
        setAskOnClose(false);
        QVERIFY(before.close());
        setAskOnClose(true);
    }

    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    window.showAtLastPlace();
    QCOMPARE(window.isMaximized(), maximised);
    // Only runs that really stored a place have a normal geometry to compare; the first start and
    // the damaged entry do not.
    if (!closed.isEmpty() && closed != QLatin1String("damaged"))
        QCOMPARE(window.normalGeometry(), normal);

    // A working window opens maximised in the area, whatever the size of the main window.
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    currentOperator() = operatorWith(QString());
    // The child's geometry must match the MDI area's viewport exactly, whether the main window
    // came up maximised or at its 1100x640 normal size.
    FormBase *child = window.createMdiChild(TestClass, 2);
    QVERIFY(child);
    QVERIFY(child->mdiSubWindow()->isMaximized());
    QCOMPARE(child->mdiSubWindow()->geometry(), window.mdiArea()->viewport()->rect());
    setAskOnClose(false);
    window.close();
    setAskOnClose(true);
}

// Two MDI children of the same class and one modal form parented to the main window all have to
// receive the same commands in the same order.
void TestFrame::everyWindowReceivesEveryCommand() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    currentOperator() = operatorWith(QString());
    window.show();
    auto *first = static_cast<TestForm *>(window.createMdiChild(TestClass, 2));
    auto *second = static_cast<TestForm *>(window.createMdiChild(TestClass, 2));
    QVERIFY(first && second);

    QList<int> modalReceived;
    TestForm modal(&window);
    modal.setObjectName(QStringLiteral("modalTestForm"));
    // The commands are queued and dispatched from inside the modal form's exec(), which shows that
    // delivery still reaches every window while a dialog blocks the main window.
    whenModal(QStringLiteral("modalTestForm"), [this, &modal, &modalReceived](QWidget *) {
        // Queued in this order, so every window is expected to record 1134 before 1136.
        m_dm->commandQueue().add(1134, QStringLiteral("shdzb"), QVariant(), VariantArray());
        m_dm->commandQueue().add(1136, QStringLiteral("shdzb"), QVariant(), VariantArray());
        // One command per tick, to every window: the modal one and those behind it.
        m_dm->dispatchNextCommand();
        m_dm->dispatchNextCommand();
        // Copied before accept(), so the list records only what arrived while the form was modal.
        modalReceived = modal.received;
        modal.accept();
    });
    modal.showModalForm();
    QCOMPARE(modalReceived, (QList<int>{1134, 1136}));
    QCOMPARE(first->received, (QList<int>{1134, 1136}));
    QCOMPARE(second->received, (QList<int>{1134, 1136}));

    // A closed child is gone and gets nothing more; the others still do.
    first->mdiSubWindow()->close();
    // Closing a subwindow takes effect later, so the test waits until the list shrinks to one.
    // `first` is not read after this point, because its window is gone.
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 1);
    // This command carries no second argument, and the remaining child is still expected to append
    // it to what it already has.
    m_dm->commandQueue().add(1135, QVariant(), QVariant(), VariantArray());
    m_dm->dispatchNextCommand();
    QCOMPARE(second->received, (QList<int>{1134, 1136, 1135}));
}

// Two windows of one class need two tabs with the same caption but distinct page names, each built
// from "_" and the settings name, and only the current tab shows its close button.
void TestFrame::twoChildrenOfOneKindGetTwoTabs() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    currentOperator() = operatorWith(QString());
    window.show();
    FormTabBar *tabs = window.tabBar();
    FormBase *first = window.createMdiChild(TestClass, 2);
    FormBase *second = window.createMdiChild(TestClass, 2);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("测试列表"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("测试列表"));
    QVERIFY(first->tabName().startsWith(QStringLiteral("_TestSname")));
    QVERIFY(first->tabName() != second->tabName());
    QCOMPARE(tabs->pageName(0), first->tabName());
    QCOMPARE(tabs->pageName(1), second->tabName());
    // The newest child becomes current, so index 1 holds the second window and the only visible
    // close button.
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!tabs->closeButton(0)->isVisible());
    QVERIFY(tabs->closeButton(1)->isVisible());
    // Each close button is named "btn" plus its page name, which ties the button to its own
    // window.
    QCOMPARE(tabs->closeButton(1)->objectName(), QStringLiteral("btn") + second->tabName());

    // Picking a tab brings its window to the front...
    tabs->setCurrentIndex(0);
    QCOMPARE(window.mdiArea()->activeSubWindow(), first->mdiSubWindow());
    QVERIFY(tabs->closeButton(0)->isVisible());
    QVERIFY(!tabs->closeButton(1)->isVisible());
    // ... and activating a window picks its tab.
    window.mdiArea()->setActiveSubWindow(second->mdiSubWindow());
    QCOMPARE(tabs->currentIndex(), 1);

    // The close button closes its own window only.
    QPointer<FormBase> gone = second;
    tabs->closeButton(1)->click();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->pageName(0), first->tabName());
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    // The surviving tab becomes current, but its close button is shown only after pending events
    // run, hence the wait.
    QTRY_VERIFY(tabs->closeButton(0)->isVisible());

    // A child that closes itself (Escape, its own button) takes its tab along.
    first->reject();
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
    QCOMPARE(tabs->count(), 0);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// Three kinds of message: permission refusals for modal forms, permission refusals for child
// windows, and the notice for items that are not built yet. Both reconciliation items and all
// eleven report items share one permission name.
void TestFrame::refusedAndMissingMenuItems_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    const auto modal = [](const QString &name) { return QStringLiteral("此操作需要：“%1”权限").arg(name); };
    const auto child = [](const QString &name) { return QStringLiteral("该操作需要“%1”权限").arg(name); };
    const auto missing = [](const QString &item) {
        return QStringLiteral("“%1”功能尚未完成，暂时不能使用。").arg(item);
    };
    QTest::newRow("system settings") << "actSystemSettings" << modal(QStringLiteral("系统设置"));
    QTest::newRow("operators") << "actOperators" << modal(QStringLiteral("操作员管理"));
    QTest::newRow("numbering rules") << "actNumberingRules" << modal(QStringLiteral("编号规则设置"));
    QTest::newRow("line reconciliation") << "actLineReconciliation" << child(QStringLiteral("生成对账单"));
    QTest::newRow("note reconciliation") << "actNoteReconciliation" << child(QStringLiteral("生成对账单"));
    // One row per report action, named after the action's object name.
    for (const char *report :
         {"actSalesDetailByDay", "actSalesDetailByMonth", "actSalesDetailByYear", "actSalesDetailByCustomer",
          "actSalesDetailByHandler", "actSalesDetailByProduct", "actSalesOverallByDay",
          "actSalesOverallByMonth", "actSalesOverallByYear", "actSalesOverallByCustomer",
          "actSalesOverallByHandler"})
        QTest::newRow(report) << report << child(QStringLiteral("销售情况统计"));
    // Open to every operator, but not built yet: said plainly.
    QTest::newRow("misc settings") << "actMiscSettings" << missing(QStringLiteral("杂项设置"));
    QTest::newRow("delivery notes") << "actDeliveryNotes" << missing(QStringLiteral("送货单据管理"));
    QTest::newRow("products") << "actProducts" << missing(QStringLiteral("商品资料管理"));
    QTest::newRow("partners") << "actPartners" << missing(QStringLiteral("客户资料管理"));
    QTest::newRow("employees") << "actEmployees" << missing(QStringLiteral("员工资料管理"));
}

// Each row triggers one menu item and expects exactly the row's single message, with no window
// opened.
void TestFrame::refusedAndMissingMenuItems() {
    QFETCH(QString, action);
    QFETCH(QString, message);
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    // Permissions 1 to 36 only: 37 and 38 are refused, and so are 3 to 5 by their zeros.
    currentOperator() = operatorWith(QStringLiteral("11000") + QString(31, u'1'));
    window.show();
    QAction *item = window.findChild<QAction *>(action);
    QVERIFY(item);
    // A refused or unfinished item must still be shown to the operator; the refusal comes only
    // when it is triggered.
    QVERIFY(item->isVisible());
    item->trigger();
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    QCOMPARE(window.mdiArea()->subWindowList().size(), 0);
}

void TestFrame::menuOpensRegisteredWindows() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    // Forty-four '1's grant every permission position up to 44, so nothing is refused on this
    // menu.
    currentOperator() = operatorWith(QString(44, u'1'));
    window.show();
    // Registered after the menu already exists, so the registry must be consulted when the action
    // fires rather than when the menu is built.
    FormRegistry::add(QStringLiteral("SalesOverallByMonth"),
                      [](QWidget *parent) { return new TestForm(parent); });
    window.findChild<QAction *>(QStringLiteral("actSalesOverallByMonth"))->trigger();
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(window.tabBar()->count(), 1);

    // The rule dialog learns which rule it edits before it sets itself up.
    QString heading;
    bool modal = false;
    // The factory captures heading and modal by reference; cleanup() empties the registry, so it
    // cannot outlive them. The watcher is set up inside the factory, so it starts only once the
    // dialog object exists.
    FormRegistry::add(QStringLiteral("NumberingRuleDialog"), [&heading, &modal](QWidget *parent) {
        auto *form = new TestForm(parent);
        form->setObjectName(QStringLiteral("ruleDialog"));
        whenModal(QStringLiteral("ruleDialog"), [form, &heading, &modal](QWidget *) {
            // headingOnSetUp was captured in initialize(), so comparing it proves the heading was
            // set before set-up ran.
            heading = form->headingOnSetUp;
            modal = form->isShownModally();
            form->accept();
        });
        return form;
    });
    window.findChild<QAction *>(QStringLiteral("actNumberingRules"))->trigger();
    QCOMPARE(heading, QStringLiteral("送货单编号规则设置"));
    QVERIFY(modal);
    // The rule dialog is modal, so it adds no subwindow and the count stays at the report window's
    // 1.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestFrame::contactItems() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    QList<QUrl> opened;
    // A recorder takes the place of the real URL opener, so the test reads the three addresses and
    // no browser or chat program starts.
    window.openUrl = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
    window.show();
    for (const char *name : {"actMainSite", "actSecondSite", "actChat"})
        window.findChild<QAction *>(QLatin1String(name))->trigger();
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened[2].scheme(), QStringLiteral("tencent"));

    bool shown = false;
    // The watcher has to exist before trigger(), because trigger() does not return until the
    // dialog's exec() ends.
    whenModal(QStringLiteral("ContactDialog"), [&shown](QWidget *dialog) {
        shown = true;
        child<QAbstractButton>(dialog, "btnClose")->click();
    });
    window.findChild<QAction *>(QStringLiteral("actOtherContacts"))->trigger();
    QVERIFY(shown);
}

// No operator is set here, since cleanup() reset it. Every caption and separator is compared in
// order, so adding, moving or renaming any item changes this list.
void TestFrame::menuCaptions() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    window.show();
    const QStringList expected{
        "系统维护",
        "系统维护 › 相关设置",
        "系统维护 › 相关设置 › 系统设置",
        "系统维护 › 相关设置 › 杂项设置",
        "系统维护 › 操作员管理",
        "系统维护 › 修改当前用户密码",
        "系统维护 › 单据编号规则设置",
        "系统维护 › -",
        "系统维护 › 账套数据备份",
        "系统维护 › 账套数据恢复",
        "系统维护 › -",
        "系统维护 › 清除所有数据",
        "系统维护 › -",
        "系统维护 › 软件在线升级",
        "系统维护 › 退出系统",
        "业务管理",
        "业务管理 › 送货单据管理",
        "业务管理 › -",
        "业务管理 › 商品资料管理",
        "业务管理 › 客户资料管理",
        "业务管理 › 员工资料管理",
        "对账统计",
        "对账统计 › 送货明细对账",
        "对账统计 › 送货单据对账",
        "对账统计 › -",
        "对账统计 › 销售明细情况报表",
        "对账统计 › 销售明细情况报表 › 日报表",
        "对账统计 › 销售明细情况报表 › 月报表",
        "对账统计 › 销售明细情况报表 › 年报表",
        "对账统计 › 销售明细情况报表 › -",
        "对账统计 › 销售明细情况报表 › 客户报表",
        "对账统计 › 销售明细情况报表 › 经手人报表",
        "对账统计 › 销售明细情况报表 › -",
        "对账统计 › 销售明细情况报表 › 商品报表",
        "对账统计 › 销售整体情况报表",
        "对账统计 › 销售整体情况报表 › 日报表",
        "对账统计 › 销售整体情况报表 › 月报表",
        "对账统计 › 销售整体情况报表 › 年报表",
        "对账统计 › 销售整体情况报表 › -",
        "对账统计 › 销售整体情况报表 › 客户报表",
        "对账统计 › 销售整体情况报表 › 经手人报表",
        "联系我们",
        "联系我们 › Lumora主网站",
        "联系我们 › Lumora备用网站",
        "联系我们 › -",
        "联系我们 › 联系我们",
        "联系我们 › 联系我们 › 在线QQ（要求本机装有QQ)",
        "联系我们 › 联系我们 › -",
        "联系我们 › 联系我们 › 其他联系方式",
    };
    QCOMPARE(menuTexts(window.menuBar()->actions()), expected);
}

void TestFrame::childThatDeclinesToCloseStaysSilently() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    currentOperator() = operatorWith(QString());
    window.show();
    auto *form = static_cast<TestForm *>(window.createMdiChild(TestClass, 2));
    form->declineClose = true;
    // The click asks the child to close; processEvents lets that request run, and the declined
    // close must leave the subwindow, its tab and the message list unchanged.
    window.tabBar()->closeButton(0)->click();
    QCoreApplication::processEvents();
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(window.tabBar()->count(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
    // Cleared so the form no longer refuses to close once the test ends and the window goes.
    form->declineClose = false;
}

void TestFrame::escapeClosesDialogsOnly() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    currentOperator() = operatorWith(QString());
    window.show();
    QPointer<FormBase> child = window.createMdiChild(TestClass, 2);
    // The line edit inside the child takes focus, so Escape reaches the child's own widgets first;
    // the child must stay open.
    auto *search = new QLineEdit(child);
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(child);
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

    TestForm modal(&window);
    modal.setObjectName(QStringLiteral("escapeModal"));
    whenModal(QStringLiteral("escapeModal"),
              [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // In a modal form, Escape is expected to reject it, so showModalForm() returns Rejected.
    QCOMPARE(modal.showModalForm(), int(QDialog::Rejected));
}

void TestFrame::chooseRecordFromAList() {
    QWidget parent;
    // With no PartnerList registered, chooseRecord gives no record and shows the "not built yet"
    // notice with the caption "选择".
    QCOMPARE(chooseRecord(QStringLiteral("PartnerList"), &parent), std::nullopt);
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("“选择”功能尚未完成，暂时不能使用。")});

    bool selectionMode = false;
    FormRegistry::add(QStringLiteral("PartnerList"), [&selectionMode](QWidget *parent) {
        auto *list = new TestForm(parent);
        list->setObjectName(QStringLiteral("partnerList"));
        // Once the list is registered, it must open in selection mode, and the record passed to
        // choose() is what chooseRecord returns.
        whenModal(QStringLiteral("partnerList"), [list, &selectionMode](QWidget *) {
            selectionMode = list->isSelectionMode();
            list->choose({{QStringLiteral("dwmc"), QStringLiteral("甲公司")}});
        });
        return list;
    });
    const auto chosen = chooseRecord(QStringLiteral("PartnerList"), &parent);
    QVERIFY(selectionMode);
    QVERIFY(chosen);
    QCOMPARE(chosen->value(QStringLiteral("dwmc")).toString(), QStringLiteral("甲公司"));
}

void TestFrame::entryFormsOpenAsTheOperatorChose() {
    QTemporaryDir dir;
    // A temporary INI for the current account set, so its IsShowModal entry starts out missing;
    // the account set is reset at the end, before the folder is removed.
    currentAccountSet().iniFile = dir.path() + QStringLiteral("/Set.Ini");
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    FormBase::DisplayMode mode = FormBase::DisplayMode::View;
    QString key;
    bool modal = false;
    qintptr opener = 0;
    // Everything the entry form saw is copied out by reference while it is modal, because the form
    // is accepted inside the watcher.
    FormRegistry::add(QStringLiteral("NoteEntry"), [&](QWidget *parent) {
        auto *form = new TestForm(parent);
        form->setObjectName(QStringLiteral("noteEntry"));
        whenModal(QStringLiteral("noteEntry"), [&, form](QWidget *) {
            mode = form->displayMode();
            key = form->recordKey();
            modal = form->isShownModally();
            opener = form->openerHandle();
            form->accept();
        });
        return form;
    });
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    currentOperator() = operatorWith(QString());
    window.show();
    FormBase *list = window.createMdiChild(TestClass, 2);

    // The stored choice is missing: a dialog.
    QVERIFY(openEntryForm(list, QStringLiteral("NoteEntry"), QStringLiteral("ShdXxSname"),
                          FormBase::DisplayMode::Edit, QStringLiteral("K1"), QStringLiteral("修改")));
    QVERIFY(modal);
    QCOMPARE(mode, FormBase::DisplayMode::Edit);
    QCOMPARE(key, QStringLiteral("K1"));
    QCOMPARE(opener, list->handle());

    // "IsShowModal=0": a tab of the main window, keyless when adding.
    QVERIFY(iniWriteBool(QStringLiteral("IsShowModal"), QStringLiteral("ShdXxSname"), false,
                         currentAccountSet().iniFile));
    stopModalWatchers();
    QVERIFY(openEntryForm(list, QStringLiteral("NoteEntry"), QStringLiteral("ShdXxSname"),
                          FormBase::DisplayMode::Add, QStringLiteral("K1"), QStringLiteral("新增")));
    // Two subwindows: the list and the new entry form.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
    auto *entry = qobject_cast<FormBase *>(window.mdiArea()->subWindowList().last()->widget());
    QVERIFY(entry && !entry->isShownModally());
    QCOMPARE(entry->displayMode(), FormBase::DisplayMode::Add);
    // In Add mode the key is dropped, even though "K1" was passed.
    QVERIFY(entry->recordKey().isEmpty());

    // A class that is not registered makes openEntryForm return false and show the notice with the
    // given caption "查看".
    QVERIFY(!openEntryForm(list, QStringLiteral("Missing"), QStringLiteral("ShdXxSname"),
                           FormBase::DisplayMode::View, QString(), QStringLiteral("查看")));
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("“查看”功能尚未完成，暂时不能使用。")});
    currentAccountSet() = AccountSetInfo();
}

// bringToFront must undo minimising on its own, and with a modal dialog open it must leave that
// dialog as the active modal widget.
void TestFrame::bringToFrontRestoresTheWindowAndItsDialog() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    window.bringToFront();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());

    // With a dialog open, the dialog is what the operator gets back.
    bool dialogOnTop = false;
    whenModal(QStringLiteral("ContactDialog"), [&](QWidget *dialog) {
        window.showMinimized();
        window.bringToFront();
        dialogOnTop =
            !window.isMinimized() && QApplication::activeModalWidget() == dialog && dialog->isVisible();
        // Accepting ends the dialog's exec(), so trigger() returns and the flag can be checked.
        static_cast<QDialog *>(dialog)->accept();
    });
    window.findChild<QAction *>(QStringLiteral("actOtherContacts"))->trigger();
    QVERIFY(dialogOnTop);
}

// QTEST_MAIN builds the application and runs each slot between init() and cleanup().
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
