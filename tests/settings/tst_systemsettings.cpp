// The system settings (the xtsz row, command 1138) and the misc settings (the account set's INI
// file) on a real account set.
#include "AutoBackup.h"
#include "DataPacket.h"
#include "ErrorNumbers.h"
#include "IniFile.h"
#include "LoggedInAccountSet.h"
#include "MiscSettingsDialog.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "StringUtils.h"
#include "SystemSettingsDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The company texts with the lengths the dialog allows.
const QList<QPair<QString, int>> CompanyColumns{{"gsm", 50}, {"gsdz", 60}, {"lxr", 10}, {"dh", 30},
                                                {"cz", 20},  {"yb", 6},    {"wz", 50},  {"yj", 30}};

// Clicks the named push button with the left mouse button; if the button is missing, QVERIFY
// records the failure and returns from this helper only, not from the calling test.
void click(QWidget *dialog, const char *button) {
    QPushButton *b = child<QPushButton>(dialog, button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Builds the dialog from lvalue arguments, sets its modal flag before initialize() runs, then
// shows it without entering an event loop, so the test drives its widgets directly; the caller
// owns the returned dialog and it is destroyed when the test function ends.
template <typename Dialog, typename... Args> std::unique_ptr<Dialog> open(Args &...args) {
    auto dialog = std::make_unique<Dialog>(args...);
    dialog->setShownModally(true);
    dialog->initialize();
    dialog->show();
    return dialog;
}

} // namespace

// Every slot runs against a fresh logged-in account set and a fresh scripted dialog service, both
// made in init() and released in cleanup().
class TestSystemSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTextSurvivesWhole();
    void refusedSaveKeepsTheOldSettings();
    void miscSettingsWrittenAndReadBack();
    void miscSettingsThatCannotBeWritten();
    void autoBackupSettings_data();
    void autoBackupSettings();
    void autoBackupNeedsTheBackupPermission();

private:
    // Recreated for each test, so rows written to xtsz and INI changes made by one test do not
    // carry into the next.
    std::unique_ptr<LoggedInAccountSet> m_set;
    // Records the message boxes the code under test shows; cleanup() fails the test if any call
    // was not expected.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
};

// The dialog service exists before the account set is built; a failed login stops the test at
// once.
void TestSystemSettings::init() {
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_set = std::make_unique<LoggedInAccountSet>();
    QVERIFY(m_set->loggedIn());
}

// Unexpected dialog calls are checked first, then the account set and the dialog service are
// released in the reverse of the order init() made them.
void TestSystemSettings::cleanup() {
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    m_set.reset();
    m_dialogs.reset();
}

void TestSystemSettings::everyTextSurvivesWhole() {
    // Precondition: no settings row exists yet, so the dialog must fall back to its defaults and
    // the save must insert a row.
    QCOMPARE(m_set->query(QStringLiteral("select count(*) from xtsz")).value(0, 0).toInt(), 0);
    auto dialog = open<SystemSettingsDialog>(m_set->dm());
    // Without a row: two decimals everywhere, every switch on.
    for (const char *name : {"sedSlxsw", "sedDjxsw", "sedJexsw"})
        QCOMPARE(child<QSpinBox>(dialog.get(), name)->value(), 2);
    for (const char *name : {"chkZdjxsp", "chkZdjxwldw", "chkZdjxyg"})
        QVERIFY(child<QCheckBox>(dialog.get(), name)->isChecked());
    QCOMPARE(child<QTabWidget>(dialog.get(), "pgc1")->currentIndex(), 0);

    // Each text as long as the dialog allows, with a quote in it; blanks around go.
    QMap<QString, QString> typed;
    // Each expected text is exactly the column's limit: a two-character prefix holding a quote
    // plus length - 2 filler characters. Two more characters are typed beyond it, so the text
    // box's limit must cut them off; for yb (6) that is 8 typed and 6 stored.
    for (const auto &[column, length] : CompanyColumns) {
        const QString text = QStringLiteral("甲'") + QString(length - 2, u'乙');
        dialog->textBox(column)->setText(text + QStringLiteral("超出"));
        typed.insert(column, text);
    }
    // Surrounding blanks are trimmed on save, so the contact person is expected as the six
    // characters O'Neil, within lxr's limit of 10.
    dialog->textBox(QStringLiteral("lxr"))->setText(QStringLiteral("  O'Neil "));
    typed[QStringLiteral("lxr")] = QStringLiteral("O'Neil");
    child<QSpinBox>(dialog.get(), "sedSlxsw")->setValue(3);
    child<QSpinBox>(dialog.get(), "sedDjxsw")->setValue(4);
    child<QSpinBox>(dialog.get(), "sedJexsw")->setValue(0);
    child<QCheckBox>(dialog.get(), "chkZdjxsp")->setChecked(false);
    child<QCheckBox>(dialog.get(), "chkZdjxyg")->setChecked(false);

    // Created before the save so it captures the command the save broadcasts.
    CommandRecorder recorder;
    click(dialog.get(), "btnSave");
    // A save that succeeds shows no message and closes the dialog.
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(!dialog->isVisible());

    const DataTable rows = m_set->query(QStringLiteral("select * from xtsz"));
    // Exactly one row: the save inserts one when the table is empty.
    QCOMPARE(rows.rowCount(), 1);
    for (const auto &[column, length] : CompanyColumns)
        QCOMPARE(rows.value(0, column).toString(), typed.value(column));
    QCOMPARE(rows.value(0, QStringLiteral("slxsw")).toInt(), 3);
    QCOMPARE(rows.value(0, QStringLiteral("djxsw")).toInt(), 4);
    QCOMPARE(rows.value(0, QStringLiteral("jexsw")).toInt(), 0);
    QCOMPARE(rows.value(0, QStringLiteral("zdjxsp")).toInt(), 0);
    QCOMPARE(rows.value(0, QStringLiteral("zdjxyg")).toInt(), 0);
    // The switch left untouched keeps its default of on, stored as 1.
    QCOMPARE(rows.value(0, QStringLiteral("zdjxwldw")).toInt(), 1);

    // The global settings hold the new values right after the save, before any queued command is
    // dispatched.
    const SystemSettings &settings = systemSettings();
    QCOMPARE(settings.companyName, typed.value(QStringLiteral("gsm")));
    QCOMPARE(settings.contactPerson, QStringLiteral("O'Neil"));
    QCOMPARE(settings.email, typed.value(QStringLiteral("yj")));
    QCOMPARE(settings.quantityDecimals, 3);
    QCOMPARE(settings.priceDecimals, 4);
    QCOMPARE(settings.amountDecimals, 0);
    QVERIFY(!settings.autoAddProducts && !settings.autoAddEmployees && settings.autoAddPartners);

    // Every window hears of it, with the new row.
    m_set->dispatchAll();
    // Exactly one command goes out, sent from the dialog's handle, and its first packet loads into
    // a table equal to the row now stored.
    QCOMPARE(recorder.commands.size(), 1);
    QCOMPARE(recorder.commands[0].messageId, 1138);
    QCOMPARE(recorder.commands[0].senderHandle, dialog->handle());
    DataTable sent;
    QVERIFY(DataPacket::load(recorder.commands[0].packets.value(0), sent));
    QCOMPARE(sent, rows);
    // Dispatching the broadcast leaves the global settings holding the saved values.
    QCOMPARE(systemSettings().companyAddress, typed.value(QStringLiteral("gsdz")));
    QCOMPARE(systemSettings().amountDecimals, 0);

    // Opened again, the dialog shows what was saved.
    auto again = open<SystemSettingsDialog>(m_set->dm());
    // A newly opened dialog reads the stored row back into every text box and control.
    for (const auto &[column, length] : CompanyColumns)
        QCOMPARE(again->textBox(column)->text(), typed.value(column));
    QCOMPARE(child<QSpinBox>(again.get(), "sedDjxsw")->value(), 4);
    QVERIFY(!child<QCheckBox>(again.get(), "chkZdjxsp")->isChecked());
}

void TestSystemSettings::refusedSaveKeepsTheOldSettings() {
    // Seeds an existing row and loads it into the global settings, so the dialog starts from those
    // values rather than its defaults.
    m_set->execute(QStringLiteral("insert into xtsz (djxsw, slxsw, jexsw, gsm) values (2, 2, 3, '旧公司')"));
    QVERIFY(m_set->dm().loadSystemSettings());
    auto dialog = open<SystemSettingsDialog>(m_set->dm());
    QCOMPARE(dialog->textBox(QStringLiteral("gsm"))->text(), QStringLiteral("旧公司"));
    QCOMPARE(child<QSpinBox>(dialog.get(), "sedJexsw")->value(), 3);
    // The permission was withdrawn while the dialog was open.
    m_set->execute(QStringLiteral("update ygzl set qx = '11' where ygxm = '默认员工'"));
    dialog->textBox(QStringLiteral("gsm"))->setText(QStringLiteral("新公司"));
    click(dialog.get(), "btnSave");
    // Exactly one message, carrying the save-failure error number.
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("系统设置保存失败!该操作需要：系统设置 权限错误号为：%1")
                             .arg(ErrorNumbers::SystemSettingsSaveFailed)});
    // After the refusal the dialog stays open, and the table row, the global settings and the
    // command queue are all left as they were.
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_set->query(QStringLiteral("select gsm from xtsz")).value(0, 0).toString(),
             QStringLiteral("旧公司"));
    QCOMPARE(systemSettings().companyName, QStringLiteral("旧公司"));
    QCOMPARE(m_set->dm().commandQueue().count(), 0);
}

void TestSystemSettings::miscSettingsWrittenAndReadBack() {
    auto dialog = open<MiscSettingsDialog>();
    auto *hints = child<QCheckBox>(dialog.get(), "chkHints");
    auto *rows = child<QSpinBox>(dialog.get(), "sedHintRows");
    // Defaults: hints off, 10 rows, and the row count disabled while hints are off; checking hints
    // enables it.
    QVERIFY(!hints->isChecked());
    QCOMPARE(rows->value(), 10);
    QVERIFY(!rows->isEnabled());
    hints->click();
    QVERIFY(rows->isEnabled());
    rows->setValue(25);
    click(dialog.get(), "btnSave");
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(systemSettings().lookupHintsEnabled);
    QCOMPARE(systemSettings().lookupHintRows, 25);

    const IniFile ini(currentAccountSet().iniFile);
    // Both values are written as text under the sys section, the switch as "1".
    QCOMPARE(ini.readString(QStringLiteral("sys"), QStringLiteral("QiYonShiShiTiShi")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("sys"), QStringLiteral("ShiShiTiShiHangSu")),
             QStringLiteral("25"));
    // Read back when the account set is opened.
    systemSettings() = SystemSettings();
    QVERIFY(m_set->dm().loadSystemSettings());
    QVERIFY(systemSettings().lookupHintsEnabled);
    QCOMPARE(systemSettings().lookupHintRows, 25);

    // A reopened dialog shows the stored values; unchecking hints disables the row count again.
    auto again = open<MiscSettingsDialog>();
    QVERIFY(child<QCheckBox>(again.get(), "chkHints")->isChecked());
    QCOMPARE(child<QSpinBox>(again.get(), "sedHintRows")->value(), 25);
    QVERIFY(child<QSpinBox>(again.get(), "sedHintRows")->isEnabled());
    child<QCheckBox>(again.get(), "chkHints")->click();
    QVERIFY(!child<QSpinBox>(again.get(), "sedHintRows")->isEnabled());
}

void TestSystemSettings::miscSettingsThatCannotBeWritten() {
    // The account set's folder is gone and a file stands in its place.
    const QString folder = currentAccountSet().path + QStringLiteral("blocked");
    {
        // A plain file at the folder's path means nothing can be created beneath it, so writing
        // the INI must fail; the inner scope closes the file.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The INI path now points below the blocked path.
    currentAccountSet().iniFile = folder + QStringLiteral("/Set.Ini");
    auto dialog = open<MiscSettingsDialog>();
    child<QCheckBox>(dialog.get(), "chkHints")->click();
    click(dialog.get(), "btnSave");
    // The error names the INI path and the error number; the dialog stays open, keeps the checkbox
    // as ticked, and the global switch stays off.
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("杂项设置保存失败！无法写入文件：%1错误号为：%2")
                                                .arg(currentAccountSet().iniFile)
                                                .arg(ErrorNumbers::MiscSettingsSaveFailed));
    QVERIFY(dialog->isVisible());
    QVERIFY(child<QCheckBox>(dialog.get(), "chkHints")->isChecked());
    QVERIFY(!systemSettings().lookupHintsEnabled);
}

// An empty refusal means the save is expected to pass. The last row shows the folder is checked
// against the data folder even when backups are switched off.
void TestSystemSettings::autoBackupSettings_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("folder"); // "<data>" and "<home>" stand for those folders
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a folder beside the data") << true << "<home>backup 自动" << QString();
    QTest::newRow("switched off, no folder") << false << "" << QString();
    QTest::newRow("on without a folder") << true << "" << QStringLiteral("请选择自动备份的文件夹！");
    QTest::newRow("inside an account set")
        << true << "<data>abc/备份" << QStringLiteral("自动备份的文件夹不能在账套数据文件夹(data)之内！");
    QTest::newRow("off, yet inside data")
        << false << "<data>" << QStringLiteral("自动备份的文件夹不能在账套数据文件夹(data)之内！");
}

void TestSystemSettings::autoBackupSettings() {
    QFETCH(bool, enabled);
    QFETCH(QString, folder);
    QFETCH(QString, refusal);
    // Replaces the placeholders with real paths, e.g. "<data>abc/备份" becomes the data folder
    // followed by abc/备份.
    folder.replace(QStringLiteral("<data>"), appPaths().dataFolder)
        .replace(QStringLiteral("<home>"), appPaths().programFolder);
    // A fresh dialog starts with backups off and 10 copies kept.
    auto dialog = open<MiscSettingsDialog>();
    auto *box = child<QCheckBox>(dialog.get(), "chkAutoBackup");
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    QCOMPARE(child<QSpinBox>(dialog.get(), "sedBackupKeep")->value(), 10);
    box->setChecked(enabled);
    child<QLineEdit>(dialog.get(), "EdtBackupFolder")->setText(folder);
    child<QSpinBox>(dialog.get(), "sedBackupKeep")->setValue(4);
    // Hints are toggled as well, to show whether the rest of the dialog is saved when the backup
    // part is refused.
    child<QCheckBox>(dialog.get(), "chkHints")->click();
    click(dialog.get(), "btnSave");

    // Read in both cases: after a refusal nothing may have been written, so the stored switch and
    // the global hints must still be off.
    const AutoBackupSettings stored = AutoBackupSettings::read(currentAccountSet().iniFile);
    if (!refusal.isEmpty()) {
        QCOMPARE(m_dialogs->texts(), QStringList{refusal});
        QVERIFY(dialog->isVisible());
        // Nothing of the dialog was written.
        QVERIFY(!stored.enabled);
        QVERIFY(!systemSettings().lookupHintsEnabled);
        return;
    }
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(stored.enabled, enabled);
    QCOMPARE(stored.folder, folder);
    QCOMPARE(stored.keep, 4);
    QVERIFY(systemSettings().lookupHintsEnabled);
    // A reopened dialog shows the folder that was saved.
    auto again = open<MiscSettingsDialog>();
    QCOMPARE(child<QLineEdit>(again.get(), "EdtBackupFolder")->text(), folder);
}

void TestSystemSettings::autoBackupNeedsTheBackupPermission() {
    // Writes backups as on before the dialog opens, then clears the backup permission, a 1-based
    // position in the operator's permission string.
    AutoBackupSettings settings;
    settings.enabled = true;
    settings.folder = appPaths().programFolder + QStringLiteral("backup");
    QVERIFY(settings.write(currentAccountSet().iniFile));
    currentOperator().permissions[Permissions::Backup - 1] = u'0';
    auto dialog = open<MiscSettingsDialog>();
    // The backup page is disabled yet still shows the stored settings.
    QVERIFY(!child<QWidget>(dialog.get(), "tsAutoBackup")->isEnabled());
    QVERIFY(child<QCheckBox>(dialog.get(), "chkAutoBackup")->isChecked());
    // The hints are still the operator's to change; the backups stay as they were.
    child<QCheckBox>(dialog.get(), "chkHints")->click();
    click(dialog.get(), "btnSave");
    QVERIFY(!dialog->isVisible());
    QVERIFY(systemSettings().lookupHintsEnabled);
    // Saving other changes leaves the stored backup settings as they were written.
    const AutoBackupSettings stored = AutoBackupSettings::read(currentAccountSet().iniFile);
    QVERIFY(stored.enabled);
    QCOMPARE(stored.folder, settings.folder);
}

QTEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
