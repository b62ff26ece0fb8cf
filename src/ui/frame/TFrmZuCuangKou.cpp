/*
 * The main window: a tab bar (Pgc1) above an MDI area, three status panels and a centered message
 * panel. Menu commands check the operator's permission in allowed, then open either a modal form
 * (openModal) or an MDI child (openChild and CreateMdiChild), both created by class name through
 * FormRegistry. Tabs and child windows are paired by the child's TabSheetName: tab changes
 * activate the child, and close buttons close it. Start-up runs once from a timer armed on the
 * first show, in this order: application info, the account-set chooser, the login, then the
 * settings load. It ends by emitting startUpFinished.
 */
#include "TFrmZuCuangKou.h"

#include "AccountSets.h"
#include "ContactDialog.h"
#include "DemoAccountSet.h"
#include "DialogService.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "OwnPasswordChange.h"
#include "Permissions.h"
#include "TDm1.h"
#include "TFrmBase.h"
#include "TFrmDenLu.h"
#include "TFrmZangTaoXuanZe.h"
#include "TMyPageControl.h"
#include "TUser.h"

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

constexpr int MessagePanelHeight = 45;
// A permission value of 0 makes allowed pass without asking CurUser.
constexpr quint8 NoPermissionTest = 0;
// This number is shown in the message when a child window refuses to close.
constexpr qint64 CloseChildFailed = 201010141743;

const QString EditionText = QStringLiteral("单机版");

} // namespace

TFrmZuCuangKou::TFrmZuCuangKou(TDm1 &dm, StartUp startUp, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_startUpPending(startUp == StartUp::Run) {
    setObjectName(QStringLiteral("FrmZuCuangKou"));
    setWindowTitle(ProductName);
    setMinimumSize(1024, 500);
    resize(1024, 710);
    // The global operator is reset, so no permissions carry over until a login fills CurUser
    // again.
    CurUser = TUser();
    // Contact links open through this member function instead of calling QDesktopServices
    // directly.
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Pgc1 = new TMyPageControl(central);
    Pgc1->setObjectName(QStringLiteral("Pgc1"));
    Pgc1->setFixedHeight(30);
    Pgc1->setActivePageColor(Qt::yellow);
    Pgc1->setDeActivePageColor(palette().color(QPalette::Midlight));
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(Pgc1);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    // The message panel is a child of the window but not part of the layout. placeMessagePanel
    // positions it by hand, and it stays hidden until ShowMessagePanel.
    pnl1 = new QLabel(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setAlignment(Qt::AlignCenter);
    pnl1->setAutoFillBackground(true);
    pnl1->setFrameShape(QFrame::StyledPanel);
    pnl1->setStyleSheet(QStringLiteral("color: red;"));
    QFont bold = pnl1->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    pnl1->setFont(bold);
    pnl1->hide();

    QStatusBar *stat1 = statusBar();
    stat1->setObjectName(QStringLiteral("stat1"));
    // The panels hold, in order, the account set, the operator and the edition text (see
    // SetState).
    const int widths[3] = {250, 200, 50};
    for (int i = 0; i < 3; ++i) {
        m_statePanels[i] = new QLabel(stat1);
        m_statePanels[i]->setObjectName(QStringLiteral("statePanel%1").arg(i));
        m_statePanels[i]->setFixedWidth(widths[i]);
        stat1->addWidget(m_statePanels[i]);
    }
    m_statePanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    createMenus();

    tmr1.setObjectName(QStringLiteral("tmr1"));
    tmr1.setSingleShot(true);
    connect(&tmr1, &QTimer::timeout, this, &TFrmZuCuangKou::tmr1Timer);
    connect(Pgc1, &QTabBar::currentChanged, this, &TFrmZuCuangKou::Pgc1Change);
    connect(Pgc1, &TMyPageControl::BtnClick, this, &TFrmZuCuangKou::Pgc1BtnClick);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TFrmZuCuangKou::subWindowActivated);
}

TFrmZuCuangKou::~TFrmZuCuangKou() {
    // The child windows go before the tab bar they would report to.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        delete window;
    CurUser = TUser();
}

// Menus ---------------------------------------------------------------------------------------------

QAction *TFrmZuCuangKou::addCommand(QMenu *menu, const char *objectName, const QString &text,
                                    std::function<void()> handler) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    // The handler is moved into the slot, which keeps its own copy for as long as the action
    // exists.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

QAction *TFrmZuCuangKou::addSeparator(QMenu *menu, const char *objectName) {
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(objectName));
    return separator;
}

void TFrmZuCuangKou::createMenus() {
    QMenuBar *mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));

    QMenu *system = mm1->addMenu(QStringLiteral("系统维护"));
    system->setObjectName(QStringLiteral("menuSystem"));
    QMenu *settings = system->addMenu(QStringLiteral("相关设置"));
    settings->setObjectName(QStringLiteral("menuSettings"));
    addCommand(settings, "actSystemSettings", QStringLiteral("系统设置"), [this] {
        openModal(QStringLiteral("TFrmXiTonSeZhi"), QStringLiteral("系统设置"), Permissions::SystemSettings);
    });
    addCommand(settings, "actMiscSettings", QStringLiteral("杂项设置"), [this] {
        openModal(QStringLiteral("TFrmPuTonSeZhi"), QStringLiteral("杂项设置"), NoPermissionTest);
    });
    addCommand(system, "actOperators", QStringLiteral("操作员管理"), [this] {
        openModal(QStringLiteral("TFrmCaoZuoYuanGuanLi"), QStringLiteral("操作员管理"), Permissions::Operators);
    });
    addCommand(system, "actChangePassword", QStringLiteral("修改当前用户密码"),
               [this] { ChangeOwnPassword(m_dm); });
    addCommand(system, "actNumberingRules", QStringLiteral("单据编号规则设置"), [this] {
        openModal(QStringLiteral("TFrmBianHaoBuiZe"), QStringLiteral("单据编号规则设置"),
                  Permissions::NumberingRules, [](TFrmBase *form) {
                      form->setProperty("HeadingText", QStringLiteral("送货单编号规则设置"));
                      form->setProperty("RuleKey", QStringLiteral("shdzbst"));
                  });
    });
    // Backup, restore and update start hidden, and showEvent reveals them by object name on the
    // first show. These names must therefore match the list there.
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
        openModal(QStringLiteral("TFrmUpdateForm"), QStringLiteral("软件在线升级"), NoPermissionTest);
    })->setVisible(false);
    addCommand(system, "actExit", QStringLiteral("退出系统"), [this] { close(); });

    QMenu *business = mm1->addMenu(QStringLiteral("业务管理"));
    business->setObjectName(QStringLiteral("menuBusiness"));
    // The returned command copies the class name into a QString, along with the text and the
    // permission, so it does not depend on the pointer it was given.
    const auto child = [this](const char *className, const QString &text, quint8 permission) {
        return [this, className = QString::fromLatin1(className), text, permission] {
            openChild(className, text, permission);
        };
    };
    addCommand(business, "actDeliveryNotes", QStringLiteral("送货单据管理"),
               child("TFrmSonHuoDanGuanLi", QStringLiteral("送货单据管理"), Permissions::NoneNeeded));
    addSeparator(business, "sepMasterData");
    addCommand(business, "actProducts", QStringLiteral("商品资料管理"),
               child("TFrmSangPinZiLiaoGuanLi", QStringLiteral("商品资料管理"), Permissions::NoneNeeded));
    addCommand(business, "actPartners", QStringLiteral("客户资料管理"),
               child("TFrmWangLaiDanWeiGuanLi", QStringLiteral("客户资料管理"), Permissions::NoneNeeded));
    addCommand(business, "actEmployees", QStringLiteral("员工资料管理"),
               child("TFrmYuanGonZiLiaoGuanLi", QStringLiteral("员工资料管理"), Permissions::NoneNeeded));

    QMenu *statistics = mm1->addMenu(QStringLiteral("对账统计"));
    statistics->setObjectName(QStringLiteral("menuStatistics"));
    addCommand(statistics, "actLineReconciliation", QStringLiteral("送货明细对账"),
               child("TFrmSonHuoMinXiTonJi", QStringLiteral("送货明细对账"), Permissions::Reconciliation));
    addCommand(statistics, "actNoteReconciliation", QStringLiteral("送货单据对账"),
               child("TFrmSonHuoDanJuTonJi", QStringLiteral("送货单据对账"), Permissions::Reconciliation));
    addSeparator(statistics, "sepSales");
    QMenu *detail = statistics->addMenu(QStringLiteral("销售明细情况报表"));
    detail->setObjectName(QStringLiteral("menuSalesDetail"));
    addCommand(
        detail, "actSalesDetailByDay", QStringLiteral("日报表"),
        child("TFrmXiaoSouMinXiTonJiAnRi", QStringLiteral("销售明细日报表"), Permissions::SalesStatistics));
    addCommand(
        detail, "actSalesDetailByMonth", QStringLiteral("月报表"),
        child("TFrmXiaoSouMinXiTonJiAnYue", QStringLiteral("销售明细月报表"), Permissions::SalesStatistics));
    addCommand(
        detail, "actSalesDetailByYear", QStringLiteral("年报表"),
        child("TFrmXiaoSouMinXiTonJiAnNian", QStringLiteral("销售明细年报表"), Permissions::SalesStatistics));
    addSeparator(detail, "sepSalesDetailPartners");
    addCommand(
        detail, "actSalesDetailByCustomer", QStringLiteral("客户报表"),
        child("TFrmXiaoSouMinxiTonJiAnKeHu", QStringLiteral("销售明细客户报表"), Permissions::SalesStatistics));
    addCommand(detail, "actSalesDetailByHandler", QStringLiteral("经手人报表"),
               child("TFrmXiaoSouMinxiTonJiAnJinSouRen", QStringLiteral("销售明细经手人报表"),
                     Permissions::SalesStatistics));
    addSeparator(detail, "sepSalesDetailProducts");
    addCommand(detail, "actSalesDetailByProduct", QStringLiteral("商品报表"),
               child("TFrmXiaoSouMinxiTonJiAnSangPin", QStringLiteral("销售明细商品报表"),
                     Permissions::SalesStatistics));
    QMenu *overall = statistics->addMenu(QStringLiteral("销售整体情况报表"));
    overall->setObjectName(QStringLiteral("menuSalesOverall"));
    addCommand(
        overall, "actSalesOverallByDay", QStringLiteral("日报表"),
        child("TFrmXiaoSouZenTiTonJiAnRi", QStringLiteral("销售整体日报表"), Permissions::SalesStatistics));
    addCommand(
        overall, "actSalesOverallByMonth", QStringLiteral("月报表"),
        child("TFrmXiaoSouZenTiTonJiAnYue", QStringLiteral("销售整体月报表"), Permissions::SalesStatistics));
    addCommand(
        overall, "actSalesOverallByYear", QStringLiteral("年报表"),
        child("TFrmXiaoSouZenTiTonJiAnNian", QStringLiteral("销售整体年报表"), Permissions::SalesStatistics));
    addSeparator(overall, "sepSalesOverallPartners");
    addCommand(
        overall, "actSalesOverallByCustomer", QStringLiteral("客户报表"),
        child("TFrmXiaoSouZenTiTonJiAnKeHu", QStringLiteral("销售整体客户报表"), Permissions::SalesStatistics));
    addCommand(overall, "actSalesOverallByHandler", QStringLiteral("经手人报表"),
               child("TFrmXiaoSouZenTiTonJiAnJinSouRen", QStringLiteral("销售整体经手人报表"),
                     Permissions::SalesStatistics));

    QMenu *contact = mm1->addMenu(QStringLiteral("联系我们"));
    contact->setObjectName(QStringLiteral("menuContact"));
    addCommand(contact, "actMainSite", QStringLiteral("Lumora主网站"),
               [this] { openUrl(QUrl(ContactDialog::MainSite())); });
    addCommand(contact, "actSecondSite", QStringLiteral("Lumora备用网站"),
               [this] { openUrl(QUrl(ContactDialog::SecondSite())); });
    addSeparator(contact, "sepContactUs");
    QMenu *contactUs = contact->addMenu(QStringLiteral("联系我们"));
    contactUs->setObjectName(QStringLiteral("menuContactUs"));
    addCommand(contactUs, "actChat", QStringLiteral("在线QQ（要求本机装有QQ)"),
               [this] { openUrl(QUrl(ContactDialog::ChatLink())); });
    addSeparator(contactUs, "sepOtherContacts");
    addCommand(contactUs, "actOtherContacts", QStringLiteral("其他联系方式"), [this] {
        ContactDialog dialog(this);
        dialog.exec();
    });
}

// Permission 0, or a permission the current operator holds, passes silently. Any other value shows
// one of two wordings, one for modal forms and one for child windows, and returns false.
bool TFrmZuCuangKou::allowed(quint8 permission, bool modal) const {
    if (permission == NoPermissionTest || CurUser.GetQuanXian(permission))
        return true;
    const QString name = Permissions::name(permission);
    ShowTiShi(modal ? QStringLiteral("此操作需要：“") + name + QStringLiteral("”权限")
                    : QStringLiteral("该操作需要“") + name + QStringLiteral("”权限"));
    return false;
}

void TFrmZuCuangKou::openModal(const QString &className, const QString &itemText, quint8 permission,
                               const std::function<void(TFrmBase *)> &prepare) {
    if (!allowed(permission, true))
        return;
    // The modal form is owned here and destroyed when openModal returns, after ShowModalForm has
    // returned. A class that is not registered gives the "not yet finished" message.
    std::unique_ptr<TFrmBase> form(FormRegistry::create(className, this));
    if (!form) {
        ShowTiShi(QStringLiteral("“") + itemText + QStringLiteral("”功能尚未完成，暂时不能使用。"));
        return;
    }
    if (prepare)
        prepare(form.get());
    form->ShowModalForm();
}

void TFrmZuCuangKou::openChild(const QString &className, const QString &itemText, quint8 permission) {
    if (!allowed(permission, false))
        return;
    // The class is tested here only to show the "not yet finished" message. CreateMdiChild checks
    // the permission again and returns null without a message if creation fails.
    if (!FormRegistry::contains(className)) {
        ShowTiShi(QStringLiteral("“") + itemText + QStringLiteral("”功能尚未完成，暂时不能使用。"));
        return;
    }
    CreateMdiChild(className, permission);
}

TFrmBase *TFrmZuCuangKou::CreateMdiChild(const QString &className, quint8 permission) {
    if (!allowed(permission, false))
        return nullptr;
    TFrmBase *form = FormRegistry::create(className, this);
    if (!form)
        return nullptr;
    // The caller gets the form, or null when the permission is missing or the class cannot be
    // created.
    form->ShowAsMdiChild(m_mdiArea);
    return form;
}

void TFrmZuCuangKou::closeChild() {
    m_mdiArea->closeAllSubWindows();
}

// Tab bar -------------------------------------------------------------------------------------------

void TFrmZuCuangKou::tsAdd(const QString &vName, const QString &tsCaption) {
    Pgc1->AddPage(vName, tsCaption);
}

// An unknown tab name leaves the current tab unchanged; TsFree likewise ignores unknown names.
void TFrmZuCuangKou::TsActive(const QString &Name) {
    const int index = Pgc1->PageIndex(Name);
    if (index >= 0)
        Pgc1->setCurrentIndex(index);
}

void TFrmZuCuangKou::TsFree(const QString &TsName) {
    const int index = Pgc1->PageIndex(TsName);
    if (index >= 0)
        Pgc1->FreePage(index);
}

QSize TFrmZuCuangKou::childAreaSize() const {
    return m_mdiArea->viewport()->size();
}

TFrmBase *TFrmZuCuangKou::childByTab(const QString &tabName) const {
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        auto *form = qobject_cast<TFrmBase *>(window->widget());
        if (form && form->TabSheetName == tabName)
            return form;
    }
    return nullptr;
}

// A negative index, as when no tab is left, is ignored. A tab without a matching child window does
// nothing.
void TFrmZuCuangKou::Pgc1Change(int index) {
    if (index < 0)
        return;
    TFrmBase *form = childByTab(Pgc1->PageName(index));
    // The active sub-window is changed only when it differs, and updates are held off meanwhile so
    // the switch is painted once.
    if (form && form->MdiSubWindow() && m_mdiArea->activeSubWindow() != form->MdiSubWindow()) {
        setUpdatesEnabled(false);
        m_mdiArea->setActiveSubWindow(form->MdiSubWindow());
        setUpdatesEnabled(true);
    }
}

void TFrmZuCuangKou::Pgc1BtnClick(QToolButton *button) {
    // Each close button's object name is the prefix followed by its tab's name; stripping the
    // prefix gives the tab, and through it the child window.
    const QString prefix = TMyPageControl::closeButtonPrefix();
    QString tabName = button->objectName();
    if (tabName.startsWith(prefix))
        tabName.remove(0, prefix.size());
    TFrmBase *form = childByTab(tabName);
    if (!form || !form->MdiSubWindow())
        return;
    // close() returns false when the child refuses to close; the window then stays open and the
    // message shows the fixed error number.
    if (!form->MdiSubWindow()->close())
        ShowTiShi(QStringLiteral("关闭子窗体时出错，但不影响程序使用，错误号：%1").arg(CloseChildFailed));
}

void TFrmZuCuangKou::subWindowActivated(QMdiSubWindow *window) {
    // A null window arrives when no sub-window is active any more.
    if (!window)
        return;
    if (auto *form = qobject_cast<TFrmBase *>(window->widget()))
        form->FormActivate();
}

// Start-up ------------------------------------------------------------------------------------------

void TFrmZuCuangKou::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // All of this runs only on the first show; later shows, such as after a restore from
    // minimised, do nothing here.
    if (m_shown)
        return;
    m_shown = true;
    for (const char *name : {"sepBackup", "actBackup", "actRestore", "actUpdate"})
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setVisible(true);
    // The 1 ms single-shot timer lets the window finish showing before the start-up dialogs open
    // over it.
    if (m_startUpPending)
        tmr1.start(1);
}

void TFrmZuCuangKou::endWithoutQuestion() {
    // AskOnClose is cleared so that closeEvent does not ask for confirmation. The close is queued,
    // so startUpFinished(false) is emitted before the window actually closes.
    AskOnClose = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    emit startUpFinished(false);
}

void TFrmZuCuangKou::tmr1Timer() {
    tmr1.stop();
    // The application info must come first: the paths used below are read from AppInfo.
    SetAppInfo(QCoreApplication::arguments());
    // What an online update left behind.
    QFile::remove(AppInfo.AppPath + QStringLiteral("app.tmp4"));
    QDir().mkpath(AppInfo.SetPath);
    // From here on, relative paths resolve in the settings folder.
    QDir::setCurrent(AppInfo.SetPath);
    DemoAccountSet::ListOnFirstStart();
    setWindowTitle(AppInfo.Name + QStringLiteral(" V") + AppInfo.Version);

    // This child is opened only when its class is registered, before any account set is chosen,
    // and without a permission test.
    if (FormRegistry::contains(QStringLiteral("TFrmTuXinCanDan")))
        CreateMdiChild(QStringLiteral("TFrmTuXinCanDan"), NoPermissionTest);

    {
        // The chooser and the login dialog live in their own scopes, so each is destroyed before
        // the next step begins. Any refusal ends the program without asking.
        TFrmZangTaoXuanZe chooser(m_dm, this);
        chooser.ShowModalForm();
        if (!chooser.HadSelect) {
            endWithoutQuestion();
            return;
        }
    }
    {
        TFrmDenLu login(m_dm, this);
        login.exec();
        if (!login.CanLogin) {
            endWithoutQuestion();
            return;
        }
    }
    // A failed settings load also ends the program. Only after it succeeds are the status panels
    // filled and success signalled.
    if (!GetXtSz()) {
        endWithoutQuestion();
        return;
    }
    SetState();
    emit startUpFinished(true);
}

void TFrmZuCuangKou::placeMessagePanel() {
    // The panel spans the full width at about 43% of the height; for example, a height of 710 puts
    // its top at int(710 / 2.3) = 308.
    pnl1->setGeometry(0, int(height() / 2.3), width(), MessagePanelHeight);
}

void TFrmZuCuangKou::ShowMessagePanel(const QString &text) {
    pnl1->setText(text);
    placeMessagePanel();
    pnl1->raise();
    pnl1->show();
    // repaint() draws the text at once, because callers block right after showing the panel.
    pnl1->repaint();
}

void TFrmZuCuangKou::HideMessagePanel() {
    pnl1->hide();
}

void TFrmZuCuangKou::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    placeMessagePanel();
}

bool TFrmZuCuangKou::GetXtSz() {
    ShowMessagePanel(QStringLiteral("正在载入用户配置。。。"));
    // The menus and the working area are locked, not the window itself: a message box the
    // settings load shows must stay usable.
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    // Pending events are processed so the panel and the disabled state appear. User input is
    // excluded, so no command can start during the load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = m_dm.GetXtSz();
    HideMessagePanel();
    menuBar()->setEnabled(true);
    centralWidget()->setEnabled(true);
    return ok;
}

void TFrmZuCuangKou::SetState() {
    m_statePanels[0]->setText(QStringLiteral("当前账套： ") + ZtInfo.Name);
    m_statePanels[1]->setText(QStringLiteral("登录操作员： ") + CurUser.Name);
    m_statePanels[2]->setText(EditionText);
}

// Account-set commands ------------------------------------------------------------------------------

namespace {

// Shows the engine's progress lines in the message panel while a backup or restore runs; the
// empty line at the end takes the panel away before the outcome is shown.
std::function<void(const QString &)> progressIn(TFrmZuCuangKou *window, const QString &prefix) {
    // The clock is shared by every copy of the returned function. The first line always shows
    // because the clock is not yet started; after that, a line arriving within 50 ms of the last
    // shown one is dropped.
    auto clock = std::make_shared<QElapsedTimer>();
    return [window, prefix, clock](const QString &line) {
        if (line.isEmpty()) {
            window->HideMessagePanel();
            return;
        }
        if (clock->isValid() && clock->elapsed() < 50)
            return;
        clock->start();
        window->ShowMessagePanel(prefix + line.trimmed());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace

void TFrmZuCuangKou::backupClick() {
    AccountSets sets(m_dm);
    sets.Ztbf(progressIn(this, QStringLiteral("正在备份账套数据：")));
    // The panel is hidden again in case the engine returned without sending the empty closing
    // line.
    HideMessagePanel();
}

void TFrmZuCuangKou::restoreClick() {
    AccountSets sets(m_dm);
    const bool restored = sets.ZtHf(progressIn(this, QStringLiteral("正在恢复账套数据：")));
    HideMessagePanel();
    // After a successful restore the window is closed; the close still asks for confirmation while
    // AskOnClose is set.
    if (restored)
        close();
}

void TFrmZuCuangKou::clearAllDataClick() {
    AccountSets sets(m_dm);
    if (sets.QingChuSuoYouSuJu())
        close();
}

// Shut-down -----------------------------------------------------------------------------------------

void TFrmZuCuangKou::closeEvent(QCloseEvent *event) {
    // Once a close has been accepted, further close events are accepted without asking, and the
    // data module is not closed a second time.
    if (m_closing) {
        event->accept();
        return;
    }
    if (AskOnClose && !AskYesNo(QStringLiteral("确认要关闭软件吗？"))) {
        event->ignore();
        return;
    }
    m_closing = true;
    // The data module is closed before the child windows are.
    m_dm.CloseDm();
    closeChild();
    event->accept();
}
