// Printing a note on a real account set: the template chooser and the store behind it, the
// document print path with its refusals, the print window (preview, print to the test printer,
// exports, failures) and what it remembers.
#include "DataPacket.h"
#include "DocumentPrint.h"
#include "DocumentPrintWindow.h"
#include "IniFile.h"
#include "PrintingFixture.h"
#include "ReportPreview.h"
#include "TemplateChooser.h"
#include "TemplateCommands.h"
#include "TemplateManager.h"
#include "TemplateStore.h"
#include "TemplateXml.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The settings section for the chooser: it holds Cbb1Text and <type>LastTemp, and it is also the
// object name whenModal waits for.
const QString Section = QStringLiteral("frmDanJuMuBanXuanZe");

QListWidget *templateList(QWidget *chooser) {
    return child<QListWidget>(chooser, "LstMb");
}

QStringList names(QListWidget *list) {
    QStringList n;
    for (int i = 0; i < list->count(); ++i)
        n << list->item(i)->text();
    return n;
}

// The product column of the built pages, data and fill rows.
QStringList products(const ReportDocument &doc) {
    QStringList names;
    for (const ReportPage &page : doc.pages)
        for (const PageItem &item : page.items)
            if (item.object->text == QStringLiteral("[从表.\"商品名称\"]"))
                names << item.text;
    return names;
}

QByteArray stored(DataModule &dm, const QString &name) {
    QByteArray content;
    int rows = 0;
    QString error;
    // Failures are ignored, so a missing template or a closed connection gives an empty array.
    TemplateStore(dm.templateConnection()).fetch(QStringLiteral("ShdMb"), name, content, rows, error);
    return content;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooserRemembersPrinterAndTemplate();
    void chooserRefusals_data();
    void chooserRefusals();
    void chooserManagesTemplates();
    void addingTemplateFiles_data();
    void addingTemplateFiles();
    void templateCommandsNeedPermission39();
    void storeFailuresAreReported();
    void templateManagerSavesAFile();

    void printPathRefusals_data();
    void printPathRefusals();
    void previewFillsRowsAndRemembersMinimum();
    void printDirectlyToTheTestPrinter();
    void printWindowWithoutPrinter();
    void printFromPreview();
    void printThatCannotStart();
    void badTemplateFile();
    void unknownNamesAreLogged();
    void zoom();
    void exportsFromTheWindow();
    void companyTextsAreNotCut();

private:
    // Runs `action` on the chooser once it has loaded.
    void whenChooser(std::function<void(TemplateChooser *)> action);
    std::unique_ptr<DocumentPrintWindow> printWindow(const QString &serialKey, const QString &templateName);

    PrintingFixture f;
    QString m_workingDir;
};

void TestPrinting::init() {
    m_workingDir = QDir::currentPath();
    f.setUp();
}

void TestPrinting::cleanup() {
    f.tearDown();
    QDir::setCurrent(m_workingDir);
}

void TestPrinting::whenChooser(std::function<void(TemplateChooser *)> action) {
    // Waits until the list is visible, because the chooser fills it only after it opens.
    whenModal(QStringLiteral("frmDanJuMuBanXuanZe"), [action](QWidget *dialog) {
        auto *chooser = static_cast<TemplateChooser *>(dialog);
        QTRY_VERIFY(templateList(chooser)->isVisible());
        action(chooser);
    });
}

std::unique_ptr<DocumentPrintWindow> TestPrinting::printWindow(const QString &serialKey,
                                                               const QString &templateName) {
    QString file;
    TemplateCommands commands(*f.dm, QStringLiteral("ShdMb"));
    // Returns null when the template cannot be extracted. The window is built but not shown, and
    // showReport or show must be called to build pages.
    if (!commands.extract(templateName, file))
        return nullptr;
    auto window = std::make_unique<DocumentPrintWindow>(*f.dm, PrintableDocument::deliveryNote());
    window->setTemplate(QStringLiteral("ShdMb"), templateName, file);
    VariantArray results;
    f.dm->readBinary({QStringLiteral("select * from shdzbst where lsh = ") + sqlQuote(serialKey),
                      QStringLiteral("select * from shdcb where lsh = ") + sqlQuote(serialKey) +
                          QStringLiteral(" order by xh")},
                     results, 2);
    DataTable header, lines;
    DataPacket::load(results.value(0), header);
    DataPacket::load(results.value(1), lines);
    window->setDocument(header, lines);
    return window;
}

void TestPrinting::chooserRemembersPrinterAndTemplate() {
    // First time: the first template in name order and the current printer.
    {
        TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
        chooser.show();
        QTRY_VERIFY(templateList(&chooser)->isVisible());
        // Name order puts 三等分 before 二等分 because their first characters sort that way by code
        // point.
        QCOMPARE(names(templateList(&chooser)), QStringList({"A4送货单", "三等分送货单", "二等分送货单"}));
        QCOMPARE(templateList(&chooser)->currentItem()->text(), QStringLiteral("A4送货单"));
        QCOMPARE(child<QComboBox>(&chooser, "Cbb1")->currentText(), QStringLiteral("打印机甲"));
        templateList(&chooser)->setCurrentRow(1);
        child<QComboBox>(&chooser, "Cbb1")->setCurrentIndex(1);
        child<QPushButton>(&chooser, "BtnPrint")->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.outcome(), TemplateChooser::Outcome::Print);
        QCOMPARE(chooser.templateName(), QStringLiteral("三等分送货单"));
        // The chosen template is written to temp.fr3 in the account set folder, with the same
        // bytes as the stored row.
        QCOMPARE(chooser.templateFile(), f.folder + QStringLiteral("temp.fr3"));
        QFile working(chooser.templateFile());
        QVERIFY(working.open(QIODevice::ReadOnly));
        QCOMPARE(working.readAll(), stored(*f.dm, QStringLiteral("三等分送货单")));
    }
    QCOMPARE(f.ini(Section, QStringLiteral("Cbb1Text")), QStringLiteral("打印机乙"));
    QCOMPARE(f.ini(Section, QStringLiteral("ShdMbLastTemp")), QStringLiteral("三等分送货单"));
    // Printing sets the service's current printer to the chosen one.
    QCOMPARE(printerService()->currentPrinter(), QStringLiteral("打印机乙"));

    // Next time both are preselected; a remembered printer that is gone falls back to the
    // current one; cancelling clears the file.
    f.printers->setPrinters({QStringLiteral("打印机甲"), QStringLiteral("打印机丙")});
    f.printers->setCurrentPrinter(QStringLiteral("打印机丙"));
    {
        TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
        chooser.show();
        QTRY_VERIFY(templateList(&chooser)->isVisible());
        QCOMPARE(templateList(&chooser)->currentItem()->text(), QStringLiteral("三等分送货单"));
        QCOMPARE(child<QComboBox>(&chooser, "Cbb1")->currentText(), QStringLiteral("打印机丙"));
        child<QPushButton>(&chooser, "BtnCancel")->click();
        QCOMPARE(chooser.outcome(), TemplateChooser::Outcome::Cancel);
        QVERIFY(chooser.templateFile().isEmpty());
    }
    // Another type keeps its own last template; a renamed last template falls back to the first.
    QString error;
    QVERIFY(TemplateStore(f.dm->templateConnection())
                .rename(QStringLiteral("ShdMb"), QStringLiteral("三等分送货单"), QStringLiteral("三等分"),
                        error));
    TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
    chooser.show();
    QTRY_VERIFY(templateList(&chooser)->isVisible());
    QCOMPARE(templateList(&chooser)->currentItem()->text(), QStringLiteral("A4送货单"));
    // The fallback after the rename shows no message.
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPrinting::chooserRefusals_data() {
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");
    // Printing without a printer shows two messages and keeps the chooser open. Previewing only
    // warns and is accepted. Without a selected template, both buttons refuse.
    QTest::newRow("print without a printer")
        << QStringList() << true << "BtnPrint"
        << QStringList{"您电脑未安装打印机！", "本电脑没有安装打印机！"} << false;
    QTest::newRow("preview without a printer")
        << QStringList() << true << "BtnPreview" << QStringList{"您电脑未安装打印机！"} << true;
    QTest::newRow("print without a template")
        << QStringList{"打印机甲"} << false << "BtnPrint" << QStringList{"请选择一个模板"} << false;
    QTest::newRow("preview without a template")
        << QStringList{"打印机甲"} << false << "BtnPreview" << QStringList{"请选择一个模板"} << false;
}

void TestPrinting::chooserRefusals() {
    QFETCH(QStringList, printers);
    QFETCH(bool, select);
    QFETCH(QString, button);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    f.printers->setPrinters(printers);
    TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
    chooser.show();
    QTRY_VERIFY(templateList(&chooser)->isVisible());
    if (!select)
        templateList(&chooser)->clearSelection();
    chooser.findChild<QPushButton *>(button)->click();
    QCOMPARE(f.dialogs->texts(), messages);
    if (messages.last() == QStringLiteral("请选择一个模板"))
        QCOMPARE(f.dialogs->lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(chooser.result() == QDialog::Accepted, accepted);
    // The chooser stays visible exactly when it was not accepted.
    QCOMPARE(chooser.isVisible(), !accepted);
}

void TestPrinting::chooserManagesTemplates() {
    TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
    chooser.show();
    QTRY_VERIFY(templateList(&chooser)->isVisible());
    QListWidget *list = templateList(&chooser);

    // Rename: trimmed, at most 10 characters asked for, refused names, a clash reported.
    list->setCurrentRow(0);
    // The input is trimmed, and the input box is asked with a 10-character limit.
    f.dialogs->queueInput(QStringLiteral("  我的A4  "));
    child<QPushButton>(&chooser, "BtnRename")->click();
    QCOMPARE(f.dialogs->lastMessage().maxLength, 10);
    QCOMPARE(names(list), QStringList({"我的A4", "三等分送货单", "二等分送货单"}));
    f.dialogs->queueInput(QStringLiteral("A=B"));
    child<QPushButton>(&chooser, "BtnRename")->click();
    QCOMPARE(f.dialogs->lastMessage().text, QStringLiteral("模板名不能含有“=”、“[”、“]”或换行！"));
    f.dialogs->queueInput(QStringLiteral("   "));
    f.dialogs->clear();
    f.dialogs->queueInput(QStringLiteral("   "));
    child<QPushButton>(&chooser, "BtnRename")->click();
    QCOMPARE(f.dialogs->messages().size(), 1); // the input box only: blank cancels
    // Renaming to an existing name is reported with an error code in the text, and the list keeps
    // 我的A4.
    f.dialogs->queueInput(QStringLiteral("二等分送货单"));
    child<QPushButton>(&chooser, "BtnRename")->click();
    QVERIFY(f.dialogs->lastMessage().text.startsWith(QStringLiteral("模板修改操作出错！")));
    QVERIFY(f.dialogs->lastMessage().text.contains(QStringLiteral("201104171008")));
    QCOMPARE(list->item(0)->text(), QStringLiteral("我的A4"));

    // Delete: asked first; No keeps it.
    list->setCurrentRow(2);
    f.dialogs->queueAnswer(false);
    child<QPushButton>(&chooser, "BtnDelete")->click();
    QCOMPARE(list->count(), 3);
    f.dialogs->queueAnswer(true);
    child<QPushButton>(&chooser, "BtnDelete")->click();
    QCOMPARE(f.dialogs->lastMessage().text, QStringLiteral("模板被删除后将无法恢复！"));
    QCOMPARE(names(list), QStringList({"我的A4", "三等分送货单"}));

    // The shipped file brings the deleted default back, appended at the end.
    f.dialogs->queueFile(appPaths().programFolder + QStringLiteral("templates/ShdMb/二等分送货单.fr3"));
    child<QPushButton>(&chooser, "BtnAdd")->click();
    QCOMPARE(names(list), QStringList({"我的A4", "三等分送货单", "二等分送货单"}));
    QCOMPARE(stored(*f.dm, QStringLiteral("二等分送货单")).size(),
             QFile(appPaths().programFolder + QStringLiteral("templates/ShdMb/二等分送货单.fr3")).size());
}

void TestPrinting::addingTemplateFiles_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("source"); // a shipped template, or text to write
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("message");
    const QString a4 = QStringLiteral("ShdMb/A4送货单.fr3");
    // The added name is the file name with every extension removed, so x.fr3.fr3 gives x. Content
    // that is not a template, a template of another type, a name with "[" or "]", and a name
    // already stored are each refused with the message shown.
    QTest::newRow("name from the file") << "a.fr3" << a4 << "a"
                                        << "";
    QTest::newRow("every extension removed") << "x.fr3.fr3" << a4 << "x"
                                             << "";
    QTest::newRow("not a template") << "b.fr3"
                                    << "<html/>"
                                    << ""
                                    << "此文件不是合法的打印模板文件！";
    QTest::newRow("another type's template")
        << "c.fr3" << QStringLiteral("XstjAnRMb/销售整体日报表.fr3") << ""
        << "此文件不是“送货单”的打印模板！";
    QTest::newRow("a name that would break the settings file") << "[d].fr3" << a4 << ""
                                                               << "模板名不能含有“=”、“[”、“]”或换行！";
    QTest::newRow("a name already there") << "A4送货单.fr3" << a4 << ""
                                          << "更新本地模板失败！";
}

void TestPrinting::addingTemplateFiles() {
    QFETCH(QString, fileName);
    QFETCH(QString, source);
    QFETCH(QString, added);
    QFETCH(QString, message);
    const QString path = f.home->path() + fileName;
    // A source ending in .fr3 copies a shipped template; any other source is written as the file's
    // text.
    if (source.endsWith(QStringLiteral(".fr3")))
        QVERIFY(QFile::copy(appPaths().programFolder + QStringLiteral("templates/") + source, path));
    else {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source.toUtf8());
    }
    TemplateCommands commands(*f.dm, QStringLiteral("ShdMb"));
    f.dialogs->queueFile(path);
    QString name;
    // add returns true exactly when a name is expected.
    QCOMPARE(commands.add(name), !added.isEmpty());
    QCOMPARE(name, added);
    if (message.isEmpty()) {
        QCOMPARE(f.dialogs->texts().size(), 1); // the file dialog only
        QVERIFY(!stored(*f.dm, added).isEmpty());
    } else {
        QVERIFY2(f.dialogs->lastMessage().text.startsWith(message),
                 qPrintable(f.dialogs->lastMessage().text));
    }
}

void TestPrinting::templateCommandsNeedPermission39() {
    f.withdraw(39);
    TemplateChooser chooser(*f.dm, QStringLiteral("ShdMb"));
    chooser.show();
    QTRY_VERIFY(templateList(&chooser)->isVisible());
    // Each of the three buttons is refused with the same message, and the list keeps its 3
    // templates.
    for (const char *button : {"BtnRename", "BtnDelete", "BtnAdd"}) {
        f.dialogs->clear();
        chooser.findChild<QPushButton *>(QLatin1String(button))->click();
        QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("此操作需要：打印模板管理 权限！")});
    }
    QCOMPARE(templateList(&chooser)->count(), 3);
    // Designing from the print window is refused the same way.
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    f.dialogs->clear();
    window->designTemplate();
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("此操作需要：打印模板管理 权限！")});
}

void TestPrinting::storeFailuresAreReported() {
    TemplateCommands commands(*f.dm, QStringLiteral("ShdMb"));
    QString file;
    // The template is gone between listing and fetching.
    QVERIFY(!commands.extract(QStringLiteral("没有的模板"), file));
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("打印模板不存在！")});
    // The working file cannot be written.
    f.dialogs->clear();
    // A directory at the working file's path makes the write fail.
    QVERIFY(QDir().mkpath(f.folder + QStringLiteral("temp.fr3")));
    QVERIFY(!commands.extract(QStringLiteral("A4送货单"), file));
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("在取得打印模板时出错！错误号为：201104141016")});
    QVERIFY(QDir().rmdir(f.folder + QStringLiteral("temp.fr3")));
    // A type without templates says so.
    f.dialogs->clear();
    QString error;
    // This removes the only template of XstjAnRMb, so its chooser has nothing to list.
    QVERIFY(TemplateStore(f.dm->templateConnection())
                .remove(QStringLiteral("XstjAnRMb"), QStringLiteral("销售整体日报表"), error));
    {
        TemplateChooser chooser(*f.dm, QStringLiteral("XstjAnRMb"));
        chooser.show();
        QTRY_VERIFY(templateList(&chooser)->isVisible());
        QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("没有可用打印模板！")});
    }
    // The template database is gone: listing and fetching fail with their error reports.
    f.dialogs->clear();
    // With the template connection closed, listing and fetching each report their own error code
    // under the 软件出错： caption.
    f.dm->templateConnection().close();
    QStringList names;
    QVERIFY(!commands.list(names));
    QVERIFY(!commands.extract(QStringLiteral("A4送货单"), file));
    QCOMPARE(f.dialogs->texts(),
             QStringList({QStringLiteral("取得模板列表失败！错误号为：201104140956"),
                          QStringLiteral("在取得打印模板时出错！错误号为：201104141011")}));
    QCOMPARE(f.dialogs->messages().first().caption, QStringLiteral("软件出错："));
}

void TestPrinting::templateManagerSavesAFile() {
    TemplateManager manager(*f.dm);
    manager.selectType(QStringLiteral("ShdMb"));
    QCOMPARE(manager.currentTemplate(), QStringLiteral("A4送货单"));
    QByteArray content;
    QVERIFY(TemplateCommands(*f.dm, QStringLiteral("ShdMb")).fetch(QStringLiteral("A4送货单"), content));
    const QString path = f.home->path() + QStringLiteral("模板");
    const auto read = [&] {
        QFile file(path + QStringLiteral(".fr3"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The extension is added; an existing file is replaced only when the operator says so.
    f.dialogs->queueFile(path);
    // The typed path has no extension, so .fr3 is added before writing.
    manager.saveTemplateAs();
    QCOMPARE(read(), content);
    QFile old(path + QStringLiteral(".fr3"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    f.dialogs->clear();
    // The target exists now, so saving asks first. No keeps "old", and Yes replaces it with the
    // stored bytes.
    f.dialogs->queueFile(path + QStringLiteral(".fr3"));
    f.dialogs->queueAnswer(false);
    manager.saveTemplateAs();
    QCOMPARE(f.dialogs->texts().last(), QStringLiteral("目标文件已存在，确认覆盖目标文件吗？"));
    QCOMPARE(read(), QByteArray("old"));
    f.dialogs->queueFile(path + QStringLiteral(".fr3"));
    f.dialogs->queueAnswer(true);
    manager.saveTemplateAs();
    QCOMPARE(read(), content);

    // A target that cannot be written says why, and leaves nothing behind.
    f.dialogs->clear();
    // A directory named like the target cannot be written. The message starts with its native
    // path, and no file matching 目录.fr3* is left behind.
    const QString folder = f.home->path() + QStringLiteral("目录.fr3");
    QVERIFY(QDir().mkpath(folder));
    f.dialogs->queueFile(folder);
    f.dialogs->queueAnswer(true);
    manager.saveTemplateAs();
    QVERIFY2(f.dialogs->texts().last().startsWith(
                 QStringLiteral("不能写入文件“%1”：").arg(QDir::toNativeSeparators(folder))) &&
                 f.dialogs->texts().last().size() > folder.size() + 8,
             qPrintable(f.dialogs->texts().last()));
    QCOMPARE(QDir(f.home->path()).entryList({QStringLiteral("目录.fr3*")}, QDir::Files), QStringList());

    // A database error is reported as one, not as a missing template.
    f.dialogs->clear();
    // Once the connection is closed, the fetch fails with a database error code, not the
    // missing-template message.
    f.dm->templateConnection().close();
    manager.saveTemplateAs();
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("在取得打印模板时出错！错误号为：201104141011")});
}

void TestPrinting::printPathRefusals_data() {
    QTest::addColumn<QString>("serialKey");
    QTest::addColumn<int>("withdrawn");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    // Notes 2 and 3 are made voided and unaudited below. Withdrawing permission 13 is reported
    // with the document-specific text unless a refusal text is set, which is then shown instead.
    QTest::newRow("missing note") << "20111107999999999" << 0 << ""
                                  << "此单据不存在！";
    QTest::newRow("voided note") << "20111107000000002" << 0 << ""
                                 << "此单据已被作废！";
    QTest::newRow("unaudited note") << "20111107000000003" << 0 << ""
                                    << "此单据未审核，不能打印！";
    QTest::newRow("no print permission, entry form") << "20111107000000001" << 13 << ""
                                                     << "当前用户没有“送货单打印”权限！";
    QTest::newRow("no print permission, list") << "20111107000000001" << 13 << "当前用户没有“打印”权限！"
                                               << "当前用户没有“打印”权限！";
}

void TestPrinting::printPathRefusals() {
    QFETCH(QString, serialKey);
    QFETCH(int, withdrawn);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    f.addNote(QStringLiteral("20111107000000001"), 3);
    f.addNote(QStringLiteral("20111107000000002"), 3, false);
    f.addNote(QStringLiteral("20111107000000003"), 3, true, false);
    if (withdrawn)
        f.withdraw(withdrawn);
    bool previewShown = false;
    // The chooser presses preview; the second watcher records whether the print window ever
    // opened.
    whenChooser([](TemplateChooser *chooser) { child<QPushButton>(chooser, "BtnPreview")->click(); });
    whenModal(QStringLiteral("FrmSonHuoDanDaYin"), [&previewShown](QWidget *w) {
        previewShown = true;
        static_cast<QDialog *>(w)->reject();
    });
    DocumentPrintRequest request;
    request.serialKey = serialKey;
    request.refusal = refusal;
    // printDocument returns false for every row. The refusal comes after the chooser but before
    // the print window.
    QVERIFY(!printDocument(*f.dm, request, nullptr));
    QCOMPARE(f.dialogs->texts(), QStringList{message});
    QVERIFY(!previewShown);
    // The chooser had extracted the template by then.
    QVERIFY(QFile::exists(f.folder + QStringLiteral("temp.fr3")));

    // Cancelling the chooser stops the path before anything else.
    f.dialogs->clear();
    whenChooser([](TemplateChooser *chooser) { child<QPushButton>(chooser, "BtnCancel")->click(); });
    QVERIFY(!printDocument(*f.dm, request, nullptr));
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPrinting::previewFillsRowsAndRemembersMinimum() {
    const QString key = f.addNote(QStringLiteral("20111107000000001"), 3);
    QStringList shown;
    int minimum = 0;
    whenChooser([](TemplateChooser *chooser) {
        // Row 1 is the second template in name order.
        templateList(chooser)->setCurrentRow(1); // 三等分送货单
        child<QPushButton>(chooser, "BtnPreview")->click();
    });
    whenModal(QStringLiteral("FrmSonHuoDanDaYin"), [&](QWidget *w) {
        auto *window = static_cast<DocumentPrintWindow *>(w);
        QTRY_VERIFY(window->preview()->document());
        minimum = window->minimumRows();
        // Three lines in line order (they were stored the other way round), filled up to 10 rows.
        shown = products(window->document());
        // Raising the minimum to 12 before rejecting stores it under the key type + template +
        // MinNum.
        window->setMinimumRows(12);
        window->reject();
    });
    DocumentPrintRequest request;
    request.serialKey = key;
    // A rejected preview still counts as success, and no print job is made.
    QVERIFY(printDocument(*f.dm, request, nullptr));
    QCOMPARE(minimum, 10);
    QCOMPARE(shown, QStringList({"商品1", "商品2", "商品3", "", "", "", "", "", "", ""}));
    QCOMPARE(f.ini(QStringLiteral("FrmSonHuoDanDaYin"), QStringLiteral("ShdMb三等分送货单MinNum")),
             QStringLiteral("12"));
    QCOMPARE(f.ini(Section, QStringLiteral("ShdMbLastTemp")), QStringLiteral("三等分送货单"));
    QVERIFY(f.printers->jobs().isEmpty());
    QVERIFY(f.dialogs->messages().isEmpty());

    // The next preview of that template starts from the remembered minimum.
    whenChooser([](TemplateChooser *chooser) { child<QPushButton>(chooser, "BtnPreview")->click(); });
    whenModal(QStringLiteral("FrmSonHuoDanDaYin"), [&](QWidget *w) {
        auto *window = static_cast<DocumentPrintWindow *>(w);
        QTRY_VERIFY(window->preview()->document());
        shown = products(window->document());
        window->reject();
    });
    QVERIFY(printDocument(*f.dm, request, nullptr));
    QCOMPARE(shown.size(), 12);
}

void TestPrinting::printDirectlyToTheTestPrinter() {
    // 25 lines on 三等分送货单 give 3 pages.
    const QString key = f.addNote(QStringLiteral("20111107000000001"), 25);
    whenChooser([](TemplateChooser *chooser) {
        templateList(chooser)->setCurrentRow(1);
        child<QComboBox>(chooser, "Cbb1")->setCurrentIndex(1);
        child<QPushButton>(chooser, "BtnPrint")->click();
    });
    DocumentPrintRequest request;
    request.serialKey = key;
    QVERIFY(printDocument(*f.dm, request, nullptr));
    QCOMPARE(f.printers->jobs().size(), 1);
    const PdfPrinterService::Job &job = f.printers->jobs().first();
    QCOMPARE(job.printer, QStringLiteral("打印机乙"));
    QVERIFY(!job.withDialog);
    const QString info = PrintingFixture::pdfInfo(job.file);
    QVERIFY2(info.contains(QStringLiteral("Pages:           3")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       683 x 264 pts")), qPrintable(info));

    // Without the chooser: the remembered template and printer, again.
    request.mode = DocumentPrintMode::PrintDirectly;
    QVERIFY(printDocument(*f.dm, request, nullptr));
    QCOMPARE(f.printers->jobs().size(), 2);
    QCOMPARE(f.printers->jobs().last().printer, QStringLiteral("打印机乙"));
    QCOMPARE(f.printers->jobs().last().pages, 3);
    // A direct print never changes the remembered minimum.
    QVERIFY(f.ini(QStringLiteral("FrmSonHuoDanDaYin"), QStringLiteral("ShdMb三等分送货单MinNum")).isEmpty());
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPrinting::printWindowWithoutPrinter() {
    // No printers at all: the window's print button, the PDF export and a direct print are each
    // checked.
    f.printers->setPrinters({});
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    QVERIFY(window->showReport());
    QCOMPARE(window->document().pageCount(), 1);
    child<QToolButton>(window.get(), "BtnPrint")->click();
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("您电脑中没有安装打印机！")});
    // The way out without a printer: PDF.
    const QString pdf = f.home->path() + QStringLiteral("note.pdf");
    f.dialogs->queueFile(pdf);
    window->exportReport(ReportExport::Format::Pdf);
    // 595 x 842 pts is A4 in points.
    QVERIFY(PrintingFixture::pdfInfo(pdf).contains(QStringLiteral("Page size:       595 x 842 pts")));
    // Direct print from the remembered choice says there is no printer.
    f.dialogs->clear();
    DocumentPrintRequest request;
    request.serialKey = QStringLiteral("20111107000000001");
    request.mode = DocumentPrintMode::PrintDirectly;
    QVERIFY(!printDocument(*f.dm, request, nullptr));
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("本电脑没有安装打印机！")});
}

void TestPrinting::printFromPreview() {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    window->show();
    QTRY_VERIFY(window->preview()->document());
    // A cancelled print dialog leaves the window open; a completed print closes it.
    f.printers->queueDialogAnswer(false);
    child<QToolButton>(window.get(), "BtnPrint")->click();
    QVERIFY(window->isVisible());
    QCOMPARE(f.printers->jobs().size(), 1);
    QVERIFY(f.printers->jobs().first().file.isEmpty());
    // The second click has no queued answer and completes. The window closes as accepted.
    child<QToolButton>(window.get(), "BtnPrint")->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(f.printers->jobs().last().withDialog);
    QVERIFY(QFile::exists(f.printers->jobs().last().file));
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPrinting::printThatCannotStart() {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    // Jobs cannot be written to this folder, so printing fails to start. The message names 打印机甲,
    // the first printer, since the fixture cleared the current printer.
    f.printers->setFolder(QStringLiteral("/nonexistent-folder"));
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    QVERIFY(!window->printDirectly());
    QCOMPARE(f.dialogs->texts(),
             QStringList{QStringLiteral("打印机“打印机甲”无法开始打印，请检查打印机是否可用！")});
    f.dialogs->clear();
    window->show();
    child<QToolButton>(window.get(), "BtnPrint")->click();
    // A failed start from the window keeps the window open.
    QVERIFY(window->isVisible());
    QCOMPARE(f.dialogs->texts(),
             QStringList{QStringLiteral("打印机“打印机甲”无法开始打印，请检查打印机是否可用！")});
}

void TestPrinting::badTemplateFile() {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    QVERIFY(window->showReport());
    const int pages = window->document().pageCount();
    QFile file(window->templateFile());
    // Overwriting the working file after the first build makes the next load fail.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no template");
    file.close();
    QVERIFY(!window->showReport());
    QVERIFY(!window->printDirectly());
    // showReport and printDirectly each show the same load message once.
    QCOMPARE(f.dialogs->texts(), QStringList(2, ReportPrintWindow::loadFailedMessage()));
    // The preview keeps what it showed.
    QCOMPARE(window->preview()->document()->pageCount(), pages);
    QVERIFY(f.printers->jobs().isEmpty());
}

void TestPrinting::unknownNamesAreLogged() {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    ReportTemplate report;
    QVERIFY(TemplateXml::readFile(window->templateFile(), report));
    // An unknown field and an unknown function are put into the first page header object, which
    // then prints "0".
    report.band(BandType::PageHeader)->objects.first().text = QStringLiteral("[主表.\"车牌号\"][f打折(1)]");
    QVERIFY(TemplateXml::writeFile(window->templateFile(), report));
    QVERIFY(window->showReport());
    QCOMPARE(window->document().pages.first().items.first().text, QStringLiteral("0"));
    // Two builds log the same unknown names only once.
    window->setMinimumRows(12); // builds again
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QCOMPARE(text.count(QStringLiteral("模板“A4送货单”：未知字段：主表.\"车牌号\"；未知函数：f打折")), 1);
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPrinting::zoom() {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    auto *zoom = child<QComboBox>(window.get(), "CbbZoom");
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    // The zoom text is parsed leniently: spaces and "%" are allowed, and text that is not a number
    // leaves the zoom at 0.75.
    QCOMPARE(zoom->count(), 9);
    window->setZoomText(QStringLiteral("250%"));
    QCOMPARE(window->preview()->zoom(), 2.5);
    window->setZoomText(QStringLiteral(" 75 % "));
    QCOMPARE(window->preview()->zoom(), 0.75);
    window->setZoomText(QStringLiteral("大"));
    QCOMPARE(window->preview()->zoom(), 0.75);
}

void TestPrinting::exportsFromTheWindow() {
    f.addNote(QStringLiteral("20111107000000001"), 25);
    // 25 lines on 三等分送货单 give 3 pages, so a per-page format writes 3 files. The final check counts
    // the 导出_*.jpg files.
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("三等分送货单"));
    QVERIFY(window->showReport());
    for (ReportExport::Format format : ReportExport::formats()) {
        const QString base = f.home->path() + QStringLiteral("导出");
        // Typed without extension: the format's is added.
        f.dialogs->queueFile(base);
        window->exportReport(format);
        // targetFiles lists every file a format writes for this page count, one or several.
        const QStringList files = ReportExport::targetFiles(
            format, base + u'.' + ReportExport::extension(format), window->document().pageCount());
        for (const QString &file : files)
            QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
        // Again: asked before overwriting; No leaves the files alone.
        const QDateTime before = QFileInfo(files.first()).lastModified();
        f.dialogs->queueFile(base + u'.' + ReportExport::extension(format));
        f.dialogs->queueAnswer(false);
        window->exportReport(format);
        QCOMPARE(f.dialogs->lastMessage().text, QStringLiteral("目标文件已存在，确认覆盖目标文件吗？"));
        QCOMPARE(QFileInfo(files.first()).lastModified(), before);
    }
    QCOMPARE(QDir(f.home->path()).entryList({QStringLiteral("导出_*.jpg")}).size(), 3);
}

void TestPrinting::companyTextsAreNotCut() {
    // The settings allow 100 characters of company name and 200 of address; the print shows them
    // whole.
    const QString name = QString(60, u'甲') + QStringLiteral("有限公司");
    const QString address = QString(120, u'路');
    systemSettings().companyName = name;
    systemSettings().companyAddress = address;
    f.addNote(QStringLiteral("20111107000000001"), 3);
    auto window = printWindow(QStringLiteral("20111107000000001"), QStringLiteral("A4送货单"));
    QVERIFY(window->showReport());
    QStringList texts;
    for (const PageItem &item : window->document().pages.first().items)
        texts << item.text;
    QVERIFY(texts.contains(name + QStringLiteral("送货单")));
    QVERIFY(texts.filter(address).size() == 1);
    // Fixed when the window was made: a later change does not reach it.
    systemSettings().companyName = QStringLiteral("别的公司");
    QVERIFY(window->showReport());
    QVERIFY(window->document().pages.first().items.first().text.startsWith(name));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
