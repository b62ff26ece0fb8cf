// The record forms and the category chooser on a real account set: one pass per form as a
// table of mode x input -> message, stored row and published command; the keyboard flow of a
// form; the category button; the chooser's preselection, adding and its guard against a
// half-read tree.
#include "CategoryChooser.h"
#include "CategoryTreeWidget.h"
#include "DataModule.h"
#include "FormRegistry.h"
#include "MasterDataForms.h"
#include "MasterRecordForm.h"
#include "Operator.h"
#include "OptionalDateEdit.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "TestSession.h"
#include "TypedNumberCases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(FormBase::DisplayMode)

namespace {

// Returns the child of type T with this object name, or stops the whole run with qFatal, so a
// renamed or retyped widget fails at once with its name instead of crashing later on a null
// pointer.
template <typename T> T *child(QWidget *parent, const QString &name) {
    T *w = parent->findChild<T *>(name);
    if (!w)
        qFatal("no %s", qPrintable(name));
    return w;
}

// Seeds a three-level product category chain A > A1 > A11 (cc is the level), product P1 in A1,
// partner category W with partner C1, and employee E1 with an unusual sex, null dates and set
// password and permission columns. The session already holds one employee, the operator with id
// '1', so employee counts start at 2.
void addMasterData(TestSession &s) {
    s.exec(
        {"insert into spfl (lbbh, lbmc, flbh, cc) values ('A', '五金', null, 1)",
         "insert into spfl (lbbh, lbmc, flbh, cc) values ('A1', '螺丝', 'A', 2)",
         "insert into spfl (lbbh, lbmc, flbh, cc) values ('A11', '十字', 'A1', 3)",
         "insert into spzl (id, spmc, xhgg, dw, dj, bz, lbbh, jm) values ('P1', '扳手', '12寸', '把', 25.5, "
         "'常用', 'A1', 'BS')",
         "insert into wldwfl (lbbh, lbmc, cc) values ('W', '客户', 1)",
         "insert into wldwzl (id, dwmc, lxr, lbbh) values ('C1', '甲公司', '张三', 'W')",
         "insert into ygzl (id, ygxm, xb, csrq, rqrq, bz, kdl, mm, qx) values ('E1', '王五', '未知', null, "
         "null, '老员工', 0, 'digest', '101')"});
}

// Opens a form the way the lists do, shown and loaded.
std::unique_ptr<MasterRecordForm> openForm(const QString &formClass, FormBase::DisplayMode mode,
                                           const QString &key, const QString &categoryCode = {},
                                           const QString &categoryPath = {}) {
    // The registry builds the form by class name with no parent; the returned unique_ptr owns it
    // for the test's lifetime.
    std::unique_ptr<MasterRecordForm> form(
        qobject_cast<MasterRecordForm *>(FormRegistry::create(formClass, nullptr)));
    form->setDisplayMode(mode);
    form->setRecordKey(key);
    // 4711 is the handle queuedIds expects as every command's sender, so a command published on
    // anyone else's behalf is caught.
    form->setOpenerHandle(4711);
    // Category code and path are dynamic properties, set only when a code is given; saves passes a
    // path of "(所有)\\" plus the code.
    if (!categoryCode.isEmpty()) {
        form->setProperty("CategoryCode", categoryCode);
        form->setProperty("CategoryPath", categoryPath);
    }
    // Shown as the lists show it, modally, but without blocking the test.
    form->setShownModally(true);
    // initialize comes before show, as the lists open forms.
    form->initialize();
    form->show();
    QLabel *title = child<QLabel>(form.get(), "lblTitle");
    // A loaded form has its title label equal to its window title; a form that hides itself, as
    // for a missing record, also ends the wait. A timeout only warns, so the test's own checks
    // report the failure.
    if (!QTest::qWaitFor([&] { return title->text() == form->windowTitle() || !form->isVisible(); }))
        qWarning("the form did not load");
    return form;
}

// "objectName=value" for line edits, the sex box and the date boxes ("" empties a date).
void enter(QWidget *form, const QStringList &inputs) {
    for (const QString &input : inputs) {
        // Only the first '=' splits, so a value may itself hold '='; values are not trimmed, which
        // lets rows test the form's own trimming.
        const QString name = input.section(u'=', 0, 0);
        const QString value = input.section(u'=', 1);
        // Date boxes are tried before combo boxes and line edits; an empty value gives an invalid
        // QDate, which empties the box.
        if (auto *date = form->findChild<OptionalDateEdit *>(name))
            date->setValue(QDate::fromString(value, Qt::ISODate));
        else if (auto *box = form->findChild<QComboBox *>(name))
            box->setCurrentText(value);
        else
            child<QLineEdit>(form, name)->setText(value);
    }
}

// Drains the whole queue, so each call sees only commands published since the last one; ids keep
// queue order.
QList<int> queuedIds(DataModule &dm) {
    QList<int> ids;
    Command cmd;
    while (dm.commandQueue().first(cmd)) {
        ids << cmd.messageId;
        if (cmd.senderHandle != 4711)
            ids << -2; // not sent on the opener's behalf
        dm.commandQueue().removeFirst();
    }
    return ids;
}

} // namespace

class TestRecordForms : public QObject {
    Q_OBJECT

private slots:
    // The forms must be in the registry before openForm can build them by class name.
    void initTestCase() { registerMasterDataForms(); }

    void saves_data();
    void saves();
    void viewShowsOnly();
    void continueAddingStartsEmpty();
    void editingARecordDeletedMeanwhile();
    void employeeDatesRoundTrip_data();
    void employeeDatesRoundTrip();
    void ownNameFollowsTheOperator();
    void keyboardFlow();
    void categoryButtonUsesTheChooser();
    void chooserPreselectsAndAdds();
};

// Each row names the form class, mode, record key, category code, the entered fields, the one
// dialog text expected, a query with the rows it must return (columns joined by '|', null as
// empty) and the command ids published.
void TestRecordForms::saves_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<FormBase::DisplayMode>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("commands");

    using M = FormBase::DisplayMode;
    const QList<int> added{MessageIds::RecordAdded};
    const QList<int> changed{MessageIds::RecordChanged};
    const QList<int> none;
    // P1 is left out so that only rows added by the case appear.
    const QString products =
        "select spmc, xhgg, dw, dj, bz, lbbh, jm from spzl where id <> 'P1' order by spmc";
    // Price 12.346 is stored as 12.35, " 大号 " as 大号, and the opener's category A11 lands in lbbh.
    QTest::newRow("product: price rounded to the price decimals")
        << "ProductForm" << M::Add << ""
        << "A11" << QStringList{"EdtSpmc=螺丝刀", "EdtXhgg= 大号 ", "EdtDj=12.346"} << "保存成功！"
        << products << QStringList{"螺丝刀|大号||12.35||A11|"} << added;
    // The price as every number field reads it: a text that does not read is refused, not 0.
    for (const TypedNumberCase &c : typedNumberCases()) {
        // A case with no stored value is one the number reading refuses: then the expected message
        // is the number error, no row is written and no command is published.
        const bool refused = c.stored.isEmpty();
        QTest::newRow(qPrintable("product price: " + QString(c.name)))
            << "ProductForm" << M::Add << ""
            << "" << QStringList{"EdtSpmc=锤子", "EdtDj=" + c.typed, "EdtJm=cz"}
            << (refused ? "请输入正确的数字类型！" : "保存成功！") << products
            << (refused ? QStringList{} : QStringList{"锤子|||" + c.stored + "|||cz"})
            << (refused ? none : added);
    }
    // A name of only spaces counts as empty.
    QTest::newRow("product: name required")
        << "ProductForm" << M::Add << ""
        << "" << QStringList{"EdtSpmc=  "} << "商品名称不能为空！" << products << QStringList{} << none;
    // Name and model both equal P1's, so the save is refused as a duplicate.
    QTest::newRow("product: same name and model")
        << "ProductForm" << M::Add << ""
        << "" << QStringList{"EdtSpmc=扳手", "EdtXhgg=12寸"} << "数据库中已存在相同记录！" << products
        << QStringList{} << none;
    // GONE is in no spfl row, standing for a category deleted after the form opened.
    QTest::newRow("product: category deleted meanwhile")
        << "ProductForm" << M::Add << ""
        << "GONE" << QStringList{"EdtSpmc=钳子"} << "所属分类不存在！" << products << QStringList{} << none;
    // The opener passes category A, yet the stored row keeps P1's A1; a row showing up despite the
    // query's id <> 'P1' proves the copy got a new key.
    QTest::newRow("product: copy takes the record's category, gets its own key")
        << "ProductForm" << M::CopyAdd << "P1"
        << "A" << QStringList{"EdtXhgg=10寸"} << "保存成功！" << products
        << QStringList{"扳手|10寸|把|25.5|常用|A1|BS"} << added;
    // The apostrophe in O'Brien must reach the database intact; the query has no filter because P1
    // is the only product here.
    QTest::newRow("product: edit") << "ProductForm" << M::Edit << "P1"
                                   << "" << QStringList{"EdtSpmc=活动扳手", "EdtBz=O'Brien"} << "保存成功！"
                                   << "select spmc, xhgg, bz, lbbh from spzl"
                                   << QStringList{"活动扳手|12寸|O'Brien|A1"} << changed;
    // Every partner field, in the order of the query's columns, plus the opener's category W.
    QTest::newRow("partner: every field")
        << "PartnerForm" << M::Add << ""
        << "W" << QStringList{"EdtDwmc=乙公司", "EdtJm=YGS",    "EdtLxr=李四", "EdtLxdh=020-1",
                              "EdtCz=020-2",    "EdtLxdz=广州", "EdtKhh=工行", "EdtDzyx=a@b.cn",
                              "EdtZh=6222",     "EdtSh=91440",  "EdtBz=新客户"}
        << "保存成功！"
        << "select dwmc, jm, lxr, lxdh, cz, lxdz, khh, dzyx, zh, sh, bz, lbbh from wldwzl where id <> 'C1'"
        << QStringList{"乙公司|YGS|李四|020-1|020-2|广州|工行|a@b.cn|6222|91440|新客户|W"} << added;
    // The count stays 1, C1 alone, when the name is missing.
    QTest::newRow("partner: name required") << "PartnerForm" << M::Add << ""
                                            << "" << QStringList{"EdtLxr=李四"} << "单位名称不能为空！"
                                            << "select count(*) from wldwzl" << QStringList{"1"} << none;
    // 甲公司 is C1's name, so this add is refused.
    QTest::newRow("partner: same name") << "PartnerForm" << M::Add << ""
                                        << "" << QStringList{"EdtDwmc=甲公司"} << "数据库中已存在相同记录！"
                                        << "select count(*) from wldwzl" << QStringList{"1"} << none;
    // An empty birth date stays null (empty between the bars), sex defaults to 男 and kdl to 0.
    QTest::newRow("employee: dates may stay empty")
        << "EmployeeForm" << M::Add << ""
        << "" << QStringList{"EdtYgxm=赵六", "DtpCsrq=", "DtpRqrq=2011-11-07", "EdtSjhm=13800000000"}
        << "保存成功！"
        << "select ygxm, xb, csrq, rqrq, sjhm, kdl from ygzl where ygxm = '赵六'"
        << QStringList{"赵六|男||2011-11-07|13800000000|0"} << added;
    // Only the remark changes: 未知, the two null dates, kdl, mm and qx must come back exactly as
    // seeded.
    QTest::newRow("employee: an unknown sex and empty dates are kept, the operator columns untouched")
        << "EmployeeForm" << M::Edit << "E1"
        << "" << QStringList{"EdtBz=调岗"} << "保存成功！"
        << "select ygxm, xb, csrq, rqrq, bz, kdl, mm, qx from ygzl where id = 'E1'"
        << QStringList{"王五|未知|||调岗|0|digest|101"} << changed;
    // Count 2 is the session's operator plus E1, so nothing was added.
    QTest::newRow("employee: name required") << "EmployeeForm" << M::Add << ""
                                             << "" << QStringList{"EdtYgxm="} << "员工姓名不能为空！"
                                             << "select count(*) from ygzl" << QStringList{"2"} << none;
}

void TestRecordForms::saves() {
    QFETCH(QString, form);
    QFETCH(FormBase::DisplayMode, mode);
    QFETCH(QString, key);
    QFETCH(QString, category);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, commands);

    TestSession s("tst_recordforms");
    addMasterData(s);
    // The path is built only when a category code is given, as "(所有)\\" plus the code.
    auto f = openForm(form, mode, key, category, category.isEmpty() ? QString() : "(所有)\\" + category);
    QVERIFY(f->isVisible());
    enter(f.get(), inputs);
    child<QPushButton>(f.get(), "btnSave")->click();
    // Exactly one dialog text per save, the success or refusal message.
    QCOMPARE(s.dialogs().texts(), QStringList{message});
    QCOMPARE(s.rows(query), rows);
    QCOMPARE(queuedIds(s.dm()), commands);
    // A refused save keeps the form open with what was entered.
    if (commands.isEmpty())
        QVERIFY(f->isVisible());
}

// Each value is written to both dates of E1 as ISO text; an empty value means null.
void TestRecordForms::employeeDatesRoundTrip_data() {
    QTest::addColumn<QString>("stored"); // csrq, also rqrq
    QTest::newRow("empty") << "";
    QTest::newRow("1900-01-01, once the box's empty") << "1900-01-01";
    QTest::newRow("before 1900") << "1899-12-31";
    QTest::newRow("before the year 100") << "0099-05-06";
    QTest::newRow("an ordinary date") << "1985-06-30";
}

void TestRecordForms::employeeDatesRoundTrip() {
    // Saving an employee with only the remark changed keeps both dates as they were.
    QFETCH(QString, stored);
    TestSession s("tst_recordforms");
    addMasterData(s);
    // Builds the SQL literal: null unquoted, any date in quotes.
    const QString date = stored.isEmpty() ? "null" : "'" + stored + "'";
    s.exec("update ygzl set csrq = " + date + ", rqrq = " + date + " where id = 'E1'");
    auto f = openForm("EmployeeForm", FormBase::DisplayMode::Edit, "E1");
    // For an empty value QDate::fromString gives an invalid date, so a null column must read back
    // as an invalid value in the box.
    QCOMPARE(child<OptionalDateEdit>(f.get(), "DtpCsrq")->value(), QDate::fromString(stored, Qt::ISODate));
    // The box's text, trimmed, must be the stored ISO text, empty for null.
    QCOMPARE(child<OptionalDateEdit>(f.get(), "DtpCsrq")->text().trimmed(), stored);
    enter(f.get(), {"EdtBz=调岗"});
    child<QPushButton>(f.get(), "btnSave")->click();
    QCOMPARE(s.dialogs().texts(), QStringList{"保存成功！"});
    QCOMPARE(s.rows("select csrq, rqrq, bz from ygzl where id = 'E1'"),
             QStringList{stored + "|" + stored + "|调岗"});
}

void TestRecordForms::viewShowsOnly() {
    TestSession s("tst_recordforms");
    addMasterData(s);
    // View mode on P1, seeded with price 25.5 in category A1.
    auto f = openForm("ProductForm", FormBase::DisplayMode::View, "P1");
    QCOMPARE(f->windowTitle(), QString("商品资料信息 @ 查看"));
    QCOMPARE(child<QLabel>(f.get(), "lblTitle")->text(), f->windowTitle());
    QVERIFY(child<QPushButton>(f.get(), "btnSave")->isHidden());
    QVERIFY(child<QWidget>(f.get(), "chkAfterSaveAdd")->isHidden());
    QVERIFY(child<QLineEdit>(f.get(), "EdtSpmc")->isReadOnly());
    // The stored 25.5 is shown with two decimals.
    QCOMPARE(child<QLineEdit>(f.get(), "EdtDj")->text(), QString("25.50"));
    // The path is built from A1 up through A to the root.
    QCOMPARE(child<QLineEdit>(f.get(), "EdtLbPath")->text(), QString("(所有)\\五金\\螺丝"));
    // Enter in the remark box of a viewed record saves nothing.
    QTest::keyClick(child<QLineEdit>(f.get(), "EdtBz"), Qt::Key_Return);
    // No dialog at all means no save was attempted.
    QVERIFY(s.dialogs().texts().isEmpty());

    // A missing key makes the form show the message and hide itself, which also ends openForm's
    // wait early.
    auto missing = openForm("PartnerForm", FormBase::DisplayMode::Edit, "NONE");
    QCOMPARE(s.dialogs().texts(), QStringList{"此记录在数据库中不存在！"});
    QVERIFY(!missing->isVisible());
}

void TestRecordForms::continueAddingStartsEmpty() {
    TestSession s("tst_recordforms");
    addMasterData(s);
    auto f = openForm("ProductForm", FormBase::DisplayMode::Add, "", "A", "(所有)\\五金");
    QCOMPARE(f->windowTitle(), QString("商品资料信息 @ 添加"));
    enter(f.get(), {"EdtSpmc=一号", "EdtDj=3"});
    // save() returns whether the save succeeded; with the after-save box ticked the form stays
    // open.
    QVERIFY(f->save());
    QVERIFY(f->isVisible());
    QCOMPARE(child<QLineEdit>(f.get(), "EdtSpmc")->text(), QString());
    QCOMPARE(child<QLineEdit>(f.get(), "EdtLbPath")->text(), QString());
    // After a save every field is cleared, the category path too, and the price is reset to its
    // formatted zero.
    QCOMPARE(child<QLineEdit>(f.get(), "EdtDj")->text(), QString("0.00"));
    enter(f.get(), {"EdtSpmc=二号"});
    QVERIFY(f->save());
    // The first row kept category A; the second was saved after the path was cleared, so its lbbh
    // is empty.
    QCOMPARE(s.rows("select spmc, lbbh from spzl where id <> 'P1' order by id"),
             QStringList({"一号|A", "二号|"}));
    QCOMPARE(queuedIds(s.dm()), QList<int>({MessageIds::RecordAdded, MessageIds::RecordAdded}));
    // Unticked, the form closes after saving and remembers the choice.
    child<QCheckBox>(f.get(), "chkAfterSaveAdd")->setChecked(false);
    enter(f.get(), {"EdtSpmc=三号"});
    QVERIFY(f->save());
    QVERIFY(!f->isVisible());
    // A fresh form reads the unticked box, so the choice outlives the form that made it.
    auto again = openForm("ProductForm", FormBase::DisplayMode::Add, "");
    QVERIFY(!child<QCheckBox>(again.get(), "chkAfterSaveAdd")->isChecked());
}

void TestRecordForms::editingARecordDeletedMeanwhile() {
    TestSession s("tst_recordforms");
    addMasterData(s);
    auto f = openForm("ProductForm", FormBase::DisplayMode::Edit, "P1");
    // The row disappears after the form read it and before the save.
    s.exec("delete from spzl where id = 'P1'");
    enter(f.get(), {"EdtSpmc=改名"});
    // save() fails, shows the missing-record message, keeps the form open and publishes nothing.
    QVERIFY(!f->save());
    QCOMPARE(s.dialogs().texts(), QStringList{"此记录在数据库中不存在！"});
    QVERIFY(f->isVisible());
    QCOMPARE(s.dm().commandQueue().count(), 0);
}

void TestRecordForms::ownNameFollowsTheOperator() {
    TestSession s("tst_recordforms");
    QCOMPARE(currentOperator().name, QString("默认员工"));
    // The session's operator record is opened by its own id.
    auto f = openForm("EmployeeForm", FormBase::DisplayMode::Edit, currentOperator().id);
    enter(f.get(), {"EdtYgxm=店长"});
    QVERIFY(f->save());
    // Saving the operator's own employee record renames the current operator in memory as well.
    QCOMPARE(currentOperator().name, QString("店长"));
    // The qx value of operator '1' reads back 300 characters long after the save.
    QCOMPARE(s.value("select qx from ygzl where id = '1'").size(), 300);
}

void TestRecordForms::keyboardFlow() {
    TestSession s("tst_recordforms");
    // No master data here, so the saved product is the table's only row and s.value can read it.
    auto f = openForm("ProductForm", FormBase::DisplayMode::Add, "");
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // The form opens with focus in EdtJm.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(f.get(), "EdtJm"));
    // Enter moves down the fields (over the read-only category path to its button).
    QStringList path;
    // Each Return moves focus on; the read-only path box is passed over to its button btnLb.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        path << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(path, QStringList({"EdtSpmc", "EdtXhgg", "btnLb", "EdtDw"}));
    enter(f.get(), {"EdtSpmc=键盘录入"});
    child<QLineEdit>(f.get(), "EdtBz")->setFocus();
    // Return in the last field, the remark, saves the record.
    QTest::keyClick(child<QLineEdit>(f.get(), "EdtBz"), Qt::Key_Return);
    QCOMPARE(s.dialogs().texts(), QStringList{"保存成功！"});
    QCOMPARE(s.value("select spmc from spzl"), QString("键盘录入"));
}

void TestRecordForms::categoryButtonUsesTheChooser() {
    TestSession s("tst_recordforms");
    addMasterData(s);
    auto f = openForm("ProductForm", FormBase::DisplayMode::Add, "");
    // Before any choice the path box shows "所有\\", not the "(所有)" form the chooser writes.
    QCOMPARE(child<QLineEdit>(f.get(), "EdtLbPath")->text(), QString("所有\\"));
    // btnLb opens the chooser modally, so click() does not return until it closes. A zero-time
    // timer queued before the click starts a 10 ms poll inside the modal loop; it waits until the
    // chooser is the active modal widget with btnChoose enabled (the tree fully read), then stops
    // and deletes itself, picks A11 and chooses.
    QTimer::singleShot(0, [] {
        auto *watcher = new QTimer;
        watcher->setInterval(10);
        QObject::connect(watcher, &QTimer::timeout, [watcher] {
            auto *chooser = qobject_cast<CategoryChooser *>(QApplication::activeModalWidget());
            if (!chooser || !child<QPushButton>(chooser, "btnChoose")->isEnabled())
                return;
            watcher->stop();
            watcher->deleteLater();
            chooser->treeWidget()->setCurrentItem(chooser->treeWidget()->itemOf("A11"));
            child<QPushButton>(chooser, "btnChoose")->click();
        });
        watcher->start();
    });
    child<QPushButton>(f.get(), "btnLb")->click();
    // The path is rebuilt from A11 up to the root and the form keeps the chosen code.
    QCOMPARE(child<QLineEdit>(f.get(), "EdtLbPath")->text(), QString("(所有)\\五金\\螺丝\\十字"));
    QCOMPARE(f->categoryCode(), QString("A11"));
}

void TestRecordForms::chooserPreselectsAndAdds() {
    TestSession s("tst_recordforms");
    addMasterData(s);
    CategoryChooser chooser;
    chooser.setCategoryTable("spfl");
    chooser.setPreselectedCode("A11");
    chooser.setAddPermission(Permissions::ProductCategoryAdd);
    chooser.initialize();
    chooser.show();
    // Nothing can be chosen or added before the whole tree is there.
    QVERIFY(!child<QPushButton>(&chooser, "btnChoose")->isEnabled());
    QVERIFY(!child<QPushButton>(&chooser, "btnAddChild")->isEnabled());
    // QTRY_VERIFY polls until the tree has been read and the buttons are enabled.
    QTRY_VERIFY(child<QPushButton>(&chooser, "btnChoose")->isEnabled());
    CategoryTreeWidget *tree = chooser.treeWidget();
    // The preselected A11 is current, with each ancestor expanded.
    QCOMPARE(chooser.chosenCode(), QString("A11"));
    QVERIFY(tree->itemOf("A1")->isExpanded());
    QVERIFY(tree->itemOf("A")->isExpanded());

    // A sub-category of the root is a top-level category.
    tree->setCurrentItem(tree->rootItem());
    // The name is entered with spaces around it; the stored lbmc is trimmed.
    s.dialogs().queueInput(" 电子 ");
    child<QPushButton>(&chooser, "btnAddChild")->click();
    QCOMPARE(s.dialogs().texts(), QStringList({"请输入分类名：", "分类添加成功！"}));
    // Added below the root, the category has a null parent and level 1.
    QCOMPARE(s.rows("select lbmc, flbh, cc from spfl where lbmc = '电子'"), QStringList{"电子||1"});
    // The new category becomes the tree's current item.
    QCOMPARE(tree->currentItem()->text(0), QString("电子"));
    // A sibling of the same name is refused; the root has no siblings.
    s.dialogs().clear();
    // The current item is still 电子, so its sibling 五金 would share the top level with A's 五金 and is
    // refused.
    s.dialogs().queueInput("五金");
    child<QPushButton>(&chooser, "btnAddSibling")->click();
    tree->setCurrentItem(tree->rootItem());
    // On the root the refusal comes before any prompt: the texts hold only one name prompt.
    child<QPushButton>(&chooser, "btnAddSibling")->click();
    QCOMPARE(s.dialogs().texts(), QStringList({"请输入分类名：", "本级分类已存在相同的类别名称！",
                                               "此为系统分类，不可添加同级分类！"}));

    // The root may be chosen; openers through the registry read the whole branch.
    child<QPushButton>(&chooser, "btnChoose")->click();
    QCOMPARE(chooser.selectedRecord().value("lbbh").toString(), QString());
    QCOMPARE(chooser.selectedRecord().value("lbpath").toString(), QString("(所有)"));
    // The four codes are A, A1, A11 and the 电子 just added.
    QCOMPARE(chooser.selectedRecord().value("lbbhs").toStringList().size(), 4);

    // Without the add permission the add buttons are not there.
    CategoryChooser plain;
    plain.setCategoryTable("spfl");
    plain.initialize();
    QVERIFY(child<QPushButton>(&plain, "btnAddSibling")->isHidden());
}

QTEST_MAIN(TestRecordForms)
#include "tst_recordforms.moc"
