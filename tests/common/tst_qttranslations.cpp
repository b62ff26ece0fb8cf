/*
 * Checks that once installQtTranslations has loaded Qt's own translation files into the running
 * application, widgets built by Qt itself show Chinese texts. initTestCase installs the
 * translations once, before any data row runs. Each data row names a kind of widget and the texts
 * it must show. The test builds that widget, collects its button or action texts and requires each
 * expected text to be among them.
 */
#include "QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Qt's own dialogs and menus, made after the program's start-up installed the Chinese texts.
class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qtTextsInChinese_data();
    void qtTextsInChinese();
};

void TestQtTranslations::initTestCase() {
    // Every row depends on this step, so a failure stops the whole run and prints the folder given
    // by qtTranslationsFolder as the message.
    QVERIFY2(installQtTranslations(*QCoreApplication::instance()), qPrintable(qtTranslationsFolder()));
}

void TestQtTranslations::qtTextsInChinese_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("standard buttons") << "buttons" << QStringList{"确定", "取消"};
    QTest::newRow("text field menu") << "menu" << QStringList{"复制(&C)", "粘贴(&P)", "全选"};
    QTest::newRow("file dialog") << "file" << QStringList{"打开(&O)", "取消"};
}

void TestQtTranslations::qtTextsInChinese() {
    QFETCH(QString, widget);
    QFETCH(QStringList, texts);
    QStringList seen;
    if (widget == QLatin1String("buttons")) {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (QAbstractButton *button : box.buttons())
            seen << button->text();
    } else if (widget == QLatin1String("menu")) {
        QLineEdit edit;
        // createStandardContextMenu returns a new menu that the caller owns, so the unique_ptr
        // deletes it when this branch ends.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // An action text can carry its shortcut after a tab, so only the part before the first tab
        // is compared.
        for (QAction *action : menu->actions())
            seen << action->text().section(u'\t', 0, 0); // without the shortcut
    } else {
        QFileDialog dialog;
        // Forces Qt's widget-based dialog, whose buttons are QPushButton children that
        // findChildren can reach.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            seen << button->text();
    }
    // Extra texts are ignored and only the expected ones must be present; on a miss, everything
    // seen is printed joined by spaces.
    for (const QString &text : std::as_const(texts))
        QVERIFY2(seen.contains(text), qPrintable(seen.join(u' ')));
}

// QTEST_MAIN provides the QApplication that these widgets need.
QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
