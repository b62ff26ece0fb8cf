#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DataModule;

// The changes the operator window makes: which employees may log in (ygzl.kdl), their password
// digests (mm) and their permission strings (qx). Each runs in one transaction on the account-set
// connection after the data module's permission test, then queues its command for every window.
//
// A change must find its row: an update that hits nothing (the employee was deleted, or the
// operator removed by another window meanwhile) fails with the reason in `error`, never counts
// as done. And the account set never loses its last operator who holds 操作员管理: a change
// that would leave none is refused and nothing of it stays.
class OperatorAdministration final {
public:
    explicit OperatorAdministration(DataModule &dm) : m_dm(dm) {}

    // "操作员不存在！": the operator named is not (or no longer) one.
    static QString noSuchOperator();
    // The permission string as stored, padded with "0" to the 44 permissions.
    static QString paddedPermissions(const QString &stored);

    // The names of the operators in name order. False when the query failed (its message was
    // shown) or was refused.
    bool operatorNames(QStringList &names);
    // The stored permission string of operator `name`. False with noSuchOperator() in `error`
    // unless exactly one operator has that name; false with an empty `error` when the query failed
    // (its message was shown).
    bool readPermissions(const QString &name, QString &permissions, QString &error);

    // Makes the employee `name` an operator; the employee keeps the password and permissions its
    // row holds. Command 1139 (param1 the name) with the packet of its ygxm, mm and qx.
    bool addOperator(const QString &name, qintptr sender, QString &error);
    // Clears the operator's login flag; the employee stays. Command 1141 (param1 the name).
    bool removeOperator(const QString &name, qintptr sender, QString &error);
    // Stores `digest` as the operator's password under `permission` (操作员管理 for another
    // operator, 2 for one's own). Command 0, to which no window reacts.
    bool setPassword(const QString &name, const QString &digest, quint8 permission, qintptr sender,
                     QString &error);
    // Stores the permission string. Command 1140 (param1 the name, param2 the string).
    bool setPermissions(const QString &name, const QString &permissions, qintptr sender, QString &error);

private:
    struct Change;
    bool run(const Change &change, QString &error);

    DataModule &m_dm;
};
