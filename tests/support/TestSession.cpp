/*
 * Sets up a logged-in session on a fresh account set named "t" inside a TestHome. The global
 * settings and operator are reset on construction and again on destruction, and the working
 * directory is restored. exec runs statements in one transaction, rows renders a query as
 * '|'-joined lines, value takes the first cell of those lines, and dispatchAll drains the data
 * module's command queue.
 */
#include "TestSession.h"

#include "DataModule.h"
#include "DataSet.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "ScriptedDialogService.h"

#include <QDir>
#include <QtTest>

// The working directory is saved here so that the destructor can set it back after the session.
TestSession::TestSession(const QString &program) : m_workingDir(QDir::currentPath()) {
    m_folder = m_home.addAccountSet(QStringLiteral("t"));
    initAppPaths({program, QStringLiteral("--home"), m_home.path()});
    setCurrentAccountSet(QStringLiteral("测试账套"), QStringLiteral("t"));
    systemSettings() = SystemSettings();
    currentOperator() = Operator();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
    QString error;
    // Logs in as 默认员工 with the digest of an empty password; a failure ends the whole test program.
    if (!m_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error))
        qFatal("login failed: %s", qPrintable(error));
}

TestSession::~TestSession() {
    // Torn down in the reverse order of construction, data module first.
    m_dm.reset();
    m_dialogs.reset();
    currentOperator() = Operator();
    systemSettings() = SystemSettings();
    QDir::setCurrent(m_workingDir);
}

void TestSession::exec(const QStringList &statements) {
    // All statements commit together or not at all. Any Firebird error ends the program through
    // qFatal before the commit.
    try {
        FirebirdTransaction t(m_dm->accountSetConnection());
        for (const QString &sql : statements)
            t.execute(sql);
        t.commit();
    } catch (const FirebirdError &e) {
        qFatal("%s", qPrintable(e.message()));
    }
}

QString TestSession::value(const QString &query) {
    const QStringList all = rows(query);
    // Returns an empty string when there are no rows. A cell containing '|' would be cut at that
    // character.
    return all.isEmpty() ? QString() : all.first().section(u'|', 0, 0);
}

QStringList TestSession::rows(const QString &query) {
    DataSet ds(&m_dm->accountSetConnection());
    ds.setCommandText(query);
    try {
        ds.open();
    } catch (const FirebirdError &e) {
        qFatal("%s", qPrintable(e.message()));
    }
    QStringList lines;
    const DataTable &t = ds.table();
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.fieldCount(); ++c)
            cells << FieldValue(t.fields()[c], t.value(r, c)).asString();
        lines << cells.join(u'|');
    }
    return lines;
}

void TestSession::dispatchAll() {
    // Checks the count again after each dispatch, so commands queued during dispatching are run
    // too.
    while (m_dm->commandQueue().count() > 0)
        m_dm->dispatchNextCommand();
}
