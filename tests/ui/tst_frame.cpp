// The form base and the main window without an account set: size memory, command delivery to
// every window, the tab bar and its close buttons, the menus' permission tests.
#include "FormRegistry.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "ScriptedDialogService.h"
#include "TDm1.h"
#include "TFrmBase.h"
#include "TFrmZuCuangKou.h"
#include "TMyPageControl.h"
#include "TUser.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A working window that remembers what reached it.
class TestForm final : public TFrmBase {
public:
    explicit TestForm(QWidget *parent = nullptr) : TFrmBase(parent) {
        setWindowTitle(QStringLiteral("测试列表"));
    }

    void ChuShiZhi() override {
        sName = QStringLiteral("TestSname");
        fIniFile = iniFile;
        headingOnSetUp = property("HeadingText").toString();
    }
    void ExecuteCmd(TCommandInfo *Cmd) override { received << Cmd->MessageID; }

    QString iniFile;
    QString headingOnSetUp;
    QList<int> received;
};

const QString TestClass = QStringLiteral("TFrmSonHuoDanGuanLi");

TUser operatorWith(const QString &permissions) {
    TUser user;
    user.ID = QStringLiteral("1");
    user.Name = QStringLiteral("默认员工");
    user.QuanXian = permissions;
    return user;
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeMemory_data();
    void sizeMemory();
    void everyWindowReceivesEveryCommand();
    void twoChildrenOfOneKindGetTwoTabs();
    void refusedAndMissingMenuItems_data();
    void refusedAndMissingMenuItems();
    void menuOpensRegisteredWindows();
    void contactItems();

private:
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<TDm1> m_dm;
};

void TestFrame::init() {
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<TDm1>();
}

void TestFrame::cleanup() {
    for (const QString &name : FormRegistry::classNames())
        FormRegistry::remove(name);
    stopModalWatchers();
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_dm.reset();
    m_dialogs.reset();
    CurUser = TUser();
}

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
    if (!sizeable)
        form.setFixedSize(683, 471);
    form.iniFile = keepsSize ? ini : QString();
    form.fIsShowModal = true;
    form.ChuShiZhi();
    form.show();
    QCOMPARE(form.size(), shown);

    form.resize(610, 420);
    form.accept();
    const IniFile after(ini);
    const QSize written(after.readInteger(QStringLiteral("TestSname"), QStringLiteral("FormWidth"), 0),
                        after.readInteger(QStringLiteral("TestSname"), QStringLiteral("FormHeight"), 0));
    if (keepsSize)
        QCOMPARE(written, form.size());
    else
        QCOMPARE(after.readString(QStringLiteral("TestSname"), QStringLiteral("FormWidth")),
                 QStringLiteral("500"));
}

void TestFrame::everyWindowReceivesEveryCommand() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    TFrmZuCuangKou window(*m_dm, TFrmZuCuangKou::StartUp::Skip);
    CurUser = operatorWith(QString());
    window.show();
    auto *first = static_cast<TestForm *>(window.CreateMdiChild(TestClass, 2));
    auto *second = static_cast<TestForm *>(window.CreateMdiChild(TestClass, 2));
    QVERIFY(first && second);

    QList<int> modalReceived;
    TestForm modal(&window);
    modal.setObjectName(QStringLiteral("modalTestForm"));
    whenModal(QStringLiteral("modalTestForm"), [this, &modal, &modalReceived](QWidget *) {
        m_dm->commandList().AddCommand(1134, QStringLiteral("shdzb"), QVariant(), VariantArray());
        m_dm->commandList().AddCommand(1136, QStringLiteral("shdzb"), QVariant(), VariantArray());
        // One command per tick, to every window: the modal one and those behind it.
        m_dm->tmr1Timer();
        m_dm->tmr1Timer();
        modalReceived = modal.received;
        modal.accept();
    });
    modal.ShowModalForm();
    QCOMPARE(modalReceived, (QList<int>{1134, 1136}));
    QCOMPARE(first->received, (QList<int>{1134, 1136}));
    QCOMPARE(second->received, (QList<int>{1134, 1136}));

    // A closed child is gone and gets nothing more; the others still do.
    first->MdiSubWindow()->close();
    QTRY_COMPARE(window.MdiArea()->subWindowList().size(), 1);
    m_dm->commandList().AddCommand(1135, QVariant(), QVariant(), VariantArray());
    m_dm->tmr1Timer();
    QCOMPARE(second->received, (QList<int>{1134, 1136, 1135}));
}

void TestFrame::twoChildrenOfOneKindGetTwoTabs() {
    FormRegistry::add(TestClass, [](QWidget *parent) { return new TestForm(parent); });
    TFrmZuCuangKou window(*m_dm, TFrmZuCuangKou::StartUp::Skip);
    CurUser = operatorWith(QString());
    window.show();
    TMyPageControl *tabs = window.PageControl();
    TFrmBase *first = window.CreateMdiChild(TestClass, 2);
    TFrmBase *second = window.CreateMdiChild(TestClass, 2);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("测试列表"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("测试列表"));
    QVERIFY(first->TabSheetName.startsWith(QStringLiteral("_TestSname")));
    QVERIFY(first->TabSheetName != second->TabSheetName);
    QCOMPARE(tabs->PageName(0), first->TabSheetName);
    QCOMPARE(tabs->PageName(1), second->TabSheetName);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!tabs->CloseButton(0)->isVisible());
    QVERIFY(tabs->CloseButton(1)->isVisible());
    QCOMPARE(tabs->CloseButton(1)->objectName(), QStringLiteral("btn") + second->TabSheetName);

    // Picking a tab brings its window to the front...
    tabs->setCurrentIndex(0);
    QCOMPARE(window.MdiArea()->activeSubWindow(), first->MdiSubWindow());
    QVERIFY(tabs->CloseButton(0)->isVisible());
    QVERIFY(!tabs->CloseButton(1)->isVisible());
    // ... and activating a window picks its tab.
    window.MdiArea()->setActiveSubWindow(second->MdiSubWindow());
    QCOMPARE(tabs->currentIndex(), 1);

    // The close button closes its own window only.
    QPointer<TFrmBase> gone = second;
    tabs->CloseButton(1)->click();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->PageName(0), first->TabSheetName);
    QCOMPARE(window.MdiArea()->subWindowList().size(), 1);
    QTRY_VERIFY(tabs->CloseButton(0)->isVisible());

    // A child that closes itself (Escape, its own button) takes its tab along.
    first->reject();
    QTRY_COMPARE(window.MdiArea()->subWindowList().size(), 0);
    QCOMPARE(tabs->count(), 0);
    QVERIFY(m_dialogs->messages().isEmpty());
}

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

void TestFrame::refusedAndMissingMenuItems() {
    QFETCH(QString, action);
    QFETCH(QString, message);
    TFrmZuCuangKou window(*m_dm, TFrmZuCuangKou::StartUp::Skip);
    // Permissions 1 to 36 only: 37 and 38 are refused, and so are 3 to 5 by their zeros.
    CurUser = operatorWith(QStringLiteral("11000") + QString(31, u'1'));
    window.show();
    QAction *item = window.findChild<QAction *>(action);
    QVERIFY(item);
    QVERIFY(item->isVisible());
    item->trigger();
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    QCOMPARE(window.MdiArea()->subWindowList().size(), 0);
}

void TestFrame::menuOpensRegisteredWindows() {
    TFrmZuCuangKou window(*m_dm, TFrmZuCuangKou::StartUp::Skip);
    CurUser = operatorWith(QString(44, u'1'));
    window.show();
    FormRegistry::add(QStringLiteral("TFrmXiaoSouZenTiTonJiAnYue"),
                      [](QWidget *parent) { return new TestForm(parent); });
    window.findChild<QAction *>(QStringLiteral("actSalesOverallByMonth"))->trigger();
    QCOMPARE(window.MdiArea()->subWindowList().size(), 1);
    QCOMPARE(window.PageControl()->count(), 1);

    // The rule dialog learns which rule it edits before it sets itself up.
    QString heading;
    bool modal = false;
    FormRegistry::add(QStringLiteral("TFrmBianHaoBuiZe"), [&heading, &modal](QWidget *parent) {
        auto *form = new TestForm(parent);
        form->setObjectName(QStringLiteral("ruleDialog"));
        whenModal(QStringLiteral("ruleDialog"), [form, &heading, &modal](QWidget *) {
            heading = form->headingOnSetUp;
            modal = form->fIsShowModal;
            form->accept();
        });
        return form;
    });
    window.findChild<QAction *>(QStringLiteral("actNumberingRules"))->trigger();
    QCOMPARE(heading, QStringLiteral("送货单编号规则设置"));
    QVERIFY(modal);
    QCOMPARE(window.MdiArea()->subWindowList().size(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestFrame::contactItems() {
    TFrmZuCuangKou window(*m_dm, TFrmZuCuangKou::StartUp::Skip);
    QList<QUrl> opened;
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
    whenModal(QStringLiteral("ContactDialog"), [&shown](QWidget *dialog) {
        shown = true;
        child<QAbstractButton>(dialog, "btnClose")->click();
    });
    window.findChild<QAction *>(QStringLiteral("actOtherContacts"))->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
