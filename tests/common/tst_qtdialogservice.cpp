/*
 * Exercises QtDialogService on real Qt dialogs by installing it as the global dialog service for
 * the test case and putting the previous one back at the end. Each test first schedules an action
 * with whenModalShown and then makes the blocking call. The action inspects the active modal
 * dialog, records what it sees into locals captured by reference, and closes it with a key or a
 * click. Once the call has returned, the test compares the recorded values. The cases cover
 * message boxes, the text input dialog's layout and options, and the save-file dialog.
 */
#include "DialogService.h"
#include "InputTextDialog.h"
#include "QtDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// Drives the real boxes offscreen: the action runs once the box is the active modal window,
// while the call that opened it is still waiting.
class TestQtDialogService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void inputDialogLayout();
    void inputText_data();
    void inputText();
    void saveFileDialog();

private:
    void whenModalShown(std::function<void(QWidget *)> action);

    QtDialogService m_service;
    DialogService *m_previous = nullptr;
};

void TestQtDialogService::initTestCase() {
    // setDialogService returns the service it replaces, which is kept so cleanupTestCase can
    // restore it.
    m_previous = setDialogService(&m_service);
}

void TestQtDialogService::cleanupTestCase() {
    setDialogService(m_previous);
}

void TestQtDialogService::whenModalShown(std::function<void(QWidget *)> action) {
    // The timer fires inside the modal dialog's own event loop, so the action runs while the
    // opening call is still waiting; until a modal widget is active, it re-arms itself every 10
    // ms.
    QTimer::singleShot(10, this, [this, action] {
        if (QWidget *modal = QApplication::activeModalWidget())
            action(modal);
        else
            whenModalShown(action);
    });
}

void TestQtDialogService::messageBoxes_data() {
    QTest::addColumn<int>("kind"); // 0 information, 1 question, 2 error, 3 question with No as default
    QTest::addColumn<int>("key");  // key pressed, or 0 to click the first button
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answer");
    const QStringList ok{"确定"};
    const QStringList yesNo{"是", "否"};
    QTest::newRow("information") << 0 << 0 << "友情提示：" << int(QMessageBox::Information) << ok
                                 << "保存成功！" << false;
    QTest::newRow("question yes") << 1 << 0 << "友情提示：" << int(QMessageBox::Question) << yesNo
                                  << "确认要删除吗？" << true;
    QTest::newRow("question enter") << 1 << int(Qt::Key_Return) << "友情提示：" << int(QMessageBox::Question)
                                    << yesNo << "确认？" << true;
    // With No as the default button, Return answers No and the call gives false.
    QTest::newRow("question enter, No as default")
        << 3 << int(Qt::Key_Return) << "友情提示：" << int(QMessageBox::Question) << yesNo
        << "单据尚未保存，确定要放弃所做的修改吗？" << false;
    QTest::newRow("question escape") << 1 << int(Qt::Key_Escape) << "友情提示：" << int(QMessageBox::Question)
                                     << yesNo << "确认？" << false;
    // The text contains HTML tags, yet the box must show it as plain text, which the plainText
    // flag checks.
    QTest::newRow("error") << 2 << int(Qt::Key_Escape) << "软件出错：" << int(QMessageBox::Critical) << ok
                           << "删除失败！<b>x</b>错误号为：201104140944" << false;
}

void TestQtDialogService::messageBoxes() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, text);
    QFETCH(bool, answer);

    QString seenCaption, seenText;
    QStringList seenButtons;
    int seenIcon = -1;
    bool onTop = false;
    bool plainText = false;
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        plainText = box->textFormat() == Qt::PlainText;
        for (QAbstractButton *button : box->buttons())
            seenButtons << button->text();
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->buttons().constFirst()->click();
    });

    bool result = false;
    if (kind == 0)
        showInfo(text);
    else if (kind == 1 || kind == 3)
        result = askYesNo(text, kind == 3);
    else
        dialogService()->error(text, DialogCaptions::error());

    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    // Both lists are sorted first, so the order in which the style lays out the buttons does not
    // matter.
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
    QVERIFY(onTop);
    QVERIFY(plainText);
    QCOMPARE(result, answer);
}

void TestQtDialogService::inputDialogLayout() {
    // Repeated four times, the prompt is too long for one line at the fixed width of 300, so the
    // label must wrap.
    const QString longPrompt = QString("此为当前登录用户需要先输入旧密码!").repeated(4);
    // The arguments follow inputBox: prompt, initial value, mask character with a null QChar for
    // none, and maximum length with 0 for none.
    InputTextDialog dialog(longPrompt, "abc", QChar(), 0);
    auto *label = dialog.findChild<QLabel *>("promptLabel");
    auto *edit = dialog.findChild<QLineEdit *>("valueEdit");
    auto *ok = dialog.findChild<QPushButton *>("okButton");
    auto *cancel = dialog.findChild<QPushButton *>("cancelButton");
    QVERIFY(label && edit && ok && cancel);

    QCOMPARE(dialog.windowTitle(), QString("友情提示"));
    dialog.show();
    QCOMPARE(dialog.width(), 300);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize()); // fixed border
    QCOMPARE(label->pos(), QPoint(20, 20));
    QVERIFY(label->wordWrap());
    QVERIFY(label->height() > label->fontMetrics().height()); // the long prompt wraps
    // Prompt, edit and buttons one under the other, as wide as the prompt, inside the dialog.
    QVERIFY(edit->geometry().top() > label->geometry().bottom());
    QCOMPARE(edit->width(), label->width());
    QVERIFY(ok->geometry().top() > edit->geometry().bottom());
    QCOMPARE(cancel->y(), ok->y());
    QVERIFY(ok->geometry().right() < cancel->geometry().left());
    QVERIFY(dialog.rect().contains(cancel->geometry()));
    // The dialog ends 20 pixels below the buttons, matching the 20-pixel offset of the prompt from
    // the top-left corner.
    QCOMPARE(dialog.height(), ok->geometry().bottom() + 1 + 20);
    QCOMPARE(ok->text(), QString("确定"));
    QCOMPARE(cancel->text(), QString("取消"));
    QVERIFY(ok->isDefault());
    // The initial value starts out selected, so typed text replaces it.
    QCOMPARE(edit->selectedText(), QString("abc"));
}

void TestQtDialogService::inputText_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    // Typing replaces the selected initial value.
    QTest::newRow("enter keeps blanks") << "" << 0 << " 新名称 " << int(Qt::Key_Return) << true << " 新名称 ";
    // A maximum of 0 leaves the QLineEdit default of 32767, checked after the call.
    QTest::newRow("no maximum") << "" << 0 << QString(300, 'x') << int(Qt::Key_Enter) << true
                                << QString(300, 'x');
    // With a maximum of 4, insert stops after four characters, so "123456" yields "1234".
    QTest::newRow("maximum") << "" << 4 << "123456" << int(Qt::Key_Return) << true << "1234";
    QTest::newRow("password") << "*" << 0 << "密码" << int(Qt::Key_Return) << true << "密码";
    // Escape makes inputBox return false and leaves the caller's value as it was.
    QTest::newRow("escape") << "" << 0 << "abc" << int(Qt::Key_Escape) << false << "旧值";
}

void TestQtDialogService::inputText() {
    QFETCH(QString, mask);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, ok);
    QFETCH(QString, result);

    int echoMode = -1;
    int passwordCharacter = 0;
    int seenMaxLength = 0;
    whenModalShown([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>("valueEdit");
        QVERIFY(edit);
        echoMode = edit->echoMode();
        seenMaxLength = edit->maxLength();
        QStyleOptionFrame option;
        option.initFrom(edit);
        // The mask is read back as the style hint for this edit, so the dialog must pass its mask
        // character to the style the edit uses.
        passwordCharacter = edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, edit);
        // As typed (keyClicks cannot send Chinese): replaces the selection, within the maximum.
        edit->insert(typed);
        QTest::keyClick(edit, Qt::Key(key));
    });

    QString value = "旧值";
    QCOMPARE(inputBox("请输入新密码!", value, mask.isEmpty() ? QChar() : mask.at(0), maxLength), ok);
    QCOMPARE(value, result);
    QCOMPARE(seenMaxLength, maxLength > 0 ? maxLength : 32767);
    if (mask.isEmpty()) {
        QCOMPARE(echoMode, int(QLineEdit::Normal));
    } else {
        QCOMPARE(echoMode, int(QLineEdit::Password));
        QCOMPARE(passwordCharacter, int(mask.at(0).unicode()));
    }
}

void TestQtDialogService::saveFileDialog() {
    QTemporaryDir dir;
    // An existing file: the dialog leaves the question to the caller (one question, in Chinese).
    const QString target = dir.filePath("导出.xlsx");
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString title;
    QStringList filters;
    bool asksItself = true;
    whenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // DontConfirmOverwrite must be set, so the dialog itself never asks about replacing the
        // existing file.
        asksItself = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectFile(target);
        static_cast<QDialog *>(dialog)->accept(); // public in the base class
    });
    const QString chosen =
        dialogService()->saveFileName("导出到Excel", "Excel文件(*.xlsx)", dir.filePath("a.xlsx"));
    QCOMPARE(title, QString("导出到Excel"));
    QCOMPARE(filters, QStringList{"Excel文件(*.xlsx)"});
    QVERIFY(!asksItself);
    QCOMPARE(chosen, target);
}

QTEST_MAIN(TestQtDialogService)
#include "tst_qtdialogservice.moc"
