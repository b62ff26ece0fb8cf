// The program as an operator meets it, on a fresh program folder: the account-set chooser, the
// login, the ready main window, the menu commands on the account set, and closing.
#include "AccountSetChooser.h"
#include "DataModule.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "ProgramSwap.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Opens its own connection to the file, apart from the data module's, and commits before
// returning, so the row is stored before the code under test reads it.
void execute(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c);
    t.execute(sql);
    t.commit();
}

// A read-only transaction whose result is the first column of the first row as an int; meant for
// "select count(*)" queries.
int count(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    return t.query(sql).value(0, 0).toInt();
}

// A missing button fails the test, but QVERIFY returns only from this helper; the caller carries
// on.
void click(QWidget *dialog, const char *button) {
    QPushButton *b = child<QPushButton>(dialog, button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// One row for shdzb, added after a backup or before clearing; both menu tests expect the count to
// be 0 afterwards.
const QString Note = QStringLiteral("insert into shdzb (lsh, djbh, ywrq, jsr) values "
                                    "('20111107120000001', 'No-NEW', '2011-11-07', '默认员工')");

} // namespace

// Each slot runs on a fresh temporary home with its own dialog service and data module.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpToTheReadyWindow();
    void startUpEndsWithoutQuestion_data();
    void startUpEndsWithoutQuestion();
    void closeQuestion();
    void chooserCreatesEntersAndDeletes();
    void chooserWithoutAccountSets();
    void demoMadeAtTheFirstStart_data();
    void demoMadeAtTheFirstStart();
    void enterInTheChooserActsOnce();
    void backupAndRestoreFromTheMenu();
    void ownPasswordAndClearAllDataFromTheMenu();

private:
    // With withFolder false, the row is listed in ztlb but its folder is never made, as if it had
    // been deleted by hand.
    void listAccountSet(const QString &name, const QString &folder, bool withFolder = true);
    // A main window on account set a1 with "默认员工" logged in, without the start-up dialogs.
    void logInDirectly(MainWindow &window);

    // Held in a unique_ptr so that cleanup() can remove the home last, after everything that used
    // its paths.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
};

void TestStartUp::init() {
    m_home = std::make_unique<TestHome>();
    // LUMORA_HOME is set before initAppPaths reads the arguments, so every path resolves inside
    // this test's home.
    qputenv("LUMORA_HOME", m_home->path().toUtf8());
    initAppPaths(QCoreApplication::arguments());
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
    // The close question stays on, so every close in these tests has to be answered through the
    // dialog service.
    setAskOnClose(true);
}

// The data module goes first, then the dialog service, then the home folder.
void TestStartUp::cleanup() {
    stopModalWatchers();
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_dm.reset();
    m_dialogs.reset();
    m_home.reset();
    currentOperator() = Operator();
}

void TestStartUp::listAccountSet(const QString &name, const QString &folder, bool withFolder) {
    execute(appPaths().dataFolder + QStringLiteral("main.mdb"),
            QStringLiteral("insert into ztlb (ztm, ztdir, jlrq) values ('%1', '%2', current_timestamp)")
                .arg(name, folder));
    if (withFolder)
        m_home->addAccountSet(folder);
}

// Follows the start-up order without its dialogs: list the set, make it current, open the settings
// database, log in with the digest of the empty password, show the window, then load settings and
// fill the status bar.
void TestStartUp::logInDirectly(MainWindow &window) {
    listAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    setCurrentAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    QVERIFY(m_dm->openSettingsDatabase());
    QString error;
    QVERIFY(m_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error));
    window.show();
    QVERIFY(window.loadSystemSettings());
    window.updateStatusBar();
}

// Sets up two account sets, a leftover folder with no database, a leftover previous executable and
// an INI with garbage around the LastZangTao entry, then drives the chooser and the login and
// checks the ready window.
void TestStartUp::startUpToTheReadyWindow() {
    listAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    listAccountSet(QStringLiteral("公司乙"), QStringLiteral("b2"));
    // What a deleted account set leaves once it is gone: no database.
    QDir(appPaths().dataFolder).mkpath(QStringLiteral("junk/sub"));
    {
        // What an online update leaves behind (the previous executable, beside the running one),
        // and a program INI file with garbage around the one entry that counts.
        QFile old(ProgramSwap::previousFile(QCoreApplication::applicationFilePath()));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QFile ini(appPaths().iniFile);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("\x01\xff\xfegarbage\r\n[ztxzSname\r\nFormWidth=-1\r\n[LastZangTao]\r\nLastZangTao="
                  "公司甲\r\n==\r\n");
    }

    // The start page opens first, behind the chooser; a plain window stands in for it.
    FormRegistry::add(QStringLiteral("GraphicMenu"), [](QWidget *parent) {
        auto *page = new FormBase(parent);
        page->setObjectName(QStringLiteral("StartPageStandIn"));
        page->setWindowTitle(QStringLiteral("图形菜单"));
        return page;
    });
    const auto unregister = qScopeGuard([] { FormRegistry::remove(QStringLiteral("GraphicMenu")); });
    MainWindow window(*m_dm);
    // The spy is created before show(), so the start-up result cannot be missed.
    QSignalSpy finished(&window, &MainWindow::startUpFinished);
    int listed = 0;
    QString chosen;
    whenModal(QStringLiteral("FrmZangTaoXuanZe"), [&](QWidget *dialog) {
        auto *chooser = static_cast<AccountSetChooser *>(dialog);
        listed = chooser->list().rowCount();
        // The chooser is expected to preselect 公司甲, the account set named by LastZangTao, despite
        // the garbage around that entry.
        chosen = chooser->list().value(chooser->currentRow(), QStringLiteral("ztm")).toString();
        click(dialog, "btn1");
    });
    QStringList loginMessages;
    QStringList names;
    whenModal(QStringLiteral("FrmDenLu"), [&](QWidget *dialog) {
        auto *name = child<QComboBox>(dialog, "cbb1");
        auto *password = child<QLineEdit>(dialog, "edt2");
        for (int i = 0; i < name->count(); ++i)
            names << name->itemText(i);
        const QList<QPair<QString, QString>> attempts = {{QStringLiteral("nobody"), QString()},
                                                         {QStringLiteral("默认员工"), QStringLiteral("x")},
                                                         {QStringLiteral("默认员工 "), QString()},
                                                         {QStringLiteral("默认员工"), QString()}};
        // Four tries in order: an unknown name, a wrong password, the right name with a trailing
        // space, then the right name with the empty password.
        for (const auto &[user, pass] : attempts) {
            name->setEditText(user);
            password->setText(pass);
            click(dialog, "btn1");
        }
        // Taken inside the dialog, so the list holds only what the login attempts showed.
        loginMessages = m_dialogs->texts();
    });
    window.show();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), true);

    QCOMPARE(listed, 2);
    QCOMPARE(chosen, QStringLiteral("公司甲"));
    QVERIFY(!QFile::exists(appPaths().dataFolder + QStringLiteral("junk")));
    QVERIFY(!QFile::exists(ProgramSwap::previousFile(QCoreApplication::applicationFilePath())));
    QCOMPARE(names, QStringList{QStringLiteral("默认员工")});
    // Three messages for four tries, because the last one succeeds silently; the trailing space is
    // not trimmed, so that name counts as unknown.
    QCOMPARE(loginMessages, (QStringList{QStringLiteral("此用户不存在！"), QStringLiteral("用户密码错误！"),
                                         QStringLiteral("此用户不存在！")}));
    // A maximised child window's title follows the program's, as the frame shows it.
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora送货单管理助手_单机版 V11.11.7 - [图形菜单]"));
    QCOMPARE(child<QLabel>(&window, "statePanel0")->text(), QStringLiteral("当前账套： 公司甲"));
    QCOMPARE(child<QLabel>(&window, "statePanel1")->text(), QStringLiteral("登录操作员： 默认员工"));
    QCOMPARE(currentOperator().name, QStringLiteral("默认员工"));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("actBackup"))->isVisible());
    QVERIFY(window.isVisible());
    const QList<QMdiSubWindow *> opened = window.mdiArea()->subWindowList();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->widget()->objectName(), QStringLiteral("StartPageStandIn"));

    // The last operator is remembered for this account set.
    QCOMPARE(iniReadString(QStringLiteral("LastUser"), QStringLiteral("FrmDenLu"),
                           currentAccountSet().iniFile, QString()),
             QStringLiteral("默认员工"));
    // A second login dialog must preselect the stored last user.
    LoginDialog again(*m_dm);
    again.show();
    QCOMPARE(child<QComboBox>(&again, "cbb1")->currentText(), QStringLiteral("默认员工"));
    again.reject();

    // The queued yes answers the close question; without it the close would be an unscripted
    // dialog.
    m_dialogs->queueAnswer(true);
    QVERIFY(window.close());
}

// Each step ends start-up at a different point: main.mdb truncated, the chooser closed or escaped,
// the login cancelled or escaped, or a1's dymb.mdb removed. Messages are compared by prefix, since
// engine text may follow them.
void TestStartUp::startUpEndsWithoutQuestion_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("messages");
    // Each message as it starts; engine texts follow some of them.
    QTest::newRow("settings database unreadable")
        << "list"
        << QStringList{QStringLiteral("连接账套数据库失败!错误信息如下:\r\n"),
                       QStringLiteral("取得账套列表失败!")};
    QTest::newRow("chooser closed") << "chooser" << QStringList();
    QTest::newRow("chooser escaped") << "chooser-escape" << QStringList();
    QTest::newRow("login cancelled") << "login" << QStringList();
    QTest::newRow("login escaped") << "login-escape" << QStringList();
    QTest::newRow("template database missing")
        << "settings"
        << QStringList{
               QStringLiteral("读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"
                              "错误号为：201104140944")};
}

void TestStartUp::startUpEndsWithoutQuestion() {
    QFETCH(QString, step);
    QFETCH(QStringList, messages);
    listAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    if (step == QLatin1String("settings"))
        QVERIFY(QFile::remove(appPaths().dataFolder + QStringLiteral("a1/dymb.mdb")));
    if (step == QLatin1String("list")) {
        QFile settings(appPaths().dataFolder + QStringLiteral("main.mdb"));
        // Cutting the file to 100 bytes leaves main.mdb unreadable as a database.
        QVERIFY(settings.resize(100));
    }

    MainWindow window(*m_dm);
    QSignalSpy finished(&window, &MainWindow::startUpFinished);
    // Without a list the chooser closes by itself.
    if (step != QLatin1String("list"))
        whenModal(QStringLiteral("FrmZangTaoXuanZe"), [step](QWidget *dialog) {
            if (step == QLatin1String("chooser-escape"))
                QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            else
                click(dialog, step == QLatin1String("chooser") ? "btn5" : "btn1");
        });
    // In the chooser and list rows the login never opens; cleanup() ends this unused watcher.
    whenModal(QStringLiteral("FrmDenLu"), [step](QWidget *dialog) {
        child<QComboBox>(dialog, "cbb1")->setEditText(QStringLiteral("默认员工"));
        if (step == QLatin1String("login-escape"))
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        else
            click(dialog, step == QLatin1String("login") ? "btn2" : "btn1");
    });
    window.show();
    QVERIFY(finished.wait(20000));
    // Every row ends start-up with false and hides the window, and no close question is expected,
    // since none is queued.
    QCOMPARE(finished.first().first().toBool(), false);
    QTRY_VERIFY(!window.isVisible());
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), messages.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(texts[i].startsWith(messages[i]), qPrintable(texts[i]));
    // Nothing under data/ was removed for want of a list.
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("a1/data.mdb")));
}

// A "no" answer must keep the window and the account-set connection open, and a later "yes" must
// close both connections.
void TestStartUp::closeQuestion() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    logInDirectly(window);
    m_dialogs->queueAnswer(false);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(m_dm->accountSetConnection().isOpen());
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("确认要关闭软件吗？")});

    m_dialogs->queueAnswer(true);
    QVERIFY(window.close());
    QVERIFY(!m_dm->accountSetConnection().isOpen());
    QVERIFY(!m_dm->settingsConnection().isOpen());
}

// Covers creating, deleting and entering account sets in one chooser, including one whose folder
// is missing.
void TestStartUp::chooserCreatesEntersAndDeletes() {
    listAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    // Listed, but its folder was deleted by hand.
    listAccountSet(QStringLiteral("公司乙"), QStringLiteral("b2"), false);
    AccountSetChooser chooser(*m_dm);
    chooser.setShownModally(true);
    chooser.initialize();
    chooser.show();
    QCOMPARE(chooser.list().rowCount(), 2);

    QStringList dialogMessages;
    whenModal(QStringLiteral("FrmZangTaoXinXi"), [&](QWidget *dialog) {
        // The name carries spaces around it; the folder "new-1" is refused for its hyphen, and
        // "New1" is accepted and stored as "new1".
        child<QLineEdit>(dialog, "Edtztm")->setText(QStringLiteral("  新公司 "));
        child<QLineEdit>(dialog, "EdtZtwjj")->setText(QStringLiteral("new-1"));
        click(dialog, "btn1");
        child<QLineEdit>(dialog, "EdtZtwjj")->setText(QStringLiteral("New1"));
        click(dialog, "btn1");
        dialogMessages = m_dialogs->texts();
    });
    // Input is queued before the button is clicked, because the click does not return until the
    // creation has finished.
    m_dialogs->queueInput(QStringLiteral("537"));
    click(&chooser, "btn2");
    QCOMPARE(dialogMessages.last(), QStringLiteral("账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"));
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("创建成功！"));
    QCOMPARE(chooser.list().rowCount(), 3);
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("new1/data.mdb")));

    // Delete the new one: the password, the question, then the row goes; the folder goes at the
    // next list fill.
    auto *grid = child<ListGrid>(&chooser, "DbGrd1");
    // Rows are found by their folder rather than by position, so the test does not depend on list
    // order.
    for (int r = 0; r < chooser.list().rowCount(); ++r)
        if (chooser.list().value(r, QStringLiteral("ztdir")).toString() == QLatin1String("new1"))
            grid->setCurrentRow(r);
    // Cleared so that lastMessage() refers to the deletion alone.
    m_dialogs->clear();
    m_dialogs->queueInput(QStringLiteral("537"));
    m_dialogs->queueAnswer(true);
    click(&chooser, "btn3");
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("删除账套成功！"));
    QCOMPARE(chooser.list().rowCount(), 2);
    QCOMPARE(grid->model()->rowCount(), 2);
    // The row is gone but the folder stays until the next time the list is filled.
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("new1")));

    // Entering the account set whose folder is missing makes it anew.
    for (int r = 0; r < chooser.list().rowCount(); ++r)
        if (chooser.list().value(r, QStringLiteral("ztdir")).toString() == QLatin1String("b2"))
            grid->setCurrentRow(r);
    click(&chooser, "btn1");
    QVERIFY(chooser.entered());
    QCOMPARE(currentAccountSet().folderName, QStringLiteral("b2"));
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("b2/data.mdb")));

    // Filling a new chooser removes new1's folder and preselects 公司乙, the set entered just before.
    AccountSetChooser next(*m_dm);
    next.setShownModally(true);
    next.initialize();
    next.show();
    QVERIFY(!QFile::exists(appPaths().dataFolder + QStringLiteral("new1")));
    QCOMPARE(next.list().value(next.currentRow(), QStringLiteral("ztm")).toString(),
             QStringLiteral("公司乙"));
    next.reject();
}

// Builds data/ by hand: one folder with an account set and one empty folder. The chooser lists
// nothing, keeps the first and removes the second.
void TestStartUp::chooserWithoutAccountSets() {
    // An empty list (ztlb emptied, main.mdb replaced) takes no notes with it: the account set
    // stays for 建立新的账套 to list again, a folder without one goes.
    m_home->addAccountSet(QStringLiteral("orphan"));
    QDir(appPaths().dataFolder).mkpath(QStringLiteral("empty"));
    AccountSetChooser chooser(*m_dm);
    chooser.setShownModally(true);
    chooser.initialize();
    chooser.show();
    QCOMPARE(chooser.list().rowCount(), 0);
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("orphan/data.mdb")));
    QVERIFY(!QFile::exists(appPaths().dataFolder + QStringLiteral("empty")));
    // Delete with no rows shows nothing; only the Enter button reports that there is no account
    // set.
    click(&chooser, "btn3");
    click(&chooser, "btn1");
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("没有登录的账套")});
    QVERIFY(!chooser.entered());
    chooser.reject();
}

void TestStartUp::demoMadeAtTheFirstStart_data() {
    QTest::addColumn<bool>("makes");
    QTest::newRow("made") << true;
    QTest::newRow("cannot be made") << false;
}

void TestStartUp::demoMadeAtTheFirstStart() {
    QFETCH(bool, makes);
    // The program's maker stands in with a copy of the template account set, or fails.
    QStringList asked;
    // Records every folder it is asked for and always sets the error text, which only the failing
    // row expects to find in the log.
    const auto maker = [&asked, makes](const QString &folder, QString *error) {
        asked << folder;
        *error = QStringLiteral("磁盘已满");
        return makes && copyFolder(appPaths().programFolder + QStringLiteral("defzt"), folder);
    };
    // Two starts on the same home: once made, the demo is listed at the second start and not asked
    // for again; a failure is asked for again.
    for (int start = 1; start <= 2; ++start) {
        MainWindow window(*m_dm);
        window.makeDemoAccountSet = maker;
        QSignalSpy finished(&window, &MainWindow::startUpFinished);
        QStringList listed;
        whenModal(QStringLiteral("FrmZangTaoXuanZe"), [&listed](QWidget *dialog) {
            const auto &list = static_cast<AccountSetChooser *>(dialog)->list();
            for (int r = 0; r < list.rowCount(); ++r)
                listed << list.value(r, QStringLiteral("ztm")).toString();
            click(dialog, "btn5");
        });
        window.show();
        QVERIFY(finished.wait(20000));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(listed, makes ? QStringList{QStringLiteral("演示账套")} : QStringList());
    }
    // Made once; a failure is logged and the next start tries again.
    const QString demo = appPaths().dataFolder + QStringLiteral("demo");
    QCOMPARE(asked, (makes ? QStringList{demo} : QStringList{demo, demo}));
    QFile log(appPaths().logFile);
    // For the row that makes the demo, the log may be missing or simply lack the line; either way
    // the expression equals !makes.
    QCOMPARE(log.open(QIODevice::ReadOnly) && log.readAll().contains("演示账套建立失败：磁盘已满"), !makes);
}

void TestStartUp::enterInTheChooserActsOnce() {
    // Listed, its folder gone, and no template folder to make it anew from: entering fails.
    listAccountSet(QStringLiteral("公司乙"), QStringLiteral("b2"), false);
    listAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
    // Removing the template folder means the missing b2 folder cannot be made again.
    QVERIFY(QDir(appPaths().programFolder + QStringLiteral("defzt")).removeRecursively());
    AccountSetChooser chooser(*m_dm);
    chooser.setShownModally(true);
    chooser.initialize();
    chooser.show();
    auto *grid = child<ListGrid>(&chooser, "DbGrd1");
    // The grid must hold focus when the chooser opens, so key presses go to it.
    QCOMPARE(chooser.focusWidget(), grid);
    for (int r = 0; r < chooser.list().rowCount(); ++r)
        if (chooser.list().value(r, QStringLiteral("ztdir")).toString() == QLatin1String("b2"))
            grid->setCurrentRow(r);
    // Return on b2 has to report the write failure and leave the chooser open.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！")});
    QVERIFY(!chooser.entered());

    // The same key on a good row enters it, once.
    m_dialogs->clear();
    // Moving with the arrow keys must not enter anything; the message list is checked again at the
    // end.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Down);
    for (int r = 0; r < chooser.list().rowCount(); ++r)
        if (chooser.list().value(r, QStringLiteral("ztdir")).toString() == QLatin1String("a1"))
            grid->setCurrentRow(r);
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    QTest::keyClick(grid, Qt::Key_Enter);
    QVERIFY(chooser.entered());
    QCOMPARE(currentAccountSet().folderName, QStringLiteral("a1"));
    // Enter must accept the dialog exactly once.
    QCOMPARE(accepted.size(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestStartUp::backupAndRestoreFromTheMenu() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    logInDirectly(window);
    QTemporaryDir backups;
    const QString file = backups.path() + QStringLiteral("/a1.LumBak");
    // The queued file answers the save-file prompt with a path in a temporary folder.
    m_dialogs->queueFile(file);
    window.findChild<QAction *>(QStringLiteral("actBackup"))->trigger();
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("账套数据备份成功！"));
    QVERIFY(!child<QLabel>(&window, "pnl1")->isVisible());

    const QString data = appPaths().dataFolder + QStringLiteral("a1/data.mdb");
    // The row is added after the backup, so a restore from that file is expected to leave shdzb
    // empty.
    execute(data, Note);
    // Consumed in order: the first question, the file to restore from, then the second question.
    m_dialogs->queueAnswer(true);
    m_dialogs->queueFile(file);
    m_dialogs->queueAnswer(true);
    window.findChild<QAction *>(QStringLiteral("actRestore"))->trigger();
    QCOMPARE(m_dialogs->lastMessage().text,
             QStringLiteral("账套数据恢复成功！软件将自动关闭，请重新启动本软件！"));
    QVERIFY(!window.isVisible());
    // After a restore the program closes without asking the close question.
    QVERIFY(!m_dialogs->texts().contains(QStringLiteral("确认要关闭软件吗？")));
    QCOMPARE(count(data, QStringLiteral("select count(*) from shdzb")), 0);
}

void TestStartUp::ownPasswordAndClearAllDataFromTheMenu() {
    MainWindow window(*m_dm, MainWindow::StartUp::Skip);
    logInDirectly(window);
    // The first input is empty, matching the empty password logIn used; the next two give the same
    // new text.
    m_dialogs->queueInput(QString());
    m_dialogs->queueInput(QStringLiteral("新密码"));
    m_dialogs->queueInput(QStringLiteral("新密码"));
    window.findChild<QAction *>(QStringLiteral("actChangePassword"))->trigger();
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("密码修改成功！"));
    QString error;
    // Logging in with the new digest proves the change was stored.
    QVERIFY(m_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QStringLiteral("新密码")), error));

    const QString data = appPaths().dataFolder + QStringLiteral("a1/data.mdb");
    execute(data, Note);
    m_dialogs->queueAnswer(true);
    window.findChild<QAction *>(QStringLiteral("actClearAllData"))->trigger();
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("数据清除成功，软件将自动关闭！"));
    QVERIFY(!window.isVisible());
    // Closes the data module's connections before the helper opens the file with its own.
    m_dm->closeConnections();
    QCOMPARE(count(data, QStringLiteral("select count(*) from shdzb")), 0);
    // The reset brings back the empty password.
    QCOMPARE(count(data, QStringLiteral("select count(*) from ygzl where mm is null")), 1);
}

// QTEST_MAIN runs each slot between init() and cleanup().
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
