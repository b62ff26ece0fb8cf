// The numbering-rule dialog on a real account set: what it shows for a stored rule and a day,
// what it stores, and that a rule survives opening and saving unchanged.
#include "DocumentNumbering.h"
#include "ErrorNumbers.h"
#include "FixedClock.h"
#include "LoggedInAccountSet.h"
#include "ModalDriver.h"
#include "NumberingRuleDialog.h"
#include "ScriptedDialogService.h"
#include "StringUtils.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Stored in lower case, while storeRule writes the key in upper case and a later check looks it up
// as "Shdzbst". The dialog and previewNextNumber must therefore find a rule whatever the letter
// case of its key.
const QString RuleKey = QStringLiteral("shdzbst");

// Joins the four width combos in the order year, month, day, running, so a dialog showing 4, 2, 0
// and 4 gives "4,2,0,4" to compare with the "shown" column.
QString shownWidths(QWidget *dialog) {
    QStringList widths;
    for (const char *name : {"cbbYear", "cbbMonth", "cbbDay", "cbbRunning"})
        widths << child<QComboBox>(dialog, name)->currentText();
    return widths.join(u',');
}

} // namespace

class TestNumberingRule : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openAndSave_data();
    void openAndSave();
    void editingShowsTheSampleAndStoresTheRule();
    void refusedSavesKeepTheOldRule();

private:
    // Opens the dialog as the menus do and runs `operate` on it while it is open.
    void runDialog(const std::function<void(NumberingRuleDialog *)> &operate);
    void storeRule(const QString &prefix, const QString &widths);

    std::unique_ptr<LoggedInAccountSet> m_set;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
};

// Each test function gets a new program folder and account set, so a rule stored by one row or
// test is gone in the next.
void TestNumberingRule::init() {
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_set = std::make_unique<LoggedInAccountSet>();
    QVERIFY(m_set->loggedIn());
}

void TestNumberingRule::cleanup() {
    // The modal watchers stop before the dialog service is checked, so a watcher left over from
    // this test cannot act in the next one.
    stopModalWatchers();
    // Every message or prompt the code raised was one the test expected.
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    m_set.reset();
    m_dialogs.reset();
}

// showModalForm blocks until the dialog closes, so the test can only reach the widgets from a
// watcher registered beforehand.
void TestNumberingRule::runDialog(const std::function<void(NumberingRuleDialog *)> &operate) {
    NumberingRuleDialog dialog(m_set->dm());
    dialog.setProperty("HeadingText", QStringLiteral("送货单编号规则设置"));
    dialog.setProperty("RuleKey", RuleKey);
    bool ran = false;
    // The watcher fires once the form named "FrmBianHaoBuiZe" is showing modally, and it runs
    // `operate` inside that modal loop.
    whenModal(QStringLiteral("FrmBianHaoBuiZe"), [&](QWidget *) {
        ran = true;
        operate(&dialog);
        // A successful save closes the dialog itself; a refused save leaves it open, and rejecting
        // it here lets showModalForm return.
        if (dialog.isVisible())
            dialog.reject();
    });
    dialog.showModalForm();
    // Fails the test if the dialog never became modal, since then no check in `operate` ran.
    QVERIFY(ran);
}

// Passing a null `widths` leaves the table empty, which is the "no row" case. A prefix or code
// holding a quote still makes valid SQL because both go through sqlQuote.
void TestNumberingRule::storeRule(const QString &prefix, const QString &widths) {
    m_set->execute(QStringLiteral("delete from bhgz"));
    if (!widths.isNull())
        m_set->execute(QStringLiteral("insert into bhgz (stm, qz, bhw) values ('SHDZBST', %1, %2)")
                           .arg(sqlQuote(prefix), sqlQuote(widths)));
}

// Rows trace as in "short code reads as 4223": the two stored digits "42" are shown as 4,2,2,3 on
// 25 December 2011, giving "No-" + "2011" + "12" + "25" + "001". The save then writes the full
// code "4223".
void TestNumberingRule::openAndSave_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("stored"); // null: no row
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("saved");
    const QDate nov7(2011, 11, 7);
    QTest::newRow("fresh account set") << "No-"
                                       << "4204" << nov7 << "4,2,0,4"
                                       << "No-2011110001"
                                       << "4204";
    QTest::newRow("short code reads as 4223") << "No-"
                                              << "42" << QDate(2011, 12, 25) << "4,2,2,3"
                                              << "No-20111225001"
                                              << "4223";
    // Here the year width 3 and the day width 9 become 4 and 2, and the month width 7 becomes 2,
    // while the running width 5 stays. The sample ends in five running digits, "00001".
    QTest::newRow("digits out of range take numbering's defaults") << "No-"
                                                                   << "3795" << nov7 << "4,2,2,5"
                                                                   << "No-2011110700001"
                                                                   << "4225";
    QTest::newRow("sequence 9 reads as 4") << "A"
                                           << "4229" << nov7 << "4,2,2,4"
                                           << "A201111070001"
                                           << "4224";
    // Year width 2 with no month or day and one running digit gives "11" + "1", so the sample is
    // "111".
    QTest::newRow("empty prefix, year only") << ""
                                             << "2001" << nov7 << "2,0,0,1"
                                             << "111"
                                             << "2001";
    QTest::newRow("no running digits stay none") << "No-"
                                                 << "4200" << nov7 << "4,2,0,0"
                                                 << "No-2011111"
                                                 << "4200";
    QTest::newRow("two-digit year on 31 March") << "X"
                                                << "2226" << QDate(2012, 3, 31) << "2,2,2,6"
                                                << "X120331000001"
                                                << "2226";
    // With no row at all, the dialog shows the rule numbering falls back to. The save then writes
    // prefix "No." and code "4223", as the check on the saved prefix expects.
    QTest::newRow("no row: the rule numbering uses") << "" << QString() << nov7 << "4,2,2,3"
                                                     << "No.20111107001"
                                                     << "4223";
}

void TestNumberingRule::openAndSave() {
    QFETCH(QString, prefix);
    QFETCH(QString, stored);
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    QFETCH(QString, sample);
    QFETCH(QString, saved);
    storeRule(prefix, stored);
    // The clock is fixed before the preview and before the dialog opens, so both compute the
    // sample for the same day.
    FixedClock clock(QDateTime(today, QTime(9, 30)));
    // Taken before the dialog opens, this lets the later checks show that opening and saving do
    // not move the next number.
    const QString numbered = m_set->dm().previewNextNumber(RuleKey);

    QString shownWidthsText, shownSample, shownPrefix, heading;
    runDialog([&](NumberingRuleDialog *dialog) {
        heading = child<QLabel>(dialog, "lbl1")->text();
        shownPrefix = child<QLineEdit>(dialog, "edtPrefix")->text();
        shownWidthsText = shownWidths(dialog);
        shownSample = child<QLineEdit>(dialog, "edtSample")->text();
        QTest::mouseClick(child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    });
    QCOMPARE(heading, QStringLiteral("送货单编号规则设置"));
    QCOMPARE(shownWidthsText, shown);
    QCOMPARE(shownSample, sample);
    // The sample is the number the next note of the period gets.
    QCOMPARE(shownSample, numbered);
    // Exactly one message, the success notice, and no error or question.
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("单据编号规则修改成功！")});

    // One row, whatever letter case its key had, and it means what it meant before.
    const DataTable rows = m_set->query(QStringLiteral("select qz, bhw from bhgz"));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, 1).toString(), saved);
    // The prefix stored for the "no row" case is the default "No.", not the empty string the row
    // supplied.
    QCOMPARE(rows.value(0, 0).toString(), stored.isNull() ? QStringLiteral("No.") : prefix);
    QCOMPARE(m_set->dm().previewNextNumber(RuleKey), numbered);
    if (!stored.isNull())
        QCOMPARE(decodeNumberingRule(RuleKey, prefix, saved), decodeNumberingRule(RuleKey, prefix, stored));
}

void TestNumberingRule::editingShowsTheSampleAndStoresTheRule() {
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 30)));
    QStringList samples;
    runDialog([&](NumberingRuleDialog *dialog) {
        auto *prefix = child<QLineEdit>(dialog, "edtPrefix");
        auto *sample = child<QLineEdit>(dialog, "edtSample");
        // Eight characters with a quote in them: the sample shows only the first six, and the
        // quote must survive the SQL insert unchanged.
        prefix->setText(QStringLiteral("送'货单号码超长"));
        samples << sample->text();
        child<QComboBox>(dialog, "cbbYear")->setCurrentText(QStringLiteral("2"));
        child<QComboBox>(dialog, "cbbDay")->setCurrentText(QStringLiteral("2"));
        child<QComboBox>(dialog, "cbbRunning")->setCurrentText(QStringLiteral("6"));
        samples << sample->text();
        // Return in the prefix field saves, just as the save button does; the success message and
        // the stored row confirm it.
        QTest::keyClick(prefix, Qt::Key_Return);
    });
    // Six characters at most; the sample follows every change.
    QCOMPARE(samples, (QStringList{QStringLiteral("送'货单号码2011110001"),
                                   QStringLiteral("送'货单号码111107000001")}));
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("单据编号规则修改成功！")});
    const DataTable rows = m_set->query(QStringLiteral("select stm, qz, bhw from bhgz"));
    QCOMPARE(rows.rowCount(), 1);
    // The key is written in the lower case of RuleKey; the code "2226" is year 2, month 2 from the
    // fresh rule, day 2 and running 6.
    QCOMPARE(rows.row(0), (QVariantList{RuleKey, QStringLiteral("送'货单号码"), QStringLiteral("2226")}));
    QCOMPARE(m_set->dm().previewNextNumber(QStringLiteral("Shdzbst")),
             QStringLiteral("送'货单号码111107000001"));
}

void TestNumberingRule::refusedSavesKeepTheOldRule() {
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 30)));
    // Gives another kind of note the prefix "TH", so that reusing it for this rule is refused.
    m_set->execute(QStringLiteral("insert into bhgz (stm, qz, bhw) values ('thdzbst', 'TH', '4203')"));
    bool stillOpen = false;
    runDialog([&](NumberingRuleDialog *dialog) {
        auto *prefix = child<QLineEdit>(dialog, "edtPrefix");
        prefix->setText(QStringLiteral("TH"));
        QTest::mouseClick(child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
        // Another kind's prefix.
        QCOMPARE(m_dialogs->takeMessages().value(0).text,
                 QStringLiteral("已经有其他单据使用了该前缀！单据前缀不可相同！"));
        // An operator whose permission was withdrawn meanwhile.
        prefix->setText(QStringLiteral("NEW"));
        // The operator's stored permissions are cut down while the dialog is open. The refusal
        // shows the save checks permissions at save time, not only when the dialog opens.
        m_set->execute(QStringLiteral("update ygzl set qx = '1111' where ygxm = '默认员工'"));
        QTest::mouseClick(child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
        stillOpen = dialog->isVisible();
    });
    // A refused save does not close the dialog; runDialog then rejects it.
    QVERIFY(stillOpen);
    const DialogMessage refusal = m_dialogs->lastMessage();
    QCOMPARE(refusal.kind, DialogMessage::Kind::Error);
    QCOMPARE(refusal.text, QStringLiteral("修改单据编号规则失败！该操作需要：编号规则设置 权限错误号为：%1")
                               .arg(ErrorNumbers::NumberingRuleSaveFailed));
    // The test never writes a row for this kind, so this row is the one the fresh account set
    // holds. Neither refused save changed it.
    const DataTable rows = m_set->query(QStringLiteral("select qz, bhw from bhgz where stm = 'shdzbst'"));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.row(0), (QVariantList{QStringLiteral("No-"), QStringLiteral("4204")}));
}

QTEST_MAIN(TestNumberingRule)
#include "tst_numberingrule.moc"
