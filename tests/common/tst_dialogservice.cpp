/*
 * Checks the dialog facade against ScriptedDialogService. That service records every message,
 * installs itself while it lives and gives back the backend it replaced. It answers questions,
 * inputs and file dialogs from queues in the order they were filled. A call with nothing queued is
 * counted as unexpected, logs a warning and answers No, Cancel or an empty string. The second half
 * checks writeErrorLog: the newest entry goes first, at most 100 old lines are kept, lines end in
 * CRLF, and failure gives false with a warning.
 */
#include "Clock.h"
#include "DialogService.h"
#include "FixedClock.h"
#include "ScriptedDialogService.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using Kind = DialogMessage::Kind;

class TestDialogService : public QObject {
    Q_OBJECT
private slots:
    void boxesCarryTheirCaptionsAndTexts();
    void questionsAreAnsweredInOrder();
    void questionWithoutAnswerSaysNo();
    void inputText_data();
    void inputText();
    void fileDialogsAnswerFromTheirQueue();
    void backendIsRestoredAndFallbackSaysNo();

    void logEntryFormat();
    void logKeepsNewestFirstAndCutsAt100_data();
    void logKeepsNewestFirstAndCutsAt100();
    void logReadsForeignLineEndings();
    void logFailureIsReported();

private:
    // An unreadable or missing file gives an empty array, so the content checks fail instead of
    // the helper stopping the test.
    static QByteArray readAll(const QString &path);
    // One temporary folder serves every test, and each test writes under its own file name inside
    // it.
    QTemporaryDir m_dir;
};

QByteArray TestDialogService::readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestDialogService::boxesCarryTheirCaptionsAndTexts() {
    ScriptedDialogService dialogs;
    // The clock is fixed because showError also writes a dated entry to the log.
    FixedClock clock(QDateTime(QDate(2011, 4, 14), QTime(9, 44)));
    const QString log = m_dir.filePath("captions/Log.txt");

    showInfo("保存成功！");
    // The error number is appended to the text of the box, while the detail "FOREIGN KEY" goes
    // only to the log file, as the expected text and the file check show.
    showError("删除失败！", "FOREIGN KEY", log, 201104140944);

    const QList<DialogMessage> expected{
        {Kind::Information, "保存成功！", "友情提示："},
        {Kind::Error, "删除失败！错误号为：201104140944", "软件出错："},
    };
    QCOMPARE(dialogs.messages(), expected);
    // takeMessages hands back the recorded messages and empties the record.
    QCOMPARE(dialogs.takeMessages().size(), 2);
    QVERIFY(dialogs.messages().isEmpty());
    QVERIFY(readAll(log).contains("FOREIGN KEY"));
}

void TestDialogService::questionsAreAnsweredInOrder() {
    ScriptedDialogService dialogs;
    // Answers are taken first in, first out: the first question gets true and the second false.
    dialogs.queueAnswer(true);
    dialogs.queueAnswer(false);
    QCOMPARE(askYesNo("确认要删除吗？"), true);
    QCOMPARE(askYesNo("确认要关闭软件吗？"), false);
    QCOMPARE(dialogs.texts(), QStringList({"确认要删除吗？", "确认要关闭软件吗？"}));
    QCOMPARE(dialogs.lastMessage().kind, Kind::Question);
    QCOMPARE(dialogs.lastMessage().caption, QString("友情提示："));
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unexpectedCalls(), 0);
}

void TestDialogService::questionWithoutAnswerSaysNo() {
    ScriptedDialogService dialogs;
    // The warning must name the question and the No it answered; ignoreMessage also makes the test
    // fail if that warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing queued.*确认要删除吗.*No"));
    QCOMPARE(askYesNo("确认要删除吗？"), false);
    QCOMPARE(dialogs.unexpectedCalls(), 1);
    // The question is still recorded, so the test can see what was asked.
    QCOMPARE(dialogs.lastMessage().text, QString("确认要删除吗？"));
}

void TestDialogService::inputText_data() {
    QTest::addColumn<int>("answer"); // 0 nothing queued, 1 OK, 2 Cancel
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::newRow("ok") << 1 << " new name " << 0 << true << " new name ";
    QTest::newRow("ok empty") << 1 << "" << 0 << true << "";
    // maxLength 4 cuts "123456" to "1234", while the rows with 0 keep the typed text whole.
    QTest::newRow("ok cut to max length") << 1 << "123456" << 4 << true << "1234";
    // Cancel returns false and leaves the caller's value as it was; the typed text is never used.
    QTest::newRow("cancel keeps value") << 2 << "typed" << 0 << false << "old";
    QTest::newRow("nothing queued keeps value") << 0 << "" << 0 << false << "old";
}

void TestDialogService::inputText() {
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(int, maxLength);
    QFETCH(bool, ok);
    QFETCH(QString, result);

    ScriptedDialogService dialogs;
    if (answer == 1)
        dialogs.queueInput(typed);
    else if (answer == 2)
        dialogs.queueInputCancel();
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing queued.*Cancel"));

    QString value = "old";
    QCOMPARE(inputBox("请输入新密码!", value, '*', maxLength), ok);
    QCOMPARE(value, result);

    // The recorded input keeps the value it started with, the mask and the length, whatever the
    // answer was. Its caption lacks the colon that message boxes carry.
    DialogMessage expected{Kind::Input, "请输入新密码!", "友情提示", "old"};
    expected.mask = '*';
    expected.maxLength = maxLength;
    QCOMPARE(dialogs.lastMessage(), expected);
    QCOMPARE(dialogs.unexpectedCalls(), answer == 0 ? 1 : 0);
}

void TestDialogService::fileDialogsAnswerFromTheirQueue() {
    ScriptedDialogService dialogs;
    dialogs.queueFile("/tmp/a.LumBak");
    // An empty string in the queue comes back as it is, as an empty file name.
    dialogs.queueFile(QString());
    DialogService *service = dialogService();
    QCOMPARE(service->openFileName("恢复", "备份文件(*.LumBak)", "/home"), QString("/tmp/a.LumBak"));
    QCOMPARE(service->saveFileName("导出", "Excel文件(*.xlsx)", "/tmp/x.xlsx"), QString());

    QCOMPARE(dialogs.messages().size(), 2);
    // An open-file dialog records its filter, and its start folder in value.
    const DialogMessage open = dialogs.messages().at(0);
    QCOMPARE(open.kind, Kind::OpenFile);
    QCOMPARE(open.filter, QString("备份文件(*.LumBak)"));
    QCOMPARE(open.value, QString("/home"));
    QCOMPARE(dialogs.lastMessage().kind, Kind::SaveFile);

    // Nothing was queued for the folder dialog, so it warns and returns an empty string.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing queued.*folder"));
    QCOMPARE(service->existingFolder("选择文件夹", "/"), QString());
}

void TestDialogService::backendIsRestoredAndFallbackSaysNo() {
    DialogService *before = dialogService();
    QVERIFY(before);
    {
        ScriptedDialogService outer;
        {
            ScriptedDialogService inner;
            // While a scripted service is alive, it is the current backend. Messages reach only
            // the innermost one, so outer records nothing.
            QCOMPARE(dialogService(), &inner);
            showInfo("inner");
        }
        QCOMPARE(dialogService(), &outer);
        QVERIFY(outer.messages().isEmpty());
    }
    // Once both are gone, the backend from before the test is back.
    QCOMPARE(dialogService(), before);

    // With nothing installed no question may come back Yes, and the call is not lost silently.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No dialog backend.*No to.*确认"));
    QCOMPARE(askYesNo("确认？"), false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No dialog backend.*cancelling input"));
    QString value = "keep";
    // A cancelled input must leave the caller's value untouched.
    QCOMPARE(inputBox("x", value), false);
    QCOMPARE(value, QString("keep"));
}

void TestDialogService::logEntryFormat() {
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 4, 5)));
    const QString log = m_dir.filePath("new/set/Log.txt"); // the folders do not exist yet
    // Writing creates the missing folders. One entry is two CRLF lines: the time and number, then
    // the indented content.
    QVERIFY(writeErrorLog("连接数据库失败", log, 201104140944));
    QCOMPARE(QString::fromUtf8(readAll(log)), QString("2011-11-07 09:04:05 错误号：201104140944\r\n"
                                                      "    错误内容：连接数据库失败\r\n"));

    // One place reports with an 8-digit number.
    clock.advance(3600 * 1000);
    // One hour later, an entry with empty content is still written, and it goes above the entry
    // from 09:04:05.
    QVERIFY(writeErrorLog("", log, 20110414));
    QVERIFY(readAll(log).startsWith(QString("2011-11-07 10:04:05 错误号：20110414\r\n"
                                            "    错误内容：\r\n"
                                            "2011-11-07 09:04:05")
                                        .toUtf8()));
}

void TestDialogService::logKeepsNewestFirstAndCutsAt100_data() {
    QTest::addColumn<int>("oldLines");
    QTest::addColumn<int>("kept");
    // kept is the smaller of oldLines and 100; for example, 150 old lines keep 100.
    QTest::newRow("empty file") << 0 << 0;
    QTest::newRow("99 lines") << 99 << 99;
    QTest::newRow("100 lines") << 100 << 100;
    QTest::newRow("101 lines") << 101 << 100;
    QTest::newRow("150 lines") << 150 << 100;
}

void TestDialogService::logKeepsNewestFirstAndCutsAt100() {
    QFETCH(int, oldLines);
    QFETCH(int, kept);
    const QString log = m_dir.filePath(QString("cut%1.txt").arg(oldLines));
    QStringList old;
    for (int i = 1; i <= oldLines; ++i)
        old << QString("line %1").arg(i);
    {
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The old lines are joined with CRLF and given a final break, except in the empty file.
        f.write((old.join("\r\n") + (old.isEmpty() ? "" : "\r\n")).toUtf8());
    }

    QVERIFY(writeErrorLog("new", log, 201104140944));
    const QStringList lines = QString::fromUtf8(readAll(log)).split("\r\n");
    QCOMPARE(lines.last(), QString()); // the final line break
    // Splitting on CRLF leaves one empty piece after the final break. With 150 old lines there are
    // 103 pieces: 102 of them are 100 kept lines plus the two lines of the new entry.
    QCOMPARE(lines.size() - 1, kept + 2);
    QVERIFY(lines.at(0).endsWith(" 错误号：201104140944"));
    QCOMPARE(lines.at(1), QString("    错误内容：new"));
    // The kept lines are the first ones of the old file, so the cut falls at its end.
    QCOMPARE(lines.mid(2, kept), old.mid(0, kept));
}

void TestDialogService::logReadsForeignLineEndings() {
    const QString log = m_dir.filePath("lf.txt");
    {
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("first\nsecond"); // edited by hand: LF and no final line break
    }
    // The LF inside the message and the old LF lines are all written back with CRLF, and the old
    // last line gets a final break.
    QVERIFY(writeErrorLog("第一行\n第二行", log, 1));
    const QStringList lines = QString::fromUtf8(readAll(log)).split("\r\n");
    QCOMPARE(lines.mid(1), QStringList({"    错误内容：第一行", "第二行", "first", "second", ""}));
}

void TestDialogService::logFailureIsReported() {
    // The log's folder is blocked by a plain file.
    const QString blocker = m_dir.filePath("blocker");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write error log"));
    QVERIFY(!writeErrorLog("x", blocker + "/Log.txt", 1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error log has no file"));
    QVERIFY(!writeErrorLog("x", QString(), 1));
}

QTEST_GUILESS_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
