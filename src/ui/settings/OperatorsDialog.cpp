/*
 * Runs the operator management window: a one-column grid of operator names kept in m_table, with
 * buttons to add, remove, edit permissions and change passwords. The list is read from
 * OperatorAdministration when the form is shown, and a failed read makes the dialog reject itself.
 * Adding and removing only call OperatorAdministration and report the outcome. The grid itself
 * changes in executeCommand, when the matching command arrives from this or any other window, and
 * that step also keeps the selection sensible. Changing a password takes a different path for the
 * logged-in operator than for anyone else.
 */
#include "OperatorsDialog.h"

#include "DataModule.h"
#include "DataTableModel.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FormOpening.h"
#include "GlobalInfo.h"
#include "ListGrid.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "PermissionsDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The field read from the chosen employee record is also the only field of m_table and the only
// grid column, so all three use this one name.
const QString NameField = QStringLiteral("ygxm");
const QChar PasswordMask(u'*');

// Auto-default is off so that none of these buttons becomes the default button when it takes
// focus, which would let Enter press it.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Asks for a new password twice, masked. False when the operator cancelled or the two differ
// (said so).
bool askNewPassword(const QString &prompt, QString &password) {
    // Because of the short-circuit, the confirmation box only opens after the first box was
    // accepted. Cancelling either box returns false with no message.
    QString confirmation;
    if (!inputBox(prompt, password, PasswordMask) ||
        !inputBox(QStringLiteral("请确认您的新密码!"), confirmation, PasswordMask))
        return false;
    // The comparison is exact and case-sensitive.
    if (password != confirmation) {
        showInfo(QStringLiteral("两次所输入的密码不相同!"));
        return false;
    }
    return true;
}

} // namespace

OperatorsDialog::OperatorsDialog(DataModule &dm, QWidget *parent)
    : FormBase(parent), m_dm(dm), m_operators(dm) {
    setObjectName(QStringLiteral("FrmCaoZuoYuanGuanLi"));
    setWindowTitle(QStringLiteral("操作员管理"));

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QStringLiteral("操作员管理"), 16);

    ColumnInfo nameColumn;
    nameColumn.fieldName = NameField;
    nameColumn.caption = QStringLiteral("操作员名");
    nameColumn.width = 150;
    nameColumn.type = ColumnType::Text;
    m_columns.columns = {nameColumn};
    // m_table gets one text field under NameField, matching the grid's single column.
    m_table.setFields({FieldDef{NameField, FieldKind::Text, 20}});
    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("grdOperators"));
    m_grid->setColumnSet(m_columns);
    m_grid->setTable(&m_table);
    m_grid->setMinimumWidth(260);

    QPushButton *addButton = makeButton(this, "btnAdd", QStringLiteral("添加"));
    QPushButton *deleteButton = makeButton(this, "btnDelete", QStringLiteral("删除"));
    QPushButton *permissionsButton = makeButton(this, "btnPermissions", QStringLiteral("设置权限"));
    QPushButton *passwordButton = makeButton(this, "btnPassword", QStringLiteral("修改密码"));
    QPushButton *exitButton = makeButton(this, "btnExit", QStringLiteral("退出"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {addButton, deleteButton, permissionsButton, passwordButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    // With a fixed size constraint the dialog takes the layout's size hint and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(addButton, &QPushButton::clicked, this, &OperatorsDialog::addOperator);
    connect(deleteButton, &QPushButton::clicked, this, &OperatorsDialog::removeOperator);
    connect(permissionsButton, &QPushButton::clicked, this, &OperatorsDialog::editPermissions);
    connect(passwordButton, &QPushButton::clicked, this, &OperatorsDialog::changePassword);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row in the grid does the same as the "设置权限" button.
    connect(m_grid, &ListGrid::rowActivated, this, &OperatorsDialog::editPermissions);
}

void OperatorsDialog::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("CzyglSname");
}

void OperatorsDialog::formShown() {
    FormBase::formShown();
    // The queued reject runs after control returns to the event loop, not in the middle of showing
    // the form.
    if (!load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    m_grid->setFocus();
}

// On a failed read the table is left untouched and false is returned. On success the rows are
// rebuilt in the order operatorNames gives, and the first row is selected unless the list is
// empty.
bool OperatorsDialog::load() {
    QStringList names;
    if (!m_operators.operatorNames(names))
        return false;
    m_table.clearRows();
    for (const QString &name : names)
        m_table.appendRow({name});
    // Rows go straight into m_table, so the grid's model is told to refresh afterwards.
    m_grid->tableModel()->refresh();
    if (!names.isEmpty())
        m_grid->setCurrentRow(0);
    return true;
}

QStringList OperatorsDialog::names() const {
    QStringList list;
    for (int r = 0; r < m_table.rowCount(); ++r)
        list << m_table.value(r, 0).toString();
    return list;
}

// Returns an empty string when no row is current or the row is out of range, and each action
// treats an empty name as "nothing to do".
QString OperatorsDialog::currentName() const {
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_table.rowCount() ? m_table.value(row, 0).toString() : QString();
}

// Matches exactly and case-sensitively, and returns -1 when the name is not listed.
int OperatorsDialog::rowOf(const QString &name) const {
    return int(names().indexOf(name));
}

void OperatorsDialog::selectName(const QString &name) {
    const int row = rowOf(name);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

// The grid is not touched here. The new row appears when the OperatorAdded command reaches
// executeCommand.
void OperatorsDialog::addOperator() {
    const auto employee = chooseRecord(QStringLiteral("EmployeeList"), this);
    if (!employee)
        return;
    const QString name = employee->value(NameField).toString();
    if (name.isEmpty())
        return;
    // This duplicate check ignores case, so "li" is refused when "Li" is already listed. rowOf in
    // executeCommand compares exactly.
    if (names().contains(name, Qt::CaseInsensitive)) {
        showInfo(QStringLiteral("此员工已经是操作员！"));
        return;
    }
    QString error;
    // handle() goes along with the change. executeCommand compares a command's sender handle with
    // it to tell this window's own changes from those of other windows.
    if (!m_operators.addOperator(name, handle(), error)) {
        showError(QStringLiteral("添加操作员失败!错误：") + error, error, appPaths().logFile,
                  ErrorNumbers::OperatorAddFailed);
        return;
    }
    showInfo(QStringLiteral("添加操作员成功！"));
}

void OperatorsDialog::removeOperator() {
    const QString name = currentName();
    if (name.isEmpty())
        return;
    // The logged-in operator is recognised by an exact name match.
    if (name == currentOperator().name) {
        showInfo(QStringLiteral("当前登录操作员不能被删除!"));
        return;
    }
    QString error;
    if (!m_operators.removeOperator(name, handle(), error)) {
        showError(QStringLiteral("删除操作员失败!错误：") + error, error, appPaths().logFile,
                  ErrorNumbers::OperatorDeleteFailed);
        return;
    }
    showInfo(QStringLiteral("操作员删除成功！"));
}

void OperatorsDialog::editPermissions() {
    const QString name = currentName();
    if (name.isEmpty())
        return;
    // The permission dialog runs modally and loads and saves the permissions itself.
    PermissionsDialog dialog(m_dm, name, this);
    dialog.showModalForm();
}

void OperatorsDialog::changePassword() {
    const QString name = currentName();
    if (name.isEmpty())
        return;
    if (name == currentOperator().name)
        changeOwnPassword();
    else
        changeOthersPassword(name);
}

void OperatorsDialog::changeOthersPassword(const QString &name) {
    QString password;
    if (!askNewPassword(QStringLiteral("请输入新密码!"), password))
        return;
    QString error;
    // Only the digest of the password is passed on. Setting another operator's password requires
    // the Operators permission, while changing one's own uses NoneNeeded.
    if (!m_operators.setPassword(name, passwordDigest(password), Permissions::Operators, handle(), error)) {
        showError(QStringLiteral("修改用户密码错误!错误：") + error, error, appPaths().logFile,
                  ErrorNumbers::OperatorPasswordFailed);
        return;
    }
    showInfo(QStringLiteral("密码修改成功!"));
}

void OperatorsDialog::changeOwnPassword() {
    QString oldPassword;
    if (!inputBox(QStringLiteral("此为当前登录用户需要先输入旧密码!"), oldPassword, PasswordMask))
        return;
    // The old password is checked against the digest cached for the logged-in operator, without
    // reading the database.
    if (passwordDigest(oldPassword) != currentOperator().passwordDigest) {
        showInfo(QStringLiteral("旧密码输入错误!"));
        return;
    }
    QString password;
    if (!askNewPassword(QStringLiteral("请输入当前操作员新密码!"), password))
        return;
    const QString digest = passwordDigest(password);
    QString error;
    if (!m_operators.setPassword(currentOperator().name, digest, Permissions::NoneNeeded, handle(), error)) {
        showError(QStringLiteral("修改用户密码失败!错误：") + error, error, appPaths().logFile,
                  ErrorNumbers::OperatorOwnPasswordFailed);
        return;
    }
    // The own password changes quietly: the operator just typed it twice.
    currentOperator().passwordDigest = digest;
}

// Handles only OperatorAdded and OperatorDeleted, with the name in param1. An add for a name
// already listed is ignored. Otherwise the name is appended, and the selection moves to it only if
// this window made the change, else it returns to the name that was selected. After a delete, if
// the change was this window's or the deleted name was selected, the row at the same index is
// selected, clamped to the last row. For example, removing row 2 of three rows leaves two rows and
// selects row 1. An emptied list passes -1.
void OperatorsDialog::executeCommand(Command *command) {
    FormBase::executeCommand(command);
    const int id = command->messageId;
    if (id != MessageIds::OperatorAdded && id != MessageIds::OperatorDeleted)
        return;
    const QString name = command->param1.toString();
    const bool own = command->senderHandle == handle();
    const QString selected = currentName();
    if (id == MessageIds::OperatorAdded) {
        if (rowOf(name) >= 0)
            return;
        m_grid->tableModel()->appendRow({name});
        selectName(own ? name : selected);
        return;
    }
    const int row = rowOf(name);
    if (row < 0)
        return;
    m_grid->tableModel()->removeRow(row);
    if (own || name == selected)
        m_grid->setCurrentRow(qMin(row, m_table.rowCount() - 1));
    else
        selectName(selected);
}
