#pragma once

#include "CommandReceiver.h"
#include "DataModule.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

// Keeps every command the data module dispatches.
class CommandRecorder final : public CommandReceiver {
public:
    void executeCommand(Command *cmd) override { commands << *cmd; }
    QList<Command> commands;
};

// A fresh account set in a fresh program folder, its data module open and the default operator
// "默认员工" (every permission, empty password) logged in; the global records are put back at
// the end.
class LoggedInAccountSet final {
public:
    static inline const QString Operator = QStringLiteral("默认员工");

    LoggedInAccountSet() {
        qputenv("LUMORA_HOME", m_home.path().toUtf8());
        initAppPaths(QCoreApplication::arguments());
        m_home.addAccountSet(QStringLiteral("a1"));
        setCurrentAccountSet(QStringLiteral("公司甲"), QStringLiteral("a1"));
        m_dm = std::make_unique<DataModule>();
        QString message;
        m_loggedIn = m_dm->logIn(Operator, passwordDigest(QString()), message);
    }
    ~LoggedInAccountSet() {
        m_dm.reset();
        currentOperator() = ::Operator();
        systemSettings() = SystemSettings();
        currentAccountSet() = AccountSetInfo();
    }
    LoggedInAccountSet(const LoggedInAccountSet &) = delete;
    LoggedInAccountSet &operator=(const LoggedInAccountSet &) = delete;

    bool loggedIn() const { return m_loggedIn; }
    DataModule &dm() { return *m_dm; }

    void execute(const QString &sql) {
        FirebirdTransaction t(m_dm->accountSetConnection());
        t.execute(sql);
        t.commit();
    }
    DataTable query(const QString &sql) {
        FirebirdTransaction t(m_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        return t.query(sql);
    }
    // Adds an employee; `permissions` and `login` as ygzl stores them.
    void addEmployee(const QString &id, const QString &name, bool login = false,
                     const QString &permissions = {}) {
        execute(QStringLiteral("insert into ygzl (id, ygxm, kdl, qx) values ('%1', '%2', %3, %4)")
                    .arg(id, name, login ? QStringLiteral("1") : QStringLiteral("0"),
                         permissions.isNull() ? QStringLiteral("null") : u'\'' + permissions + u'\''));
    }
    // Hands every queued command to the windows, one per call as the timer does.
    void dispatchAll() {
        while (m_dm->commandQueue().count() > 0)
            m_dm->dispatchNextCommand();
    }

private:
    TestHome m_home;
    std::unique_ptr<DataModule> m_dm;
    bool m_loggedIn = false;
};
