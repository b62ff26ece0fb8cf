// The operator window and the permission dialog on a real account set: adding employees as
// operators through the employee chooser, removing them, passwords and permissions, and what the
// commands 1139 to 1141 do to the list and to the logged-in operator.
#include "DataPacket.h"
#include "ErrorNumbers.h"
#include "FormRegistry.h"
#include "LoggedInAccountSet.h"
#include "ModalDriver.h"
#include "OperatorAdministration.h"
#include "OperatorsDialog.h"
#include "PermissionsDialog.h"
#include "ScriptedDialogService.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The employee list as a chooser: picks `choice` (nothing when empty) as soon as it is open.
class FakeEmployeeList final : public FormBase {
public:
    // `selectionMode` points into the test, so the test can see whether the operator window opened
    // the list as a chooser.
    FakeEmployeeList(QWidget *parent, const QString &choice, bool *selectionMode)
        : FormBase(parent), m_choice(choice), m_selectionMode(selectionMode) {}

protected:
    // Records the mode as soon as the form is shown, then makes the choice.
    void formShown() override {
        FormBase::formShown();
        *m_selectionMode = isSelectionMode();
        // Queued so that the choice runs on a later turn of the event loop, after the form is up,
        // rather than inside formShown.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // An empty choice rejects the form, the same as the user closing the chooser
                // without picking anyone.
                if (m_choice.isEmpty()) {
                    reject();
                    return;
                }
                // The operator window receives the employee only through this record's "ygxm"
                // name. A name with no matching employee, such as "王五", reaches the window's add
                // code and fails there.
                setSelectedRecord(
                    {{QStringLiteral("ygxm"), m_choice}, {QStringLiteral("id"), QStringLiteral("x")}});
                accept();
            },
            Qt::QueuedConnection);
    }

private:
    QString m_choice;
    bool *m_selectionMode;
};

// Fails the test if no button has that object name; otherwise sends one left click.
void click(QWidget *dialog, const char *button) {
    QPushButton *b = child<QPushButton>(dialog, button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Builds a failure text the way the error reports end, e.g. errorText("X", 7) gives "X错误号为：7".
QString errorText(const QString &text, qint64 number) {
    return text + QStringLiteral("错误号为：") + QString::number(number);
}

const QString Me = LoggedInAccountSet::Operator;
// 38 characters, as an older version stored them: 1, 2, 8 and 38 granted.
const QString ShortPermissions = QStringLiteral("11000001") + QString(29, u'0') + u'1';

} // namespace

// Each test starts from four employees. 张三 holds a password and the 38-character string but is not
// an operator. Li is an operator with permissions "1". LI is neither, and has no permissions. The
// logged-in default operator holds every permission.
class TestOperators : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addAndRemove();
    void chooserNotBuiltYet();
    void commandsOfOtherWindows();
    void passwordOfAnotherOperator();
    void ownPassword();
    void permissionsOfAnotherOperator();
    void ownPermissions();
    void permissionsOfSomeoneNoLongerAnOperator();
    void theLastAdministratorStays();

private:
    // The operator window, open as the menu opens it.
    std::unique_ptr<OperatorsDialog> openOperators();
    // The fake chooser reads m_choice when the registry builds it, so this must be called before
    // the click that opens the list.
    void chooseNext(const QString &employee) { m_choice = employee; }
    // Returns kdl, mm and qx for the name, or an empty list unless exactly one employee has that
    // name.
    QVariantList employee(const QString &name);

    std::unique_ptr<LoggedInAccountSet> m_set;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QString m_choice;
    // Written by FakeEmployeeList through the pointer handed to it.
    bool m_selectionMode = false;
};

void TestOperators::init() {
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_set = std::make_unique<LoggedInAccountSet>();
    QVERIFY(m_set->loggedIn());
    m_set->addEmployee(QStringLiteral("2"), QStringLiteral("张三"), false, ShortPermissions);
    m_set->execute(QStringLiteral("update ygzl set mm = 'oldsecret' where ygxm = '张三'"));
    m_set->addEmployee(QStringLiteral("3"), QStringLiteral("Li"), true, QStringLiteral("1"));
    m_set->addEmployee(QStringLiteral("4"), QStringLiteral("LI"));
    // The factory captures `this`, so each chooser built during a test sees the current m_choice
    // and reports into m_selectionMode.
    FormRegistry::add(QStringLiteral("EmployeeList"), [this](QWidget *parent) {
        return new FakeEmployeeList(parent, m_choice, &m_selectionMode);
    });
}

// The registry entry is removed so that no later test builds a chooser pointing at a destroyed
// test object.
void TestOperators::cleanup() {
    FormRegistry::remove(QStringLiteral("EmployeeList"));
    stopModalWatchers();
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    // Every input queued with queueInput or queueInputCancel was consumed by a prompt.
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_set.reset();
    m_dialogs.reset();
}

// Shown as the menu shows it: marked modal and initialized before show. The unique_ptr keeps the
// window alive for the whole test.
std::unique_ptr<OperatorsDialog> TestOperators::openOperators() {
    auto dialog = std::make_unique<OperatorsDialog>(m_set->dm());
    dialog->setShownModally(true);
    dialog->initialize();
    dialog->show();
    return dialog;
}

QVariantList TestOperators::employee(const QString &name) {
    const DataTable rows =
        m_set->query(QStringLiteral("select kdl, mm, qx from ygzl where ygxm = '%1'").arg(name));
    return rows.rowCount() == 1 ? rows.row(0) : QVariantList();
}

void TestOperators::addAndRemove() {
    auto dialog = openOperators();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("操作员管理"));
    // Only employees with the login flag set appear: Li and the default operator, but not 张三 or
    // LI.
    QCOMPARE(dialog->names(), (QStringList{QStringLiteral("Li"), Me}));
    CommandRecorder recorder;

    // An employee chosen in the list becomes an operator with the password and permissions it had.
    chooseNext(QStringLiteral("张三"));
    click(dialog.get(), "btnAdd");
    // Confirms the list was opened for choosing rather than for browsing.
    QVERIFY(m_selectionMode);
    QCOMPARE(m_dialogs->takeMessages().value(0).text, QStringLiteral("添加操作员成功！"));
    QCOMPARE(employee(QStringLiteral("张三")),
             (QVariantList{qint64(1), QStringLiteral("oldsecret"), ShortPermissions}));
    m_set->dispatchAll();
    // Adding queues exactly one command, and it reaches the receivers only when dispatchAll runs.
    QCOMPARE(recorder.commands.size(), 1);
    const Command added = recorder.commands.takeFirst();
    QCOMPARE(added.messageId, 1139);
    QCOMPARE(added.param1.toString(), QStringLiteral("张三"));
    // The command names the operator window as its sender.
    QCOMPARE(added.senderHandle, dialog->handle());
    DataTable row;
    // The command's first packet carries the new operator's row, including the permissions string
    // it kept.
    QVERIFY(DataPacket::load(added.packets.value(0), row));
    QCOMPARE(row.value(0, QStringLiteral("qx")).toString(), ShortPermissions);
    QCOMPARE(dialog->names(), (QStringList{QStringLiteral("Li"), Me, QStringLiteral("张三")}));
    // The newly added operator becomes the selected row.
    QCOMPARE(dialog->currentName(), QStringLiteral("张三"));

    // An operator already, whatever the letter case; nothing chosen.
    chooseNext(QStringLiteral("LI"));
    click(dialog.get(), "btnAdd");
    chooseNext(QString());
    click(dialog.get(), "btnAdd");
    // Choosing "LI" is refused because "Li" is already an operator, so the check ignores letter
    // case. Choosing nothing adds no message of its own.
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("此员工已经是操作员！")});
    // The refusal left LI's login flag cleared.
    QCOMPARE(employee(QStringLiteral("LI")).value(0), QVariant(qint64(0)));
    m_dialogs->clear();

    // An employee deleted while the list was open is not added, and no window hears of it.
    chooseNext(QStringLiteral("王五"));
    click(dialog.get(), "btnAdd");
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QCOMPARE(m_dialogs->lastMessage().text,
             errorText(QStringLiteral("添加操作员失败!错误：员工“王五”不存在！"),
                       ErrorNumbers::OperatorAddFailed));
    // A failed add queues no command.
    QCOMPARE(m_set->dm().commandQueue().count(), 0);
    m_dialogs->clear();

    // The logged-in operator cannot remove itself.
    dialog->selectName(Me);
    click(dialog.get(), "btnDelete");
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("当前登录操作员不能被删除!")});
    // The refused removal left the operator's login flag set.
    QCOMPARE(employee(Me).value(0), QVariant(qint64(1)));
    m_dialogs->clear();

    // Removing clears the login flag only.
    dialog->selectName(QStringLiteral("张三"));
    click(dialog.get(), "btnDelete");
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("操作员删除成功！")});
    // The password and permissions are kept, so re-adding restores them.
    QCOMPARE(employee(QStringLiteral("张三")),
             (QVariantList{qint64(0), QStringLiteral("oldsecret"), ShortPermissions}));
    m_set->dispatchAll();
    QCOMPARE(recorder.commands.value(0).messageId, 1141);
    QCOMPARE(recorder.commands.value(0).param1.toString(), QStringLiteral("张三"));
    QCOMPARE(dialog->names(), (QStringList{QStringLiteral("Li"), Me}));
    m_dialogs->clear();

    // One that another window removed meanwhile is not removed "successfully" once more.
    dialog->selectName(QStringLiteral("Li"));
    // Simulates another window removing Li after the list was shown; the removal then finds no
    // operator.
    m_set->execute(QStringLiteral("update ygzl set kdl = 0 where ygxm = 'Li'"));
    click(dialog.get(), "btnDelete");
    QCOMPARE(m_dialogs->lastMessage().text, errorText(QStringLiteral("删除操作员失败!错误：操作员不存在！"),
                                                      ErrorNumbers::OperatorDeleteFailed));
    QCOMPARE(m_set->dm().commandQueue().count(), 0);
    m_dialogs->clear();

    // Once removed, the employee can be chosen again and comes back as it was.
    chooseNext(QStringLiteral("张三"));
    click(dialog.get(), "btnAdd");
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("添加操作员成功！")});
    QCOMPARE(employee(QStringLiteral("张三")),
             (QVariantList{qint64(1), QStringLiteral("oldsecret"), ShortPermissions}));
}

// Without a registered "EmployeeList" form, the add button only reports that choosing is not
// available.
void TestOperators::chooserNotBuiltYet() {
    FormRegistry::remove(QStringLiteral("EmployeeList"));
    auto dialog = openOperators();
    click(dialog.get(), "btnAdd");
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("“选择”功能尚未完成，暂时不能使用。")});
}

// Commands queued with no sender window stand for changes made elsewhere. They update the list
// without touching the logged-in operator and raise no messages.
void TestOperators::commandsOfOtherWindows() {
    auto dialog = openOperators();
    dialog->selectName(Me);
    const Operator before = currentOperator();
    // 1139 adds the named operator to the list, and the selection stays where it was.
    m_set->dm().commandQueue().add(1139, QStringLiteral("新人"), QVariant(), VariantArray());
    m_set->dispatchAll();
    QCOMPARE(dialog->names(), (QStringList{QStringLiteral("Li"), Me, QStringLiteral("新人")}));
    QCOMPARE(dialog->currentName(), Me);
    m_set->dm().commandQueue().add(1141, QStringLiteral("Li"), QVariant(), VariantArray());
    m_set->dispatchAll();
    QCOMPARE(dialog->names(), (QStringList{Me, QStringLiteral("新人")}));
    QCOMPARE(dialog->currentName(), Me);
    // The row selected goes: its neighbour is selected.
    dialog->selectName(QStringLiteral("新人"));
    m_set->dm().commandQueue().add(1141, QStringLiteral("新人"), QVariant(), VariantArray());
    m_set->dispatchAll();
    QCOMPARE(dialog->names(), QStringList{Me});
    QCOMPARE(dialog->currentName(), Me);
    QCOMPARE(currentOperator().permissions, before.permissions);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestOperators::passwordOfAnotherOperator() {
    auto dialog = openOperators();
    dialog->selectName(QStringLiteral("Li"));

    // Typed twice and masked; entries that differ change nothing.
    m_dialogs->queueInput(QStringLiteral("abc"));
    m_dialogs->queueInput(QStringLiteral("abd"));
    click(dialog.get(), "btnPassword");
    const QList<DialogMessage> asked = m_dialogs->takeMessages();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[0].text, QStringLiteral("请输入新密码!"));
    QCOMPARE(asked[0].mask, QChar(u'*'));
    QCOMPARE(asked[1].text, QStringLiteral("请确认您的新密码!"));
    QCOMPARE(asked[1].mask, QChar(u'*'));
    QCOMPARE(asked[2].text, QStringLiteral("两次所输入的密码不相同!"));
    QVERIFY(employee(QStringLiteral("Li")).value(1).isNull());

    // Cancelling the first prompt ends the exchange after that single prompt.
    m_dialogs->queueInputCancel();
    click(dialog.get(), "btnPassword");
    QCOMPARE(m_dialogs->takeMessages().size(), 1);

    m_dialogs->queueInput(QStringLiteral("新密码"));
    m_dialogs->queueInput(QStringLiteral("新密码"));
    click(dialog.get(), "btnPassword");
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("密码修改成功!"));
    // The column stores the digest of the password, not the text typed.
    QCOMPARE(employee(QStringLiteral("Li")).value(1).toString(), passwordDigest(QStringLiteral("新密码")));

    // An operator removed meanwhile does not get a password "successfully".
    m_set->execute(QStringLiteral("update ygzl set kdl = 0 where ygxm = 'Li'"));
    m_dialogs->queueInput(QStringLiteral("x"));
    m_dialogs->queueInput(QStringLiteral("x"));
    click(dialog.get(), "btnPassword");
    QCOMPARE(m_dialogs->lastMessage().text, errorText(QStringLiteral("修改用户密码错误!错误：操作员不存在！"),
                                                      ErrorNumbers::OperatorPasswordFailed));
    QCOMPARE(employee(QStringLiteral("Li")).value(1).toString(), passwordDigest(QStringLiteral("新密码")));
}

void TestOperators::ownPassword() {
    auto dialog = openOperators();
    dialog->selectName(Me);
    // For the logged-in operator, the old password is asked first, and a wrong one stops before
    // any new password is asked.
    m_dialogs->queueInput(QStringLiteral("wrong"));
    click(dialog.get(), "btnPassword");
    const QList<DialogMessage> refused = m_dialogs->takeMessages();
    QCOMPARE(refused.value(0).text, QStringLiteral("此为当前登录用户需要先输入旧密码!"));
    QCOMPARE(refused.value(0).mask, QChar(u'*'));
    QCOMPARE(refused.value(1).text, QStringLiteral("旧密码输入错误!"));

    // The empty string matches, because the default operator logged in with the digest of an empty
    // password. The new-password prompt then differs from the one shown for other operators.
    m_dialogs->queueInput(QString());
    m_dialogs->queueInput(QStringLiteral("mine"));
    m_dialogs->queueInput(QStringLiteral("mine"));
    click(dialog.get(), "btnPassword");
    // No success message follows the three prompts.
    QCOMPARE(m_dialogs->texts(),
             (QStringList{QStringLiteral("此为当前登录用户需要先输入旧密码!"),
                          QStringLiteral("请输入当前操作员新密码!"), QStringLiteral("请确认您的新密码!")}));
    QCOMPARE(employee(Me).value(1).toString(), passwordDigest(QStringLiteral("mine")));
    // The logged-in operator's stored digest is updated together with the table.
    QCOMPARE(currentOperator().passwordDigest, passwordDigest(QStringLiteral("mine")));
    // The data module still knows the operator.
    QStringList names;
    QVERIFY(OperatorAdministration(m_set->dm()).operatorNames(names));

    // Taken off the operators meanwhile: the data module no longer knows the operator, the password
    // stays and the operator hears why.
    m_set->execute("update ygzl set kdl = 0 where ygxm = '" + Me + "'");
    m_dialogs->queueInput(QStringLiteral("mine"));
    m_dialogs->queueInput(QStringLiteral("other"));
    m_dialogs->queueInput(QStringLiteral("other"));
    click(dialog.get(), "btnPassword");
    QCOMPARE(m_dialogs->lastMessage().text, errorText(QStringLiteral("修改用户密码失败!错误：此用户不存在！"),
                                                      ErrorNumbers::OperatorOwnPasswordFailed));
    QCOMPARE(employee(Me).value(1).toString(), passwordDigest(QStringLiteral("mine")));
    QCOMPARE(currentOperator().passwordDigest, passwordDigest(QStringLiteral("mine")));
}

void TestOperators::permissionsOfAnotherOperator() {
    // Makes 张三 an operator directly in the table, keeping the 38-character permissions.
    m_set->execute(QStringLiteral("update ygzl set kdl = 1 where ygxm = '张三'"));
    const QString mine = currentOperator().permissions;
    CommandRecorder recorder;
    {
        PermissionsDialog dialog(m_set->dm(), QStringLiteral("张三"));
        dialog.setShownModally(true);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("操作员权限设置  操作员：张三"));
        // The heading label repeats the window title, operator name included.
        QCOMPARE(child<QLabel>(&dialog, "lbl1")->text(), dialog.windowTitle());
        // What a short string lacks is not granted.
        QList<int> granted;
        // Numbers with no box are skipped. Of the 38 characters, only 8 and 38 come out checked,
        // and numbers past the end of the string come out unchecked.
        for (int n = 1; n <= 44; ++n)
            if (dialog.box(n) && dialog.box(n)->isChecked())
                granted << n;
        QCOMPARE(granted, (QList<int>{8, 38}));
        // Checking 4 and 40 and clearing 8 leaves positions 4, 38 and 40 granted. That is indices
        // 3, 37 and 39 of the 44-character string built below.
        dialog.box(4)->setChecked(true);
        dialog.box(8)->setChecked(false);
        dialog.box(40)->setChecked(true);
        click(&dialog, "btnSave");
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("修改权限成功！")});
        // A successful save closes the dialog.
        QVERIFY(!dialog.isVisible());
    }
    // All 44 written; the end markers and number 2 as "0".
    QString expected(44, u'0');
    expected[3] = expected[37] = expected[39] = u'1';
    QCOMPARE(employee(QStringLiteral("张三")).value(2).toString(), expected);
    m_set->dispatchAll();
    QCOMPARE(recorder.commands.size(), 1);
    // 1140 carries the operator's name and the full new string.
    QCOMPARE(recorder.commands[0].messageId, 1140);
    QCOMPARE(recorder.commands[0].param1.toString(), QStringLiteral("张三"));
    QCOMPARE(recorder.commands[0].param2.toString(), expected);
    // Saving another operator's permissions leaves the logged-in operator's copy alone.
    QCOMPARE(currentOperator().permissions, mine);

    // Another operator's 操作员管理 may be taken away.
    PermissionsDialog again(m_set->dm(), QStringLiteral("张三"));
    again.setShownModally(true);
    again.show();
    QVERIFY(again.box(4)->isChecked());
    again.box(4)->setChecked(false);
    click(&again, "btnSave");
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("修改权限成功！"));
    // Index 3 is permission number 4.
    QCOMPARE(employee(QStringLiteral("张三")).value(2).toString().at(3), QChar(u'0'));
}

void TestOperators::ownPermissions() {
    PermissionsDialog dialog(m_set->dm(), Me);
    dialog.setShownModally(true);
    // The default operator's permissions are 300 characters of '1', so every box starts checked.
    dialog.show();
    QVERIFY(dialog.box(3)->isChecked() && dialog.box(40)->isChecked());

    // Clearing 4 for oneself is refused: the dialog stays open and the stored string is unchanged.
    dialog.box(4)->setChecked(false);
    click(&dialog, "btnSave");
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("修改当前操作员的权限时，“操作员管理权限”必须选择！")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(employee(Me).value(2).toString(), QString(300, u'1'));

    dialog.box(4)->setChecked(true);
    dialog.box(3)->setChecked(false);
    click(&dialog, "btnSave");
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("修改权限成功！"));
    const QString stored = employee(Me).value(2).toString();
    // Any successful save rewrites the string at 44 characters, the 300 stored ones included.
    QCOMPARE(stored.size(), 44);
    // The new permissions apply as soon as the command goes round.
    QVERIFY(currentOperator().hasPermission(3));
    m_set->dispatchAll();
    QCOMPARE(currentOperator().permissions, stored);
    QVERIFY(!currentOperator().hasPermission(3));
    QVERIFY(currentOperator().hasPermission(4));
}

void TestOperators::permissionsOfSomeoneNoLongerAnOperator() {
    // Not an operator when the dialog opens: said, and the dialog closes.
    PermissionsDialog gone(m_set->dm(), QStringLiteral("LI"));
    gone.setShownModally(true);
    gone.show();
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("操作员不存在！")});
    // The close happens later in the event loop, so this polls until the dialog is hidden.
    QTRY_VERIFY(!gone.isVisible());
    m_dialogs->clear();

    // Removed while the dialog was open: the save fails instead of reporting success.
    PermissionsDialog dialog(m_set->dm(), QStringLiteral("Li"));
    dialog.setShownModally(true);
    dialog.show();
    // Li stops being an operator after the dialog has opened; the save then reports an error,
    // stays open and queues no command.
    m_set->execute(QStringLiteral("update ygzl set kdl = 0 where ygxm = 'Li'"));
    click(&dialog, "btnSave");
    QCOMPARE(m_dialogs->texts(), QStringList{errorText(QStringLiteral("修改权限出错！操作员不存在！"),
                                                       ErrorNumbers::PermissionsSaveFailed)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_set->dm().commandQueue().count(), 0);
}

// Only the logged-in operator holds permission 4, since Li has only "1" and 张三 is not an operator.
void TestOperators::theLastAdministratorStays() {
    OperatorAdministration admin(m_set->dm());
    // All 44 granted except index 3, which is permission 4.
    QString without(44, u'1');
    without[3] = u'0';
    const QString refusal = QStringLiteral("至少要保留一个拥有“操作员管理”权限的操作员！");
    QString error;
    // The only operator who may manage operators can neither lose that nor go.
    QVERIFY(!admin.setPermissions(Me, without, 0, error));
    QCOMPARE(error, refusal);
    QVERIFY(!admin.removeOperator(Me, 0, error));
    QCOMPARE(error, refusal);
    QCOMPARE(employee(Me).value(0), QVariant(qint64(1)));
    QCOMPARE(employee(Me).value(2).toString(), QString(300, u'1'));
    QCOMPARE(m_set->dm().commandQueue().count(), 0);
    // Once another holds it, the first may give it up.
    QVERIFY(admin.setPermissions(QStringLiteral("Li"), QStringLiteral("0001"), 0, error));
    QVERIFY(admin.setPermissions(Me, without, 0, error));
    QCOMPARE(employee(Me).value(2).toString(), without);
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
