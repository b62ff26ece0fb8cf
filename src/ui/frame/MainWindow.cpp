/*
 * Runs the main window: menus that open registered windows after a permission test, and a tab bar
 * kept in step with the sub-windows of an MDI area. A start-up sequence runs once, after the first
 * show. It prepares the paths and the optional demo account set, then asks for an account set and
 * a login and loads the settings; any refusal closes the program without the close question, and
 * startUpFinished reports the outcome. A centred message panel covers long steps while the menus
 * and working area are locked. Closing asks the operator, lets child windows keep unsaved work,
 * runs a backup and saves the window's place.
 */
#include "MainWindow.h"

#include "AccountSetChooser.h"
#include "AccountSets.h"
#include "AutoBackupScheduler.h"
#include "Clock.h"
#include "ContactDialog.h"
#include "DataModule.h"
#include "DemoAccountSet.h"
#include "DialogService.h"
#include "FormBase.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LoginDialog.h"
#include "Operator.h"
#include "OwnPasswordChange.h"
#include "Permissions.h"
#include "ProgramSwap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Height in pixels of the centred message panel.
constexpr int MessagePanelHeight = 45;
// A permission of 0 skips the test in allowed().
constexpr quint8 NoPermissionTest = 0;
// Error numbers given with the close-child message and in the error log.
constexpr qint64 CloseChildFailed = 201010141743;
constexpr qint64 DemoAccountSetFailed = 201111171200;

// Shown in the third status panel.
const QString EditionText = QStringLiteral("单机版");
// Where the window was: QWidget::saveGeometry() in base64, in the program-wide INI file.
const QString PlaceSection = QStringLiteral("FrmZuCuangKou");
const QString PlaceKey = QStringLiteral("Geometry");

} // namespace

// m_startUpPending is true only for StartUp::Run; otherwise showEvent never starts the start-up
// sequence.
MainWindow::MainWindow(DataModule &dm, StartUp startUp, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_startUpPending(startUp == StartUp::Run) {
    setObjectName(QStringLiteral("FrmZuCuangKou"));
    setWindowTitle(ProductName);
    setMinimumSize(1024, 500);
    resize(1024, 710);
    // No operator counts as logged in until the login in runStartUp.
    currentOperator() = Operator();
    // openUrl, which the contact commands call, is set here to open the address with the desktop's
    // handler.
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabBar = new FormTabBar(central);
    m_tabBar->setObjectName(QStringLiteral("Pgc1"));
    // A fixed 30-pixel bar gives each close button a 22-pixel side.
    m_tabBar->setFixedHeight(30);
    m_tabBar->setActivePageColor(Qt::yellow);
    m_tabBar->setInactivePageColor(palette().color(QPalette::Midlight));
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    // The panel is a child of the window outside the layout. placeMessagePanel sets its place, and
    // it stays hidden until showMessagePanel.
    m_messagePanel = new QLabel(this);
    m_messagePanel->setObjectName(QStringLiteral("pnl1"));
    m_messagePanel->setAlignment(Qt::AlignCenter);
    m_messagePanel->setAutoFillBackground(true);
    m_messagePanel->setFrameShape(QFrame::StyledPanel);
    m_messagePanel->setStyleSheet(QStringLiteral("color: red;"));
    QFont bold = m_messagePanel->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    m_messagePanel->setFont(bold);
    m_messagePanel->hide();

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stat1"));
    // Left to right: the account set, the operator and the edition, as updateStatusBar fills them.
    const int widths[3] = {250, 200, 50};
    for (int i = 0; i < 3; ++i) {
        m_statePanels[i] = new QLabel(bar);
        m_statePanels[i]->setObjectName(QStringLiteral("statePanel%1").arg(i));
        m_statePanels[i]->setFixedWidth(widths[i]);
        bar->addWidget(m_statePanels[i]);
    }
    m_statePanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_autoBackupPanel = new QLabel(bar);
    m_autoBackupPanel->setObjectName(QStringLiteral("autoBackupPanel"));
    // The automatic backup's state sits at the right end of the status bar.
    bar->addPermanentWidget(m_autoBackupPanel);
    m_autoBackup = new AutoBackupScheduler(this);

    createMenus();

    m_startUpTimer.setObjectName(QStringLiteral("tmr1"));
    m_startUpTimer.setSingleShot(true);
    connect(&m_startUpTimer, &QTimer::timeout, this, &MainWindow::runStartUp);
    // Choosing a tab activates its sub-window, a close button closes it, and an activated
    // sub-window is told through formActivated.
    connect(m_tabBar, &QTabBar::currentChanged, this, &MainWindow::tabChanged);
    connect(m_tabBar, &FormTabBar::closeButtonClicked, this, &MainWindow::tabCloseClicked);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::subWindowActivated);
}

MainWindow::~MainWindow() {
    // The child windows go before the tab bar they would report to.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        delete window;
    // The operator is cleared again so that none outlives the window.
    currentOperator() = Operator();
}

// Menus ---------------------------------------------------------------------------------------------

QAction *MainWindow::addCommand(QMenu *menu, const char *objectName, const QString &text,
                                std::function<void()> handler) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    // The handler is moved into the connected lambda, which keeps it for as long as the connection
    // lasts.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

QAction *MainWindow::addSeparator(QMenu *menu, const char *objectName) {
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(objectName));
    return separator;
}

void MainWindow::createMenus() {
    QMenuBar *menus = menuBar();
    menus->setObjectName(QStringLiteral("mm1"));

    QMenu *system = menus->addMenu(QStringLiteral("系统维护"));
    system->setObjectName(QStringLiteral("menuSystem"));
    QMenu *settings = system->addMenu(QStringLiteral("相关设置"));
    settings->setObjectName(QStringLiteral("menuSettings"));
    addCommand(settings, "actSystemSettings", QStringLiteral("系统设置"), [this] {
        openModal(QStringLiteral("SystemSettingsDialog"), QStringLiteral("系统设置"),
                  Permissions::SystemSettings);
    });
    addCommand(settings, "actMiscSettings", QStringLiteral("杂项设置"), [this] {
        openModal(QStringLiteral("MiscSettingsDialog"), QStringLiteral("杂项设置"), NoPermissionTest);
    });
    addCommand(system, "actOperators", QStringLiteral("操作员管理"), [this] {
        openModal(QStringLiteral("OperatorsDialog"), QStringLiteral("操作员管理"), Permissions::Operators);
    });
    addCommand(system, "actChangePassword", QStringLiteral("修改当前用户密码"),
               [this] { changeOwnPassword(m_dm); });
    addCommand(system, "actNumberingRules", QStringLiteral("单据编号规则设置"), [this] {
        // The dialog is set up through dynamic properties before it opens: a heading and a rule
        // key, given as they stand.
        openModal(QStringLiteral("NumberingRuleDialog"), QStringLiteral("单据编号规则设置"),
                  Permissions::NumberingRules, [](FormBase *form) {
                      form->setProperty("HeadingText", QStringLiteral("送货单编号规则设置"));
                      form->setProperty("RuleKey", QStringLiteral("shdzbst"));
                  });
    });
    // Backup, restore and update stay hidden until the first show makes them visible.
    addSeparator(system, "sepBackup")->setVisible(false);
    addCommand(system, "actBackup", QStringLiteral("账套数据备份"), [this] {
        backupClick();
    })->setVisible(false);
    addCommand(system, "actRestore", QStringLiteral("账套数据恢复"), [this] {
        restoreClick();
    })->setVisible(false);
    addSeparator(system, "sepClear");
    addCommand(system, "actClearAllData", QStringLiteral("清除所有数据"), [this] { clearAllDataClick(); });
    addSeparator(system, "sepUpdate");
    addCommand(system, "actUpdate", QStringLiteral("软件在线升级"), [this] {
        updateClick();
    })->setVisible(false);
    // Exit goes through closeEvent like any other close.
    addCommand(system, "actExit", QStringLiteral("退出系统"), [this] { close(); });

    QMenu *business = menus->addMenu(QStringLiteral("业务管理"));
    business->setObjectName(QStringLiteral("menuBusiness"));
    // Builds a menu handler that opens a tab window; the class name is turned into a QString once,
    // when the menus are built.
    const auto child = [this](const char *className, const QString &text, quint8 permission) {
        return [this, className = QString::fromLatin1(className), text, permission] {
            openChild(className, text, permission);
        };
    };
    addCommand(business, "actDeliveryNotes", QStringLiteral("送货单据管理"),
               child("DeliveryNoteList", QStringLiteral("送货单据管理"), Permissions::NoneNeeded));
    addSeparator(business, "sepMasterData");
    addCommand(business, "actProducts", QStringLiteral("商品资料管理"),
               child("ProductList", QStringLiteral("商品资料管理"), Permissions::NoneNeeded));
    addCommand(business, "actPartners", QStringLiteral("客户资料管理"),
               child("PartnerList", QStringLiteral("客户资料管理"), Permissions::NoneNeeded));
    addCommand(business, "actEmployees", QStringLiteral("员工资料管理"),
               child("EmployeeList", QStringLiteral("员工资料管理"), Permissions::NoneNeeded));

    QMenu *statistics = menus->addMenu(QStringLiteral("对账统计"));
    statistics->setObjectName(QStringLiteral("menuStatistics"));
    addCommand(statistics, "actLineReconciliation", QStringLiteral("送货明细对账"),
               child("LineReconciliation", QStringLiteral("送货明细对账"), Permissions::Reconciliation));
    addCommand(statistics, "actNoteReconciliation", QStringLiteral("送货单据对账"),
               child("NoteReconciliation", QStringLiteral("送货单据对账"), Permissions::Reconciliation));
    addSeparator(statistics, "sepSales");
    QMenu *detail = statistics->addMenu(QStringLiteral("销售明细情况报表"));
    detail->setObjectName(QStringLiteral("menuSalesDetail"));
    addCommand(detail, "actSalesDetailByDay", QStringLiteral("日报表"),
               child("SalesDetailByDay", QStringLiteral("销售明细日报表"), Permissions::SalesStatistics));
    addCommand(detail, "actSalesDetailByMonth", QStringLiteral("月报表"),
               child("SalesDetailByMonth", QStringLiteral("销售明细月报表"), Permissions::SalesStatistics));
    addCommand(detail, "actSalesDetailByYear", QStringLiteral("年报表"),
               child("SalesDetailByYear", QStringLiteral("销售明细年报表"), Permissions::SalesStatistics));
    addSeparator(detail, "sepSalesDetailPartners");
    addCommand(
        detail, "actSalesDetailByCustomer", QStringLiteral("客户报表"),
        child("SalesDetailByCustomer", QStringLiteral("销售明细客户报表"), Permissions::SalesStatistics));
    addCommand(
        detail, "actSalesDetailByHandler", QStringLiteral("经手人报表"),
        child("SalesDetailByHandler", QStringLiteral("销售明细经手人报表"), Permissions::SalesStatistics));
    addSeparator(detail, "sepSalesDetailProducts");
    addCommand(
        detail, "actSalesDetailByProduct", QStringLiteral("商品报表"),
        child("SalesDetailByProduct", QStringLiteral("销售明细商品报表"), Permissions::SalesStatistics));
    QMenu *overall = statistics->addMenu(QStringLiteral("销售整体情况报表"));
    overall->setObjectName(QStringLiteral("menuSalesOverall"));
    addCommand(overall, "actSalesOverallByDay", QStringLiteral("日报表"),
               child("SalesOverallByDay", QStringLiteral("销售整体日报表"), Permissions::SalesStatistics));
    addCommand(overall, "actSalesOverallByMonth", QStringLiteral("月报表"),
               child("SalesOverallByMonth", QStringLiteral("销售整体月报表"), Permissions::SalesStatistics));
    addCommand(overall, "actSalesOverallByYear", QStringLiteral("年报表"),
               child("SalesOverallByYear", QStringLiteral("销售整体年报表"), Permissions::SalesStatistics));
    addSeparator(overall, "sepSalesOverallPartners");
    addCommand(
        overall, "actSalesOverallByCustomer", QStringLiteral("客户报表"),
        child("SalesOverallByCustomer", QStringLiteral("销售整体客户报表"), Permissions::SalesStatistics));
    addCommand(
        overall, "actSalesOverallByHandler", QStringLiteral("经手人报表"),
        child("SalesOverallByHandler", QStringLiteral("销售整体经手人报表"), Permissions::SalesStatistics));

    QMenu *contact = menus->addMenu(QStringLiteral("联系我们"));
    contact->setObjectName(QStringLiteral("menuContact"));
    addCommand(contact, "actMainSite", QStringLiteral("Lumora主网站"),
               [this] { openUrl(QUrl(ContactDialog::mainSite())); });
    addCommand(contact, "actSecondSite", QStringLiteral("Lumora备用网站"),
               [this] { openUrl(QUrl(ContactDialog::secondSite())); });
    addSeparator(contact, "sepContactUs");
    QMenu *contactUs = contact->addMenu(QStringLiteral("联系我们"));
    contactUs->setObjectName(QStringLiteral("menuContactUs"));
    addCommand(contactUs, "actChat", QStringLiteral("在线QQ（要求本机装有QQ)"),
               [this] { openUrl(QUrl(ContactDialog::chatLink())); });
    addSeparator(contactUs, "sepOtherContacts");
    addCommand(contactUs, "actOtherContacts", QStringLiteral("其他联系方式"), [this] {
        ContactDialog dialog(this);
        dialog.exec();
    });
}

bool MainWindow::allowed(quint8 permission, bool modal) const {
    // Permission 0 passes without a test; otherwise the current operator must hold the permission.
    if (permission == NoPermissionTest || currentOperator().hasPermission(permission))
        return true;
    const QString name = Permissions::name(permission);
    // Modal dialogs and tab windows word the refusal differently; both name the permission.
    showInfo(modal ? QStringLiteral("此操作需要：“") + name + QStringLiteral("”权限")
                   : QStringLiteral("该操作需要“") + name + QStringLiteral("”权限"));
    return false;
}

void MainWindow::openModal(const QString &className, const QString &itemText, quint8 permission,
                           const std::function<void(FormBase *)> &prepare) {
    if (!allowed(permission, true))
        return;
    // The dialog is owned here and deleted when the function returns after its modal run.
    std::unique_ptr<FormBase> form(FormRegistry::create(className, this));
    if (!form) {
        showNotBuilt(itemText);
        return;
    }
    // prepare sets the form up before it is shown.
    if (prepare)
        prepare(form.get());
    form->showModalForm();
}

void MainWindow::openChild(const QString &className, const QString &itemText, quint8 permission) {
    if (!allowed(permission, false))
        return;
    // The not-built message is shown here, because createMdiChild returns null without a message
    // for an unregistered class.
    if (!FormRegistry::contains(className)) {
        showNotBuilt(itemText);
        return;
    }
    createMdiChild(className, permission);
}

FormBase *MainWindow::createMdiChild(const QString &className, quint8 permission,
                                     const std::function<void(FormBase *)> &prepare) {
    if (!allowed(permission, false))
        return nullptr;
    // A refused permission has already shown its message; an unregistered class gives null
    // silently.
    FormBase *form = FormRegistry::create(className, this);
    if (!form)
        return nullptr;
    if (prepare)
        prepare(form);
    form->showAsMdiChild(m_mdiArea);
    return form;
}

void MainWindow::closeChild() {
    // Each sub-window gets a close request, which its form may refuse.
    m_mdiArea->closeAllSubWindows();
}

// Tab bar -------------------------------------------------------------------------------------------

void MainWindow::addTab(const QString &tabName, const QString &caption) {
    m_tabBar->addPage(tabName, caption);
}

void MainWindow::activateTab(const QString &tabName) {
    // Setting the index emits currentChanged, and tabChanged then activates the tab's sub-window.
    const int index = m_tabBar->pageIndex(tabName);
    if (index >= 0)
        m_tabBar->setCurrentIndex(index);
}

void MainWindow::removeTab(const QString &tabName) {
    const int index = m_tabBar->pageIndex(tabName);
    if (index >= 0)
        m_tabBar->removePage(index);
}

void MainWindow::setTabClosable(const QString &tabName, bool closable) {
    // An unknown name gives -1, which setPageClosable ignores.
    m_tabBar->setPageClosable(m_tabBar->pageIndex(tabName), closable);
}

QSize MainWindow::childAreaSize() const {
    return m_mdiArea->viewport()->size();
}

FormBase *MainWindow::childByTab(const QString &tabName) const {
    // Returns the first sub-window whose form has this tab name. It is null when there is none, or
    // when a sub-window holds some other kind of widget.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        auto *form = qobject_cast<FormBase *>(window->widget());
        if (form && form->tabName() == tabName)
            return form;
    }
    return nullptr;
}

void MainWindow::tabChanged(int index) {
    if (index < 0)
        return;
    FormBase *form = childByTab(m_tabBar->pageName(index));
    // The sub-window is activated only when it is not active already, and the window does not
    // repaint while the switch happens.
    if (form && form->mdiSubWindow() && m_mdiArea->activeSubWindow() != form->mdiSubWindow()) {
        setUpdatesEnabled(false);
        m_mdiArea->setActiveSubWindow(form->mdiSubWindow());
        setUpdatesEnabled(true);
    }
}

void MainWindow::tabCloseClicked(QToolButton *button) {
    const QString prefix = FormTabBar::closeButtonPrefix();
    // The button's object name is the prefix plus the tab name: "btnProductList" gives
    // "ProductList". A name without the prefix is used whole.
    QString tabName = button->objectName();
    if (tabName.startsWith(prefix))
        tabName.remove(0, prefix.size());
    FormBase *form = childByTab(tabName);
    if (!form || !form->mdiSubWindow())
        return;
    // A window that declines to close (its operator kept unsaved work) says so itself; only a
    // failure while closing is reported here.
    try {
        form->mdiSubWindow()->close();
    } catch (const std::exception &) {
        // Only exceptions derived from std::exception are caught here; the program goes on after
        // the message.
        showInfo(QStringLiteral("关闭子窗体时出错，但不影响程序使用，错误号：%1").arg(CloseChildFailed));
    }
}

void MainWindow::subWindowActivated(QMdiSubWindow *window) {
    // QMdiArea reports null when no sub-window is active.
    if (!window)
        return;
    if (auto *form = qobject_cast<FormBase *>(window->widget()))
        form->formActivated();
}

void MainWindow::updateClick() {
    std::unique_ptr<FormBase> form(FormRegistry::create(QStringLiteral("UpdateDialog"), this));
    if (!form) {
        showNotBuilt(QStringLiteral("软件在线升级"));
        return;
    }
    // The dialog reports a new executable through its dynamic property hasUpdate.
    form->showModalForm();
    // The new executable is in place: the program ends, without the close question, so that the
    // next start runs it.
    if (form->property("hasUpdate").toBool()) {
        setAskOnClose(false);
        // The close is queued, so it runs after this handler has returned and the dialog has been
        // deleted.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void MainWindow::bringToFront() {
    // Only the minimized bit is cleared, so a window minimized from maximized comes back
    // maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // A dialog the operator is in stays on top of the window it belongs to.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

// Start-up ------------------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // These actions appear only once the window has been shown for the first time.
    for (const char *name : {"sepBackup", "actBackup", "actRestore", "actUpdate"})
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setVisible(true);
    // A 1 ms single shot runs runStartUp from the event loop after showEvent has returned, so the
    // dialogs that follow appear over a window already shown.
    if (m_startUpPending)
        m_startUpTimer.start(1);
}

void MainWindow::endWithoutQuestion() {
    // The close is queued because runStartUp is still running. startUpFinished(false) is emitted
    // before that close takes place.
    setAskOnClose(false);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    emit startUpFinished(false);
}

void MainWindow::runStartUp() {
    m_startUpTimer.stop();
    // Paths come first, because the settings folder, the window title and every later step read
    // appPaths().
    initAppPaths(QCoreApplication::arguments());
    // What an online update left behind: the previous executable, beside the running one.
    ProgramSwap::removeLeftover(QCoreApplication::applicationFilePath());
    QDir().mkpath(appPaths().settingsFolder);
    // From here on, relative paths resolve in the settings folder.
    QDir::setCurrent(appPaths().settingsFolder);
    setWindowTitle(appPaths().name + QStringLiteral(" V") + appPaths().version);

    // The graphic menu, when it is registered, becomes the first tab; it opens without a
    // permission test before anyone logs in.
    if (FormRegistry::contains(QStringLiteral("GraphicMenu")))
        createMdiChild(QStringLiteral("GraphicMenu"), NoPermissionTest);

    // makeDemoAccountSet is a replaceable function; while it is unset, no demo account set is
    // made.
    if (makeDemoAccountSet && DemoAccountSet::isDue()) {
        showMessagePanel(QStringLiteral("正在准备演示账套。。。"));
        // The menus and the working area are locked while the demo account set is built, and the
        // panel says why.
        menuBar()->setEnabled(false);
        centralWidget()->setEnabled(false);
        QString error;
        // Without it the program works as well; the next start tries again.
        if (!makeDemoAccountSet(appPaths().dataFolder + DemoAccountSet::folder(), &error))
            writeErrorLog(QStringLiteral("演示账套建立失败：") + error, appPaths().logFile,
                          DemoAccountSetFailed);
        hideMessagePanel();
        menuBar()->setEnabled(true);
        centralWidget()->setEnabled(true);
        // Closed meanwhile (a termination request): no chooser follows.
        if (m_closing)
            return;
    }
    DemoAccountSet::listOnFirstStart();

    {
        // Each dialog lives in its own block and is gone before the next step begins.
        AccountSetChooser chooser(m_dm, this);
        chooser.showModalForm();
        // Cancelling the chooser or the login, or failing to load the settings, ends the program
        // with startUpFinished(false).
        if (!chooser.entered()) {
            endWithoutQuestion();
            return;
        }
    }
    {
        LoginDialog login(m_dm, this);
        login.exec();
        if (!login.loggedIn()) {
            endWithoutQuestion();
            return;
        }
    }
    if (!loadSystemSettings()) {
        endWithoutQuestion();
        return;
    }
    // The status bar is filled and the automatic backups start only after a successful login and
    // settings load.
    updateStatusBar();
    startAutoBackups();
    emit startUpFinished(true);
}

void MainWindow::placeMessagePanel() {
    // The panel spans the full width at a little under half the height. A 710-pixel window puts
    // its top at 308 (710 / 2.3 = 308.7, truncated).
    m_messagePanel->setGeometry(0, int(height() / 2.3), width(), MessagePanelHeight);
}

void MainWindow::showMessagePanel(const QString &text) {
    m_messagePanel->setText(text);
    placeMessagePanel();
    m_messagePanel->raise();
    m_messagePanel->show();
    // repaint() paints at once, because the work that follows blocks the event loop.
    m_messagePanel->repaint();
}

void MainWindow::hideMessagePanel() {
    m_messagePanel->hide();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // Keeps the panel in place after every resize.
    placeMessagePanel();
}

bool MainWindow::loadSystemSettings() {
    showMessagePanel(QStringLiteral("正在载入用户配置。。。"));
    // The menus and the working area are locked, not the window itself: a message box the
    // settings load shows must stay usable.
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    // Lets the panel and the disabled state paint before the blocking load, without letting clicks
    // or keys through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = m_dm.loadSystemSettings();
    hideMessagePanel();
    menuBar()->setEnabled(true);
    centralWidget()->setEnabled(true);
    return ok;
}

void MainWindow::updateStatusBar() {
    m_statePanels[0]->setText(QStringLiteral("当前账套： ") + currentAccountSet().name);
    m_statePanels[1]->setText(QStringLiteral("登录操作员： ") + currentOperator().name);
    m_statePanels[2]->setText(EditionText);
}

// Account-set commands ------------------------------------------------------------------------------

namespace {

// Shows the engine's progress lines in the message panel while a backup or restore runs; the
// empty line at the end takes the panel away before the outcome is shown.
std::function<void(const QString &)> progressIn(MainWindow *window, const QString &prefix) {
    // The clock is shared, so every copy of the returned function throttles together.
    auto clock = std::make_shared<QElapsedTimer>();
    return [window, prefix, clock](const QString &line) {
        // An empty line hides the panel and bypasses the throttle.
        if (line.isEmpty()) {
            window->hideMessagePanel();
            return;
        }
        // A line less than 50 ms after the last one shown is dropped. The first always shows,
        // because the clock starts invalid; of lines at 0, 30 and 60 ms, the first and third show.
        if (clock->isValid() && clock->elapsed() < 50)
            return;
        clock->start();
        window->showMessagePanel(prefix + line.trimmed());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace

void MainWindow::backupClick() {
    AccountSets sets(m_dm);
    sets.backUpCurrent(progressIn(this, QStringLiteral("正在备份账套数据：")));
    // This also hides the panel when the engine sent no empty line.
    hideMessagePanel();
}

void MainWindow::restoreClick() {
    // An automatic backup still reading the database is let finish before it is replaced.
    m_autoBackup->stopAndWait();
    AccountSets sets(m_dm);
    const bool restored = sets.restoreCurrent(progressIn(this, QStringLiteral("正在恢复账套数据：")));
    hideMessagePanel();
    // A restored account set closes the program; otherwise the backup schedule starts again.
    if (restored)
        close();
    else
        m_autoBackup->start();
}

void MainWindow::clearAllDataClick() {
    AccountSets sets(m_dm);
    const bool cleared = sets.clearAllData(progressIn(this, QStringLiteral("正在备份账套数据：")));
    hideMessagePanel();
    // Cleared data closes the program as well.
    if (cleared)
        close();
}

void MainWindow::startAutoBackups() {
    // The engine's lines are many and fast: the panel shows one every so often.
    auto clock = std::make_shared<QElapsedTimer>();
    // The panel is the context object, so these connections end when it does.
    connect(m_autoBackup, &AutoBackupScheduler::progress, m_autoBackupPanel,
            [this, clock](const QString &line) {
                // Empty lines are ignored, and a line within 200 ms of the last one shown is
                // dropped; the panel shows at most 40 characters of a line.
                if (line.isEmpty() || (clock->isValid() && clock->elapsed() < 200))
                    return;
                clock->start();
                m_autoBackupPanel->setText(QStringLiteral("正在自动备份：") + line.left(40));
            });
    // The finish time comes from Clock::now(), as hours and minutes.
    connect(m_autoBackup, &AutoBackupScheduler::finished, m_autoBackupPanel, [this](bool ok) {
        m_autoBackupPanel->setText(ok ? QStringLiteral("自动备份完成 ") +
                                            Clock::now().toString(QStringLiteral("HH:mm"))
                                      : QStringLiteral("自动备份失败"));
    });
    connect(m_autoBackup, &AutoBackupScheduler::failed, this,
            [](const QString &message) { showInfo(message); });
    m_autoBackup->start();
}

// Shut-down -----------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event) {
    // Once shut-down has begun, any further close, such as a queued one, is accepted at once.
    if (m_closing) {
        event->accept();
        return;
    }
    // When askOnClose() is false, the question, the unsaved-work checks and the closing backup are
    // all skipped.
    if (askOnClose() && !askYesNo(QStringLiteral("确认要关闭软件吗？"))) {
        event->ignore();
        return;
    }
    // A window holding unsaved work asks first and may keep the program open. (Not when the
    // program must end: after a restore or a reset the account set is another one.)
    if (askOnClose())
        for (QMdiSubWindow *window : m_mdiArea->subWindowList())
            if (auto *form = qobject_cast<FormBase *>(window->widget()); form && !form->mayClose()) {
                // The first form that refuses keeps the program open; forms after it are not
                // asked.
                event->ignore();
                return;
            }
    // The flag is set before the long steps below, so runStartUp and any later close see that
    // shut-down is under way.
    m_closing = true;
    // The place is saved while the window is still visible, as savePlace requires.
    savePlace();
    // The day's backup, unless there is one; after a restore or a reset the data is new.
    if (askOnClose()) {
        showMessagePanel(QStringLiteral("正在自动备份账套数据。。。"));
        menuBar()->setEnabled(false);
        centralWidget()->setEnabled(false);
        m_autoBackup->runAtClose();
        hideMessagePanel();
    } else {
        // Without the closing backup, a backup that is running is stopped and waited for before
        // the connections close.
        m_autoBackup->stopAndWait();
    }
    m_dm.closeConnections();
    closeChild();
    event->accept();
}

// Window place ------------------------------------------------------------------------------------

void MainWindow::showAtLastPlace() {
    // An empty entry, or one restoreGeometry rejects, shows the window maximized.
    const QByteArray place = QByteArray::fromBase64(
        iniReadString(PlaceKey, PlaceSection, appPaths().iniFile, QString()).toLatin1());
    // restoreGeometry() moves a place that is off every screen back onto one.
    if (!place.isEmpty() && restoreGeometry(place))
        show();
    else
        showMaximized();
}

void MainWindow::savePlace() const {
    // Nothing is written while no INI path is known or while the window is hidden.
    if (appPaths().iniFile.isEmpty() || !isVisible())
        return;
    // The geometry is stored as base64 text so that the byte array fits an INI value.
    iniWriteString(PlaceKey, PlaceSection, QString::fromLatin1(saveGeometry().toBase64()),
                   appPaths().iniFile);
}
