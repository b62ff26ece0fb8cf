/*
 * Sets up, for each delivery-note test, a temporary home with account set "t", the program paths
 * pointed at it through --home, the default operator logged in, scripted dialogs and a fixed
 * clock. The destructor undoes this and resets the shared globals again. Each query helper opens
 * its own transaction on the account set's connection: exec commits a write, rows reads in a
 * read-only transaction, and value and texts are built on rows.
 */
#pragma once

#include "Clock.h"
#include "DataModule.h"
#include "DataTable.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Money.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QDir>
#include <QtTest>

#include <memory>

// A fresh account set (with its template database open) and the default operator logged in, the
// dialog service scripted and the clock standing on 7 November 2011: what every test of the
// delivery note stands on.
class AccountSetFixture final {
public:
    // The account set is added before initAppPaths and setCurrentAccountSet point at it. The
    // global operator and settings are reset before the login so nothing from an earlier test
    // carries over.
    AccountSetFixture() {
        m_workingDir = QDir::currentPath();
        home = std::make_unique<TestHome>();
        home->addAccountSet("t");
        initAppPaths({"tst", "--home", home->path()});
        setCurrentAccountSet(QStringLiteral("测试账套"), "t");
        currentOperator() = Operator();
        systemSettings() = SystemSettings();
        dialogs = std::make_unique<ScriptedDialogService>();
        dm = std::make_unique<DataModule>();
        QString error;
        // A failed login or settings load ends the whole run with qFatal, since no test could go
        // on without it.
        if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error) ||
            !dm->loadSystemSettings())
            qFatal("login failed: %s", qPrintable(error));
        Clock::setFixed(QDateTime(QDate(2011, 11, 7), QTime(9, 36, 23, 123)));
    }
    ~AccountSetFixture() {
        Clock::useSystem();
        // The data module is released, and the working directory restored, before the home folder
        // is removed.
        dm.reset();
        dialogs.reset();
        QDir::setCurrent(m_workingDir);
        home.reset();
        currentOperator() = Operator();
        systemSettings() = SystemSettings();
    }

    void exec(const QString &sql) {
        FirebirdTransaction tr(dm->accountSetConnection());
        tr.execute(sql);
        tr.commit();
    }
    DataTable rows(const QString &sql) {
        FirebirdTransaction tr(dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        return tr.query(sql);
    }
    QVariant value(const QString &sql) {
        const DataTable t = rows(sql);
        // An empty result gives an invalid QVariant instead of reading row 0.
        return t.rowCount() ? t.value(0, 0) : QVariant();
    }
    // The rows as text, one line per row, fields joined by '¦' (null as "<null>").
    QStringList texts(const QString &sql) {
        const DataTable t = rows(sql);
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList fields;
            for (int c = 0; c < t.fieldCount(); ++c) {
                const QVariant v = t.value(r, c);
                // Null fields arrive as invalid QVariants; Money goes through toPlainString so
                // amounts compare as plain text such as "12.5".
                if (!v.isValid())
                    fields << QStringLiteral("<null>");
                else if (v.userType() == qMetaTypeId<Money>())
                    fields << v.value<Money>().toPlainString();
                else
                    fields << v.toString();
            }
            out << fields.join(u'¦');
        }
        return out;
    }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScriptedDialogService> dialogs;
    std::unique_ptr<DataModule> dm;

private:
    // The working directory at construction, restored by the destructor.
    QString m_workingDir;
};
