// The start page in the main window: every command with and without its permission, with its
// window built or not yet, the entry form as a dialog or a tab, the sections, and that the page
// stays open.
#include "DataModule.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "GlobalInfo.h"
#include "GraphicMenu.h"
#include "IniFile.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "StartPage.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// How a window was opened, as it saw it when it set itself up.
struct Opening {
    // The registered class name the window was created for.
    QString className;
    bool modal = false;
    FormBase::DisplayMode mode = FormBase::DisplayMode::View;
    QString key;
    // Handle of the window that asked for this one to open.
    qintptr opener = 0;
    // Holds only the listed properties that were set on the form; a missing one reads back from
    // value() as an invalid QVariant, whose toString() is empty.
    QVariantMap properties;
};

// Filled by FakeForm::initialize() in opening order; cleared in init() and partway through a test.
QList<Opening> g_openings;

// Stands in for every window the start page opens: notes how it was opened, and a dialog
// closes at once.
class FakeForm final : public FormBase {
public:
    // The title is the class name, so a tab opened for it shows that name.
    FakeForm(QWidget *parent, const QString &className) : FormBase(parent), m_className(className) {
        setWindowTitle(className);
    }
    // Records how the form was opened. A modal form queues accept(), so the call runs once the
    // dialog's own event loop is running and the dialog closes instead of blocking the test.
    void initialize() override {
        m_settingsName = QStringLiteral("FakeSname");
        Opening opening{m_className, isShownModally(), displayMode(), recordKey(), openerHandle(), {}};
        for (const char *name : {"HeadingText", "RuleKey", "CategoryCode", "CategoryPath"})
            if (property(name).isValid())
                opening.properties.insert(QLatin1String(name), property(name));
        g_openings << opening;
        if (isShownModally())
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }

private:
    QString m_className;
};

// The factory captures the class name by value, so it still holds the name after the caller's
// string is gone.
void registerFake(const QString &className) {
    FormRegistry::add(className, [className](QWidget *parent) { return new FakeForm(parent, className); });
}

// Builds an operator with all 44 permission characters set to '1', then clears the 1-based
// position given, e.g. 3 clears index 2; 0 clears none.
Operator operatorWithout(int permission) {
    Operator user;
    user.id = QStringLiteral("1");
    user.name = QStringLiteral("默认员工");
    user.permissions = QString(44, u'1');
    if (permission > 0)
        user.permissions[permission - 1] = u'0';
    return user;
}

} // namespace

// Each test builds its own main window; the temporary folder holding the INI file is shared by all
// of them.
class TestGraphicMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void noteEntryAsATab();
    void sections();
    void staysOpen();

private:
    GraphicMenu *openStartPage(MainWindow &window);

    // Holds the INI file; init() deletes any file left there, so each test starts from the INI
    // defaults.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
};

// QTest::failOnWarning() makes a warning matching "Cannot open" or "Cannot read" fail the current
// test.
void TestGraphicMenu::init() {
    // Every picture is in the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot (open|read)")));
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
    currentAccountSet().iniFile = m_dir.path() + QStringLiteral("/Set.Ini");
    QFile::remove(currentAccountSet().iniFile);
    // Registered in each test because cleanup() removes every registration, the start page
    // included.
    registerStartPage();
    g_openings.clear();
}

// Removing every registration keeps a fake from one test out of the next; the current operator and
// account set are reset to default values.
void TestGraphicMenu::cleanup() {
    for (const QString &name : FormRegistry::classNames())
        FormRegistry::remove(name);
    stopModalWatchers();
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    m_dm.reset();
    m_dialogs.reset();
    currentOperator() = Operator();
    currentAccountSet() = AccountSetInfo();
}

// Shows the window before creating the child; the result is null if the created child is not a
// GraphicMenu, which callers check.
GraphicMenu *TestGraphicMenu::openStartPage(MainWindow &window) {
    window.show();
    auto *page = qobject_cast<GraphicMenu *>(window.createMdiChild(QStringLiteral("GraphicMenu"), 0));
    return page;
}

// A permission of 0 means the command needs none, so it has no refusal text. Each refusal format
// belongs to a kind of window: the dialog, form or list builder below.
void TestGraphicMenu::commands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("permission");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("opening"); // "dialog", "record", "entry" or "child"

    const auto dialog = [](int n) {
        return QStringLiteral("此操作需要：“%1”权限").arg(Permissions::name(n));
    };
    const auto form = [](int n) {
        return QStringLiteral("当前用户没有“%1”权限！").arg(Permissions::name(n));
    };
    const auto list = [](int n) { return QStringLiteral("该操作需要“%1”权限").arg(Permissions::name(n)); };
    QTest::newRow("系统设置") << "btnSystemSettings"
                              << "SystemSettingsDialog" << 3 << dialog(3) << "dialog";
    QTest::newRow("操作员管理") << "btnOperators"
                                << "OperatorsDialog" << 4 << dialog(4) << "dialog";
    QTest::newRow("编号规则设置") << "btnNumberingRule"
                                  << "NumberingRuleDialog" << 5 << dialog(5) << "dialog";
    QTest::newRow("杂项设置") << "btnMiscSettings"
                              << "MiscSettingsDialog" << 0 << QString() << "dialog";
    QTest::newRow("新增送货单") << "btnNewNote"
                                << "DeliveryNoteEntry" << 8 << form(8) << "entry";
    QTest::newRow("新增客户") << "btnNewPartner"
                              << "PartnerForm" << 27 << form(27) << "record";
    QTest::newRow("新增商品") << "btnNewProduct"
                              << "ProductForm" << 21 << form(21) << "record";
    QTest::newRow("新增员工") << "btnNewEmployee"
                              << "EmployeeForm" << 33 << form(33) << "record";
    QTest::newRow("送货单据管理") << "btnNotes"
                                  << "DeliveryNoteList" << 0 << QString() << "child";
    QTest::newRow("客户资料管理") << "btnPartners"
                                  << "PartnerList" << 0 << QString() << "child";
    QTest::newRow("员工资料管理") << "btnEmployees"
                                  << "EmployeeList" << 0 << QString() << "child";
    QTest::newRow("商品资料管理") << "btnProducts"
                                  << "ProductList" << 0 << QString() << "child";
    QTest::newRow("送货明细对账") << "btnLineReconciliation"
                                  << "LineReconciliation" << 37 << list(37) << "child";
    QTest::newRow("送货单据对账") << "btnNoteReconciliation"
                                  << "NoteReconciliation" << 37 << list(37) << "child";
    const QList<QPair<const char *, const char *>> statistics{
        {"btnOverallByDay", "SalesOverallByDay"},         {"btnOverallByMonth", "SalesOverallByMonth"},
        {"btnOverallByYear", "SalesOverallByYear"},       {"btnOverallByCustomer", "SalesOverallByCustomer"},
        {"btnOverallByHandler", "SalesOverallByHandler"}, {"btnDetailByDay", "SalesDetailByDay"},
        {"btnDetailByMonth", "SalesDetailByMonth"},       {"btnDetailByYear", "SalesDetailByYear"},
        {"btnDetailByCustomer", "SalesDetailByCustomer"}, {"btnDetailByHandler", "SalesDetailByHandler"},
        {"btnDetailByProduct", "SalesDetailByProduct"}};
    // Every statistics command needs permission 38 and opens as a child window.
    for (const auto &[button, className] : statistics)
        QTest::newRow(button) << button << className << 38 << list(38) << "child";
}

void TestGraphicMenu::commands() {
    QFETCH(QString, button);
    QFETCH(QString, className);
    QFETCH(int, permission);
    QFETCH(QString, refusal);
    QFETCH(QString, opening);
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    GraphicMenu *page = openStartPage(window);
    QVERIFY(page);
    auto *command = page->findChild<QToolButton *>(button);
    QVERIFY(command);
    QVERIFY(!command->icon().isNull());
    registerFake(className);

    // Without its permission: the message, and nothing opens.
    if (permission > 0) {
        currentOperator() = operatorWithout(permission);
        command->click();
        QCOMPARE(m_dialogs->texts(), QStringList{refusal});
        QVERIFY(g_openings.isEmpty());
        m_dialogs->clear();
    }

    // With it (and with nothing else): the window opens as the command says.
    currentOperator() = operatorWithout(0);
    // Only the needed position is '1', e.g. 5 gives "00001"; a permission of 0 leaves the string
    // empty, showing those commands check nothing.
    currentOperator().permissions = permission > 0 ? QString(permission - 1, u'0') + u'1' : QString();
    command->click();
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(g_openings.size(), 1);
    const Opening opened = g_openings.first();
    QCOMPARE(opened.className, className);
    // Everything but a child window is opened modally.
    QCOMPARE(opened.modal, opening != QLatin1String("child"));
    // Record and entry forms open in Add mode with no record key, and know the start page as their
    // opener.
    if (opening == QLatin1String("record") || opening == QLatin1String("entry")) {
        QCOMPARE(opened.mode, FormBase::DisplayMode::Add);
        QVERIFY(opened.key.isEmpty());
        QCOMPARE(opened.opener, page->handle());
    }
    // Record forms start with an empty category code and the root category path.
    if (opening == QLatin1String("record")) {
        QCOMPARE(opened.properties.value(QStringLiteral("CategoryCode")).toString(), QString());
        QCOMPARE(opened.properties.value(QStringLiteral("CategoryPath")).toString(),
                 QStringLiteral("所有\\"));
    }
    if (className == QLatin1String("NumberingRuleDialog")) {
        QCOMPARE(opened.properties.value(QStringLiteral("HeadingText")).toString(),
                 QStringLiteral("送货单编号规则设置"));
        QCOMPARE(opened.properties.value(QStringLiteral("RuleKey")).toString(), QStringLiteral("shdzbst"));
    }
    // A child window adds a second sub-window beside the start page; a modal dialog leaves only
    // the start page. The tab bar keeps one tab per sub-window.
    QCOMPARE(window.mdiArea()->subWindowList().size(), opening == QLatin1String("child") ? 2 : 1);
    QCOMPARE(window.tabBar()->count(), window.mdiArea()->subWindowList().size());

    // A window not built yet says so under the caption of its button.
    FormRegistry::remove(className);
    g_openings.clear();
    command->click();
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("“%1”功能尚未完成，暂时不能使用。").arg(command->text())});
    QVERIFY(g_openings.isEmpty());
}

void TestGraphicMenu::noteEntryAsATab() {
    // With the IsShowModal value for ShdXxSname written as false, the entry form opens non-modally
    // as a second tab titled with its class name.
    QVERIFY(iniWriteBool(QStringLiteral("IsShowModal"), QStringLiteral("ShdXxSname"), false,
                         currentAccountSet().iniFile));
    registerFake(QStringLiteral("DeliveryNoteEntry"));
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    GraphicMenu *page = openStartPage(window);
    currentOperator() = operatorWithout(0);
    page->findChild<QToolButton *>(QStringLiteral("btnNewNote"))->click();
    QCOMPARE(g_openings.size(), 1);
    QVERIFY(!g_openings[0].modal);
    QCOMPARE(g_openings[0].mode, FormBase::DisplayMode::Add);
    QCOMPARE(g_openings[0].opener, page->handle());
    QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(window.tabBar()->count(), 2);
    QCOMPARE(window.tabBar()->tabText(1), QStringLiteral("DeliveryNoteEntry"));
}

void TestGraphicMenu::sections() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    GraphicMenu *page = openStartPage(window);
    QCOMPARE(window.tabBar()->tabText(0), QStringLiteral("图形菜单"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("V11.11.7"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("lbl1"))->text(),
             QStringLiteral("Lumora送货单管理助手"));
    auto *pages = page->findChild<QTabWidget *>(QStringLiteral("pgc1"));
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
    QCOMPARE(tabs, (QStringList{"系统维护", "业务管理", "销售对账", "整体统计", "明细统计"}));

    // Samples the pixel at (3, 3) of each panel as it is drawn; a colour that is neither the
    // highlight nor the plain colour adds "?", so the comparison fails.
    const auto highlighted = [page] {
        QStringList names;
        for (const char *name : {"pnlM0", "pnlM1", "pnlM2", "pnlM3", "pnlM4"}) {
            // As the panel shows itself.
            const QColor shown =
                page->findChild<QPushButton *>(QLatin1String(name))->grab().toImage().pixelColor(3, 3);
            if (shown == GraphicMenu::highlightColor())
                names << QLatin1String(name);
            else if (shown != GraphicMenu::plainColor())
                names << QStringLiteral("?");
        }
        return names;
    };
    // It opens on 业务管理.
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsYeWuGuanLi"));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("pnlM1")});
    // A section panel shows its page; a tab picked highlights its panel.
    auto *detail = page->findChild<QPushButton *>(QStringLiteral("pnlM4"));
    QCOMPARE(detail->text(), QStringLiteral("◆ 明细统计"));
    // Clicking a panel switches the page, and the highlight follows the page.
    QTest::mouseClick(detail, Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsMinXitonJi"));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("pnlM4")});
    // Picking a tab by index highlights its panel.
    pages->setCurrentIndex(GraphicMenu::ReconciliationPage);
    QCOMPARE(highlighted(), QStringList{QStringLiteral("pnlM2")});
    // The panels run down the side in their own order.
    auto *column = page->findChild<QWidget *>(QStringLiteral("pnl2"));
    // Sorted by each panel's y position in the side column; the expected order puts pnlM4 above
    // pnlM3.
    QStringList order;
    for (QPushButton *panel : column->findChildren<QPushButton *>())
        order << panel->objectName();
    std::sort(order.begin(), order.end(), [column](const QString &a, const QString &b) {
        return column->findChild<QWidget *>(a)->y() < column->findChild<QWidget *>(b)->y();
    });
    QCOMPARE(order, (QStringList{"pnlM0", "pnlM1", "pnlM2", "pnlM4", "pnlM3"}));
}

void TestGraphicMenu::staysOpen() {
    registerFake(QStringLiteral("DeliveryNoteList"));
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    // QPointer becomes null if the page is deleted, so the later checks show it survived.
    QPointer<GraphicMenu> page = openStartPage(window);
    currentOperator() = operatorWithout(0);
    // Its tab offers no close button, and asked to close it stays.
    QCOMPARE(window.tabBar()->currentIndex(), 0);
    QVERIFY(!window.tabBar()->closeButton(0)->isVisible());
    // Three ways of closing are tried; processEvents() runs any deferred deletion before the
    // checks.
    page->close();
    page->reject();
    window.mdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    QVERIFY(page);
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(window.tabBar()->count(), 1);
    // Other windows still come and go beside it.
    page->findChild<QToolButton *>(QStringLiteral("btnNotes"))->click();
    QCOMPARE(window.tabBar()->count(), 2);
    window.tabBar()->setCurrentIndex(0);
    QVERIFY(!window.tabBar()->closeButton(0)->isVisible());
    window.tabBar()->setCurrentIndex(1);
    window.tabBar()->closeButton(1)->click();
    QTRY_COMPARE(window.tabBar()->count(), 1);
    QVERIFY(page);
    QVERIFY(m_dialogs->messages().isEmpty());
}

QTEST_MAIN(TestGraphicMenu)
#include "tst_graphicmenu.moc"
