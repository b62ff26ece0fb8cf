// The column-settings and sort-settings dialogs, driven by their controls: each case plays a
// few clicks on a default column set and compares the layout file the changed set would write
// with a golden file (fixtures/dialogs/<case>.db), and the messages shown on the way.
// LUMORA_WRITE_GOLDEN=1 writes the golden files instead of comparing (review them before you
// commit them).
#include "ColumnSettingsDialog.h"
#include "DefaultColumnSets.h"
#include "ScriptedDialogService.h"
#include "SortSettingsDialog.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Tests the column-settings and sort-settings dialogs end to end. setNamed builds a default
// ColumnSet and a dialog is opened on it. playColumnDialog or playSortDialog then press its
// controls, which they find by object name. Finally the texts collected by a ScriptedDialogService
// and the set's layout file text are compared with what the case expects. Each case creates the
// ScriptedDialogService before the dialog and reads the set only after every step has run. Golden
// ends with a slash, so a case name is simply appended to it.
const QString Golden = QStringLiteral(LAYOUT_FIXTURES "/dialogs/");

// Looks a child up by type and object name anywhere below parent. A missing control stops the
// whole test run through qFatal rather than failing one case, so a renamed control shows up at
// once.
template <typename T> T *child(QWidget *parent, const char *name) {
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// When the environment variable is set, writes the golden file and returns without comparing;
// otherwise reads it and compares. For the name "columns_saved" the path is Golden +
// "columns_saved.db".
void compareWithGolden(ColumnSet &cols, const QString &name) {
    const QByteArray text = cols.layoutFileText();
    QFile file(Golden + name + QStringLiteral(".db"));
    if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        return;
    }
    // The file name is the failure message, so a missing golden file names its path.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Line by line, so that a difference names its line.
    QCOMPARE(QString::fromUtf8(text).split("\r\n"), QString::fromUtf8(file.readAll()).split("\r\n"));
}

// Plays the steps on the column dialog: "row:<caption>", "none" (no row selected), "up",
// "down", "align", "toggle", "locked:<n>", "save", "cancel".
void playColumnDialog(ColumnSettingsDialog &dialog, const QStringList &steps) {
    auto *grid = child<QTableWidget>(&dialog, "StrGrd1");
    for (const QString &step : steps) {
        // Takes everything after the first colon, so "row:单位" gives "单位" and a step without a
        // colon gives an empty argument.
        const QString arg = step.section(u':', 1);
        if (step.startsWith("row:")) {
            // Any cell whose text equals the caption counts; the row of the first match is
            // selected, whichever column holds it.
            const QList<QTableWidgetItem *> found = grid->findItems(arg, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(step));
            grid->selectRow(found.first()->row());
        } else if (step == "none") {
            // Leaves the grid with no selection, so the buttons that follow meet the case of no
            // chosen row, as in the "no row selected" data row.
            grid->clearSelection();
        } else if (step == "up") {
            child<QPushButton>(&dialog, "btnUp")->click();
        } else if (step == "down") {
            child<QPushButton>(&dialog, "btnDown")->click();
        } else if (step == "align") {
            child<QPushButton>(&dialog, "btnAlign")->click();
        } else if (step == "toggle") {
            child<QPushButton>(&dialog, "btnShow")->click();
        } else if (step.startsWith("locked:")) {
            // Sets the spin box directly, so one step gives any count: "locked:2" gives 2.
            child<QSpinBox>(&dialog, "SpinLocked")->setValue(arg.toInt());
        } else if (step == "save") {
            child<QPushButton>(&dialog, "btnSave")->click();
        } else if (step == "cancel") {
            child<QPushButton>(&dialog, "btnCancel")->click();
        } else {
            // An unknown step fails the case, so a misspelt step in a data row cannot pass
            // unnoticed.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// Plays the steps on the sort dialog: "single", "multi", "pick:<caption>" (in the list of
// columns), "add", "row:<n>" (1-based), "dir:升|降", "remove", "up", "down", "save", "cancel".
void playSortDialog(SortSettingsDialog &dialog, const QStringList &steps) {
    auto *list = child<QTableWidget>(&dialog, "vleSort");
    for (const QString &step : steps) {
        const QString arg = step.section(u':', 1);
        if (step == "single") {
            // sortDialogLists shows that checking rbMulti makes pnlMulti visible and that rbSingle
            // starts checked.
            child<QRadioButton>(&dialog, "rbSingle")->setChecked(true);
        } else if (step == "multi") {
            child<QRadioButton>(&dialog, "rbMulti")->setChecked(true);
        } else if (step.startsWith("pick:")) {
            auto *captions = child<QListWidget>(&dialog, "lstColumns");
            const QList<QListWidgetItem *> found = captions->findItems(arg, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(step));
            // Only makes the caption current; in the data rows a following "add" step is what puts
            // it in the sort list.
            captions->setCurrentItem(found.first());
        } else if (step == "add") {
            child<QPushButton>(&dialog, "btnAdd")->click();
        } else if (step.startsWith("row:")) {
            // Steps count rows from 1 and the widget from 0, so "row:1" selects row 0.
            list->selectRow(arg.toInt() - 1);
        } else if (step.startsWith("dir:")) {
            // The direction is the text of the combo box in column 1 of the current row, so it
            // acts on whichever row the preceding steps left current.
            static_cast<QComboBox *>(list->cellWidget(list->currentRow(), 1))->setCurrentText(arg);
        } else if (step == "remove") {
            child<QPushButton>(&dialog, "btnRemove")->click();
        } else if (step == "up") {
            child<QPushButton>(&dialog, "btnUp")->click();
        } else if (step == "down") {
            child<QPushButton>(&dialog, "btnDown")->click();
        } else if (step == "save") {
            child<QPushButton>(&dialog, "btnSave")->click();
        } else if (step == "cancel") {
            child<QPushButton>(&dialog, "btnCancel")->click();
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// A default set as a list hands it over: numbered in grid order, as taken back from its grid.
ColumnSet setNamed(const QString &name) {
    // Any name other than "note lines" yields the product columns.
    ColumnSet cols;
    (name == "note lines" ? defaultNoteLineColumns : defaultProductColumns)(cols);
    // Renumbers order as 0, 1, 2… by array position, so a six-column set gets orders 0 to 5, the
    // numbering a grid hands back.
    for (int i = 0; i < cols.columns.size(); ++i)
        cols.columns[i].order = i;
    return cols;
}

} // namespace

// QtTest runs the private slots in declaration order; each _data slot feeds rows to the slot of
// the same name without the suffix.
class TestLayoutDialogs : public QObject {
    Q_OBJECT

private slots:
    void columnDialogLists();
    void columnDialog_data();
    void columnDialog();
    void sortDialogLists();
    void sortDialog_data();
    void sortDialog();
    void sortDialogRefusesAnUnknownType();
};

// Each rows() entry is "number|caption|alignment|visibility". The product set in display mode
// gives six entries and the note-line set in entry mode gives seven; entry mode also hides
// SpinLocked and relabels btnShow.
void TestLayoutDialogs::columnDialogLists() {
    ColumnSet cols = setNamed("products");
    ColumnSettingsDialog display(cols, ColumnSettingsDialog::Mode::Display);
    QCOMPARE(display.rows(),
             QStringList({"1|商品名称|中间对齐|必显", "2|型号规格|中间对齐|必显", "3|单位|中间对齐|显示",
                          "4|单价|中间对齐|显示", "5|备注|中间对齐|显示", "6|简码|中间对齐|显示"}));
    ColumnSet lines = setNamed("note lines");
    ColumnSettingsDialog entry(lines, ColumnSettingsDialog::Mode::Entry);
    QCOMPARE(entry.rows().value(0), QString("1|商品名称|中间对齐|必填"));
    QCOMPARE(entry.rows().size(), 7);
    QVERIFY(child<QSpinBox>(&entry, "SpinLocked")->isHidden());
    QCOMPARE(child<QPushButton>(&entry, "btnShow")->text(), QString("切换是否填写"));
}

// Each row gives the set, the mode, the steps, the messages expected in order and the golden name.
// Several cases end with the set as it began and share "columns_saved": up on the first row, down
// on the last, toggling a column twice, and acting with no selection.
void TestLayoutDialogs::columnDialog_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("entryMode");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("golden");

    QTest::newRow("reorder, align, hide, lock")
        << "products" << false << QStringList{"row:单位", "up",       "up",     "row:单价", "align",
                                              "align",    "row:备注", "toggle", "locked:2", "save"}
        << QStringList{} << "columns_arranged";
    QTest::newRow("up on the first and down on the last do nothing")
        << "products" << false << QStringList{"row:商品名称", "up", "row:简码", "down", "save"}
        << QStringList{} << "columns_saved";
    QTest::newRow("always shown cannot be hidden, hidden can be shown again")
        << "products" << false
        << QStringList{"row:商品名称", "toggle", "row:备注", "toggle", "toggle", "save"}
        << QStringList{"该列为“必显”或者“必隐”列不能更改显示方式！"} << "columns_saved";
    // Two messages, one for align and one for toggle, since both need a selected row.
    QTest::newRow("no row selected") << "products" << false << QStringList{"none", "align", "toggle", "save"}
                                     << QStringList{"没有选择的列！", "没有选择的列！"} << "columns_saved";
    // Its golden file is "columns_unchanged", not "columns_saved", so the set after a cancel is
    // checked apart from the set after a save that changed nothing.
    QTest::newRow("cancel keeps the set")
        << "products" << false << QStringList{"row:单位", "up", "toggle", "cancel"} << QStringList{}
        << "columns_unchanged";
    QTest::newRow("entry grid: not filled, must fill refused, never filled after the listed")
        << "note lines" << true
        << QStringList{"row:备注", "toggle", "row:商品名称", "toggle", "row:金额", "up", "save"}
        << QStringList{"该列为“必填”或者“必不填”列不能更改显示方式！"} << "entry_arranged";
}

// The expected result follows from the last step: a case ending in "save" expects Accepted, and
// any other, such as "cancel", expects Rejected.
void TestLayoutDialogs::columnDialog() {
    QFETCH(QString, set);
    QFETCH(bool, entryMode);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QString, golden);

    ScriptedDialogService dialogs;
    ColumnSet cols = setNamed(set);
    ColumnSettingsDialog dialog(cols, entryMode ? ColumnSettingsDialog::Mode::Entry
                                                : ColumnSettingsDialog::Mode::Display);
    playColumnDialog(dialog, steps);
    // An empty expected list means the steps showed no message at all.
    QCOMPARE(dialogs.texts(), messages);
    QCOMPARE(dialog.result(), steps.last() == "save" ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // cols is read after the dialog has run, so the comparison sees whatever the dialog left in
    // it.
    compareWithGolden(cols, golden);
}

// The product set starts in single mode with one sort row, 商品名称 descending. The caption list
// offers six columns, with the first one current.
void TestLayoutDialogs::sortDialogLists() {
    ColumnSet cols;
    defaultProductColumns(cols);
    SortSettingsDialog dialog(cols);
    QCOMPARE(dialog.rows(), QStringList({"商品名称|降"}));
    QVERIFY(child<QRadioButton>(&dialog, "rbSingle")->isChecked());
    QVERIFY(child<QWidget>(&dialog, "pnlMulti")->isHidden());
    child<QRadioButton>(&dialog, "rbMulti")->setChecked(true);
    QVERIFY(!child<QWidget>(&dialog, "pnlMulti")->isHidden());
    // Always-hidden columns are not offered.
    auto *captions = child<QListWidget>(&dialog, "lstColumns");
    QCOMPARE(captions->count(), 6);
    QCOMPARE(captions->currentItem()->text(), QString("商品名称"));
}

void TestLayoutDialogs::sortDialog_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("golden");

    QTest::newRow("several columns, reordered")
        << QStringList{"multi",  "pick:单位", "add",   "pick:单价", "add",
                       "dir:升", "up",        "row:1", "dir:升",    "save"}
        << QStringList{} << "sort_multi";
    // The default list already holds 商品名称, so adding it again shows the message, and the save
    // writes the list as it was.
    QTest::newRow("a column twice is refused")
        << QStringList{"multi", "pick:商品名称", "add", "save"}
        << QStringList{"此列已在排序列中，不可重复添加！"} << "sort_unchanged_multi";
    // The first remove empties the one-row default list. After the refused save and the cancel,
    // the set equals an untouched product set, so this case shares its golden file with the column
    // dialog's cancel case.
    QTest::newRow("an empty list is refused with row 1")
        << QStringList{"multi", "remove", "remove", "save", "cancel"} << QStringList{"第1行的列不存在！"}
        << "columns_unchanged";
    // Switching back to single after adding a column keeps the added row in the written list.
    QTest::newRow("single keeps the list and the single column")
        << QStringList{"multi", "pick:简码", "add", "single", "save"} << QStringList{}
        << "sort_single_with_list";
    QTest::newRow("cancel keeps the set")
        << QStringList{"multi", "pick:简码", "add", "cancel"} << QStringList{} << "columns_unchanged";
}

// Unlike columnDialog, this does not check the dialog result, only the messages and the written
// set.
void TestLayoutDialogs::sortDialog() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QString, golden);

    ScriptedDialogService dialogs;
    ColumnSet cols = setNamed("products");
    SortSettingsDialog dialog(cols);
    playSortDialog(dialog, steps);
    QCOMPARE(dialogs.texts(), messages);
    compareWithGolden(cols, golden);
}

// SortType(7) is a type the dialog refuses: exec() returns Rejected without user input and shows
// exactly one message.
void TestLayoutDialogs::sortDialogRefusesAnUnknownType() {
    ScriptedDialogService dialogs;
    ColumnSet cols;
    defaultProductColumns(cols);
    cols.sortType = SortType(7);
    SortSettingsDialog dialog(cols);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialogs.texts(), QStringList{"传入类型错误！"});
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestLayoutDialogs)
#include "tst_layoutdialogs.moc"
