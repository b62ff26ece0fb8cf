/*
 * Each public change method fills a Change with its update statement, no-row message, permission
 * and command, then hands it to run. run checks the current operator's permission and executes the
 * update in a transaction. It fails when no row was touched and recounts administrators when the
 * change could remove one. It commits only after both checks pass, then runs the optional
 * follow-up query into the command and queues the command. The read methods use readBinary and
 * decode the first result packet.
 */
#include "OperatorAdministration.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "Operator.h"
#include "Permissions.h"
#include "StringUtils.h"

// One change: the update, what it means when it hits no row, and what it tells the windows.
struct OperatorAdministration::Change {
    QString statement;
    QString noRowError;
    bool keepsAnAdministrator = false; // may take permission 4 away from someone
    // Defaults to Operators; only setPassword overrides it.
    quint8 permission = Permissions::Operators;
    Command command;
    // Empty means the command goes out with no follow-up packet; only addOperator sets one.
    QString followUp;
};

namespace {

QString whereName(const QString &name) {
    return QStringLiteral(" where ygxm = ") + sqlQuote(name);
}

// The operators who may still manage operators.
const QString AdministratorCount =
    QStringLiteral("select count(*) from ygzl where kdl = 1 and substring(qx from %1 for 1) = '1'")
        .arg(Permissions::Operators);

} // namespace

QString OperatorAdministration::noSuchOperator() {
    return QStringLiteral("操作员不存在！");
}

QString OperatorAdministration::paddedPermissions(const QString &stored) {
    // Pads on the right with '0' up to Permissions::Count and never truncates a longer string, so
    // "11" becomes "11" followed by 42 zeros.
    return stored.leftJustified(Permissions::Count, u'0', false);
}

bool OperatorAdministration::operatorNames(QStringList &names) {
    VariantArray results;
    // Only employees with kdl = 1 are operators, and the query needs permission Operators.
    if (!m_dm.readBinary({QStringLiteral("select ygxm from ygzl where kdl = 1 order by ygxm asc")}, results,
                         Permissions::Operators))
        return false;
    DataTable table;
    if (!DataPacket::load(results.value(0), table))
        return false;
    names.clear();
    for (int r = 0; r < table.rowCount(); ++r)
        names << table.value(r, 0).toString();
    return true;
}

bool OperatorAdministration::readPermissions(const QString &name, QString &permissions, QString &error) {
    error.clear();
    VariantArray results;
    if (!m_dm.readBinary({QStringLiteral("select * from ygzl where kdl = 1 and ygxm = ") + sqlQuote(name)},
                         results, Permissions::Operators))
        return false;
    DataTable table;
    // A packet that fails to load, no matching row, or two operators with the same name all report
    // noSuchOperator.
    if (!DataPacket::load(results.value(0), table) || table.rowCount() != 1) {
        error = noSuchOperator();
        return false;
    }
    // Returned as stored, which may be shorter than Count; paddedPermissions lengthens it.
    permissions = table.value(0, QStringLiteral("qx")).toString();
    return true;
}

bool OperatorAdministration::addOperator(const QString &name, qintptr sender, QString &error) {
    Change change;
    // There is no kdl test here, so adding an employee who is already an operator still touches
    // its row and succeeds.
    change.statement = QStringLiteral("Update ygzl set kdl = 1") + whereName(name);
    change.noRowError = QStringLiteral("员工“") + name + QStringLiteral("”不存在！");
    change.command.messageId = MessageIds::OperatorAdded;
    change.command.param1 = name;
    change.command.senderHandle = sender;
    // Read after the commit, so receivers get the digest and permissions the employee already had.
    change.followUp = QStringLiteral("select ygxm, mm, qx from ygzl") + whereName(name);
    return run(change, error);
}

bool OperatorAdministration::removeOperator(const QString &name, qintptr sender, QString &error) {
    Change change;
    change.statement =
        QStringLiteral("Update ygzl set kdl = 0") + whereName(name) + QStringLiteral(" and kdl = 1");
    change.noRowError = noSuchOperator();
    // Removing may leave nobody holding permission Operators, so run recounts before committing.
    change.keepsAnAdministrator = true;
    change.command.messageId = MessageIds::OperatorDeleted;
    change.command.param1 = name;
    change.command.senderHandle = sender;
    return run(change, error);
}

bool OperatorAdministration::setPassword(const QString &name, const QString &digest, quint8 permission,
                                         qintptr sender, QString &error) {
    Change change;
    change.statement = QStringLiteral("update ygzl set mm = ") + sqlQuote(digest) + whereName(name) +
                       QStringLiteral(" and kdl = 1");
    change.noRowError = noSuchOperator();
    // The caller chooses the permission checked, which differs for another operator's password and
    // one's own.
    change.permission = permission;
    change.command.messageId = MessageIds::OwnPasswordChanged;
    change.command.senderHandle = sender;
    return run(change, error);
}

bool OperatorAdministration::setPermissions(const QString &name, const QString &permissions, qintptr sender,
                                            QString &error) {
    Change change;
    change.statement = QStringLiteral("update ygzl set qx = ") + sqlQuote(permissions) + whereName(name) +
                       QStringLiteral(" and kdl = 1");
    change.noRowError = noSuchOperator();
    // A new string may take permission Operators from its last holder, including the current
    // operator.
    change.keepsAnAdministrator = true;
    change.command.messageId = MessageIds::PermissionsSaved;
    change.command.param1 = name;
    change.command.param2 = permissions;
    change.command.senderHandle = sender;
    return run(change, error);
}

bool OperatorAdministration::run(const Change &change, QString &error) {
    error.clear();
    VariantArray user = currentOperator().toPacket();
    // The permission is checked against the logged-in operator's packet before any transaction
    // opens.
    if (!m_dm.checkPermission(error, user, change.permission))
        return false;
    try {
        FirebirdTransaction transaction(m_dm.accountSetConnection()); // rolls back on any early exit
        // execute returns the number of rows affected. Zero means the row is gone or no longer
        // matches the statement's guard.
        if (transaction.execute(change.statement) == 0) {
            error = change.noRowError;
            return false;
        }
        if (change.keepsAnAdministrator &&
            transaction.query(AdministratorCount).value(0, 0).toLongLong() == 0) {
            error = QStringLiteral("至少要保留一个拥有“") + Permissions::name(Permissions::Operators) +
                    QStringLiteral("”权限的操作员！");
            return false;
        }
        transaction.commit();
    } catch (const FirebirdError &e) {
        error = e.message();
        return false;
    }
    // A mutable copy goes to runFollowUps together with the follow-up query, then into the command
    // queue.
    Command cmd = change.command;
    m_dm.runFollowUps(cmd, change.followUp.isEmpty() ? VariantArray() : VariantArray{change.followUp});
    m_dm.commandQueue().add(cmd);
    return true;
}
