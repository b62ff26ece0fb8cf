#pragma once

#include "TestHome.h"

#include <QString>

#include <memory>

class DataModule;
class ScriptedDialogService;

// One test's working program: a fresh home with the account set "测试账套" (folder "t"), the
// scripted dialog service, the data module and the default operator logged in. Everything is
// undone when it goes (the global records, the working directory, the dialog backend).
//
//     TestSession s;
//     s.exec("insert into spfl (lbbh, lbmc, cc) values ('A', '五金', 1)");
//     QCOMPARE(s.dialogs().lastMessage().text, ...);
class TestSession final {
public:
    // `program` names the test in the paths the data module logs to.
    explicit TestSession(const QString &program = QStringLiteral("lumora-test"));
    ~TestSession();
    TestSession(const TestSession &) = delete;
    TestSession &operator=(const TestSession &) = delete;

    TestHome &home() { return m_home; }
    DataModule &dm() { return *m_dm; }
    ScriptedDialogService &dialogs() { return *m_dialogs; }
    // The account set's folder, with a trailing '/'.
    QString accountSetFolder() const { return m_folder; }

    // Runs statements on the account set's own connection, committed at once; fails the test
    // on an error.
    void exec(const QStringList &statements);
    void exec(const QString &statement) { exec(QStringList{statement}); }
    // The first column of the first row of a query, as text ("" without rows).
    QString value(const QString &query);
    // Every row of a query, its columns joined by '|'.
    QStringList rows(const QString &query);

    // Runs the data module's dispatch until the command queue is empty.
    void dispatchAll();

private:
    TestHome m_home;
    QString m_folder;
    QString m_workingDir;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
};
