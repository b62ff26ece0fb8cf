/*
 * Gives each test a throwaway home holding one account set "t" and the shipped templates, logged
 * in as the default operator with an empty password. It also installs a scripted dialog service
 * and a two-printer PDF printer service whose jobs land in the home's jobs folder. setUp has to
 * run before any other member, because exec, addNote and withdraw all go through the DataModule it
 * creates. tearDown fails the test if a dialog call was unexpected or a queued answer was left
 * unused, then frees the objects in reverse order of creation. Tests seed notes with addNote, take
 * permissions with withdraw, read remembered settings with ini and inspect printed PDFs with
 * pdfInfo.
 */
#pragma once

// A logged-in account set made from the build's defzt/ (with its default templates), the
// scripted dialogs and PDF printers, and notes to print.

#include "Clock.h"
#include "DataModule.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "PdfPrinterService.h"
#include "ScriptedDialogService.h"
#include "StringUtils.h"
#include "TestHome.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <memory>

class PrintingFixture {
public:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScriptedDialogService> dialogs;
    std::unique_ptr<PdfPrinterService> printers;
    std::unique_ptr<DataModule> dm;
    QString folder; // the account set's folder
    QString jobs;   // where printed PDFs go

    void setUp() {
        home = std::make_unique<TestHome>();
        folder = home->addAccountSet(QStringLiteral("t"));
        // The shipped default templates, as the program folder holds them.
        QVERIFY(copyFolder(TestHome::builtProgramFolder() + QStringLiteral("templates"),
                           home->path() + QStringLiteral("templates")));
        // The app paths must point at the new home before the account set is chosen and the
        // DataModule logs in, because both read their files from there.
        initAppPaths({QStringLiteral("test"), QStringLiteral("--home"), home->path()});
        setCurrentAccountSet(QStringLiteral("测试账套"), QStringLiteral("t"));
        currentOperator() = Operator();
        systemSettings() = SystemSettings();
        dialogs = std::make_unique<ScriptedDialogService>();
        jobs = home->path() + QStringLiteral("jobs");
        QDir().mkpath(jobs);
        printers = std::make_unique<PdfPrinterService>(
            QStringList{QStringLiteral("打印机甲"), QStringLiteral("打印机乙")}, jobs);
        // Clears the service's current printer, so the chooser's printer default comes from what
        // the test sets and not from an earlier choice.
        printers->setCurrentPrinter(QString());
        dm = std::make_unique<DataModule>();
        QString error;
        QVERIFY2(dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error), qPrintable(error));
        QVERIFY(dm->loadSystemSettings());
        // Every note made by addNote names 甲公司 as its customer; this row gives that name a
        // customer record.
        exec(QStringLiteral("insert into wldwzl (id, dwmc) values ('W1', '甲公司')"));
    }

    void tearDown() {
        // The modal watchers stop first, so no pending whenModal handler can fire while the
        // objects it would touch are being destroyed.
        stopModalWatchers();
        QCOMPARE(dialogs->unexpectedCalls(), 0);
        QCOMPARE(dialogs->pendingAnswers(), 0);
        // The DataModule goes before the services, and the home folder holding its database files
        // goes last.
        dm.reset();
        printers.reset();
        dialogs.reset();
        home.reset();
        currentOperator() = Operator();
    }

    void exec(const QString &sql) {
        // Each call runs one statement in its own transaction and commits it at once, so the code
        // under test sees the row through its own reads.
        FirebirdTransaction tr(dm->accountSetConnection());
        tr.execute(sql);
        tr.commit();
    }

    // A note with `lines` lines (inserted in reverse line order), valid and audited unless said.
    QString addNote(const QString &serialKey, int lines, bool valid = true, bool audited = true) {
        // djje is lines × 3 because every line is 1.5 × 2 = 3, so 3 lines give 9. djbh is "No-"
        // plus the key's last four characters, so 20111107000000001 gives No-0001.
        exec(QStringLiteral(
                 "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh, lrsj, lry, dflxr) values "
                 "(%1, %2, '甲公司', '默认员工', '2011-11-7', %3, %4, %5, current_timestamp, '默认员工', "
                 "'李四')")
                 .arg(sqlQuote(serialKey), sqlQuote(QStringLiteral("No-") + serialKey.right(4)))
                 .arg(lines * 3)
                 .arg(valid ? 1 : 0)
                 .arg(audited ? 1 : 0));
        // Inserting from the last line down lets tests check that the print orders lines by xh and
        // not by insertion order.
        for (int i = lines; i >= 1; --i)
            exec(QStringLiteral("insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
                                "(%1, %2, '商品%2', 'M%2', '个', 1.5, 2, 3)")
                     .arg(sqlQuote(serialKey))
                     .arg(i));
        return serialKey;
    }

    // Takes permission n (1..44) from the operator, in the database and in the running program.
    void withdraw(int n) {
        QString qx = currentOperator().permissions;
        // The permission string holds one character per permission, so n = 39 clears index 38. A
        // shorter string makes this index out of range.
        qx[n - 1] = u'0';
        // Both the ygzl row and the in-memory operator are changed, so checks that read either one
        // agree.
        exec(QStringLiteral("update ygzl set qx = %1 where ygxm = '默认员工'").arg(sqlQuote(qx)));
        currentOperator().permissions = qx;
    }

    QString ini(const QString &section, const QString &key) const {
        return IniFile(currentAccountSet().iniFile).readString(section, key);
    }

    static QString pdfInfo(const QString &file) {
        // Runs the external pdfinfo tool and waits up to 60 s. If the tool cannot start, the
        // result is empty and the callers' contains() checks fail.
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};
