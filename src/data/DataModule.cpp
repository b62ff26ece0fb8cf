/*
 * Implements the data module's connection handling, the loading and saving of settings,
 * permission-checked reads, transactional writes, and the timed delivery of queued commands to
 * windows. Reads borrow a connection from the read pool built on the account-set connection.
 * Writes run in one transaction directly on that connection, then run follow-up queries whose
 * packets travel with the command. Every read or write first re-verifies the current operator
 * through checkPermission. A committed write adds its command to the queue, and the timer-driven
 * dispatchNextCommand hands the oldest command to every live receiver before dropping it, updating
 * shared settings and permissions first.
 */
#include "DataModule.h"

#include "Clock.h"
#include "CommandReceiver.h"
#include "DataPacket.h"
#include "DataSet.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IndexStatistics.h"
#include "IniFile.h"
#include "Operator.h"
#include "Permissions.h"
#include "SchemaUpgrade.h"
#include "StringUtils.h"
#include "UserVerification.h"

#include <QDir>

#include <exception>

namespace {

// The first tick waits this long; every later tick is rescheduled by dispatchNextCommand at
// DispatchIntervalMs.
constexpr int FirstDispatchMs = 1000;
constexpr int DispatchIntervalMs = 300;

// Each constructor sets this, so instance() returns the module built most recently; the destructor
// clears it only while it still points at that module.
DataModule *g_instance = nullptr;

// A null or invalid column falls back to the default instead of toInt's 0.
int decimalsOr(const QVariant &v, int fallback) {
    return v.isValid() && !v.isNull() ? v.toInt() : fallback;
}

// The decimals and company texts of a row of xtsz; the rest of systemSettings() stays.
void applySettingsRow(const DataTable &t, int row) {
    // A default-constructed SystemSettings supplies the fallbacks. The automatic-add flags and
    // lookup hints are not touched here, so when a settings command is dispatched they stay as
    // they were.
    const SystemSettings defaults;
    systemSettings().priceDecimals =
        decimalsOr(t.value(row, QStringLiteral("djxsw")), defaults.priceDecimals);
    systemSettings().quantityDecimals =
        decimalsOr(t.value(row, QStringLiteral("slxsw")), defaults.quantityDecimals);
    systemSettings().amountDecimals =
        decimalsOr(t.value(row, QStringLiteral("jexsw")), defaults.amountDecimals);
    // A null text column becomes an empty string through toString.
    systemSettings().companyName = t.value(row, QStringLiteral("gsm")).toString();
    systemSettings().companyAddress = t.value(row, QStringLiteral("gsdz")).toString();
    systemSettings().contactPerson = t.value(row, QStringLiteral("lxr")).toString();
    systemSettings().phone = t.value(row, QStringLiteral("dh")).toString();
    systemSettings().fax = t.value(row, QStringLiteral("cz")).toString();
    systemSettings().postcode = t.value(row, QStringLiteral("yb")).toString();
    systemSettings().website = t.value(row, QStringLiteral("wz")).toString();
    systemSettings().email = t.value(row, QStringLiteral("yj")).toString();
}

// Only exactly 1 counts: null, 0 or 2 all give false, matching the "1"/"0" that flag() writes.
bool isOne(const QVariant &v) {
    return v.isValid() && !v.isNull() && v.toLongLong() == 1;
}

// Shared by loadSystemSettings and by saveSystemSettings as its follow-up query, so the stored row
// comes back in the command's packets.
const QString SettingsQuery = QStringLiteral("select * from xtsz");

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DataModule::DataModule(QObject *parent) : QObject(parent) {
    setAskOnClose(true);
    g_instance = this;
    connect(&m_dispatchTimer, &QTimer::timeout, this, &DataModule::dispatchNextCommand);
    m_dispatchTimer.setInterval(FirstDispatchMs);
    m_dispatchTimer.start();
}

DataModule::~DataModule() {
    m_dispatchTimer.stop();
    // The read pool goes before the account-set connection it was built on. The template
    // connection is closed separately because closeConnections leaves it open.
    closeConnections();
    m_templateConnection.close();
    if (g_instance == this)
        g_instance = nullptr;
}

DataModule *DataModule::instance() {
    return g_instance;
}

// Connections ----------------------------------------------------------------------------------

bool DataModule::openSettingsDatabase() {
    // Closing first makes a repeated call a reopen.
    m_settingsConnection.close();
    try {
        m_settingsConnection.open(appPaths().dataFolder + QStringLiteral("main.mdb"));
    } catch (const FirebirdError &e) {
        showInfo(QStringLiteral("连接账套数据库失败!错误信息如下:\r\n") + e.message());
        return false;
    }
    return true;
}

bool DataModule::openAccountSetDatabase() {
    // The pool is freed before the connection it was built on is closed. If any step below fails,
    // the pool stays null and readAll refuses with a message.
    m_readPool.reset();
    m_accountSetConnection.close();
    try {
        m_accountSetConnection.open(currentAccountSet().path + QStringLiteral("data.mdb"));
    } catch (const FirebirdError &) {
        showInfo(QStringLiteral("连接到账套数据库失败！"));
        return false;
    }
    try {
        // An account set of an older program is brought up to this one's schema first.
        SchemaUpgrade::apply(m_accountSetConnection, m_upgradeProgress);
        // The pool is built only after the upgrade has succeeded.
        m_readPool = std::make_unique<ReadPool>(m_accountSetConnection);
    } catch (const FirebirdError &e) {
        // Closing here means no later write reaches an account set whose upgrade failed.
        m_accountSetConnection.close();
        writeErrorLog(e.message(), appPaths().logFile, ErrorNumbers::SchemaUpgradeFailed);
        showInfo(QStringLiteral("连接到账套数据库失败！"));
        return false;
    }
    try {
        // Plans over a grown account set are only as good as the engine's index statistics.
        IndexStatistics::recomputeIfDue(m_accountSetConnection, Clock::now());
    } catch (const FirebirdError &e) {
        // A statistics failure is only logged; the account set still counts as opened.
        writeErrorLog(e.logText(), appPaths().logFile, ErrorNumbers::IndexStatisticsFailed);
    }
    return true;
}

bool DataModule::openTemplateDatabase() {
    // Report templates are written and read relative to the settings folder.
    if (QDir(appPaths().settingsFolder).exists())
        QDir::setCurrent(appPaths().settingsFolder);
    m_templateConnection.close();
    try {
        m_templateConnection.open(currentAccountSet().path + QStringLiteral("dymb.mdb"));
    } catch (const FirebirdError &e) {
        showError(
            QStringLiteral("读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"),
            e.logText(), appPaths().logFile, ErrorNumbers::TemplateDatabaseFailed);
        return false;
    }
    return true;
}

void DataModule::closeConnections() {
    closeAccountSetDatabase();
    m_settingsConnection.close();
}

void DataModule::closeAccountSetDatabase() {
    m_readPool.reset();
    m_accountSetConnection.close();
}

bool DataModule::loadSystemSettings() {
    VariantArray results;
    // Even NoneNeeded runs checkPermission, so the current operator must still verify against the
    // account set.
    if (!readBinary({SettingsQuery}, results, Permissions::NoneNeeded))
        return false;
    DataTable settings;
    DataPacket::load(results.value(0), settings);
    // With no row, every field (the automatic-add flags included) returns to its default. The
    // lookup-hint fields are overwritten from the INI file below either way.
    if (settings.rowCount() > 0) {
        applySettingsRow(settings, 0);
        systemSettings().autoAddProducts = isOne(settings.value(0, QStringLiteral("zdjxsp")));
        systemSettings().autoAddEmployees = isOne(settings.value(0, QStringLiteral("zdjxyg")));
        systemSettings().autoAddPartners = isOne(settings.value(0, QStringLiteral("zdjxwldw")));
    } else {
        systemSettings() = SystemSettings();
    }
    // Settings already applied stay applied when the template database fails to open.
    if (!openTemplateDatabase())
        return false;
    // Missing keys give false and 10 rows.
    systemSettings().lookupHintsEnabled = iniReadBool(
        QStringLiteral("QiYonShiShiTiShi"), QStringLiteral("sys"), currentAccountSet().iniFile, false);
    systemSettings().lookupHintRows = iniReadInteger(QStringLiteral("ShiShiTiShiHangSu"),
                                                     QStringLiteral("sys"), currentAccountSet().iniFile, 10);
    return true;
}

bool DataModule::saveSystemSettings(const SystemSettings &s, qintptr senderHandle, QString &error) {
    // Numbers go in unquoted and texts through sqlQuote. The flags become "1" or "0" so that isOne
    // reads them back correctly.
    const QStringList values{QString::number(s.priceDecimals),
                             QString::number(s.quantityDecimals),
                             QString::number(s.amountDecimals),
                             sqlQuote(s.companyName),
                             sqlQuote(s.companyAddress),
                             sqlQuote(s.contactPerson),
                             sqlQuote(s.phone),
                             sqlQuote(s.fax),
                             sqlQuote(s.postcode),
                             sqlQuote(s.website),
                             sqlQuote(s.email),
                             flag(s.autoAddProducts),
                             flag(s.autoAddEmployees),
                             flag(s.autoAddPartners)};
    // Delete then insert in one transaction keeps xtsz at a single row; if either fails, the old
    // row remains.
    const VariantArray statements{
        QStringLiteral("delete from xtsz"),
        QStringLiteral("insert into xtsz(djxsw, slxsw, jexsw, gsm, gsdz, lxr, dh, cz, yb, wz, yj, ZDJXSP, "
                       "ZDJXYG, ZDJXWLDW) values (") +
            values.join(u',') + u')'};
    Command cmd;
    // dispatchNextCommand recognises SettingsSaved and applies the first follow-up packet to
    // systemSettings().
    cmd.messageId = MessageIds::SettingsSaved;
    cmd.senderHandle = senderHandle;
    return execute(statements, {SettingsQuery}, error, cmd, Permissions::SystemSettings);
}

// Reads and writes ----------------------------------------------------------------------------

bool DataModule::readBinary(const VariantArray &sqls, VariantArray &results, quint8 permission) {
    return readAll(sqls, results, permission, false);
}

bool DataModule::readText(const VariantArray &sqls, VariantArray &results, quint8 permission) {
    return readAll(sqls, results, permission, true);
}

bool DataModule::readAll(const VariantArray &sqls, VariantArray &results, quint8 permission, bool asText) {
    QString refusal;
    VariantArray user = currentOperator().toPacket();
    // The refusal text goes into a local and is dropped, so the caller gets false with no message.
    if (!checkPermission(refusal, user, permission))
        return false;
    // No query list gives empty results and true, but only after the permission check has passed.
    if (!sqls.isArray()) {
        results = VariantArray();
        return true;
    }
    // Results take the query list's bounds, so element i answers query i even when lowBound is not
    // 0.
    results = VariantArray::withBounds(sqls.lowBound(), sqls.highBound());
    PooledConnection *pooled = nullptr;
    if (!m_readPool || !m_readPool->acquire(pooled)) {
        showInfo(QStringLiteral("取得数据库连接时失败！"));
        return false;
    }
    ReadPool::Lease lease;
    // The pooled connection is handed to the lease before any query runs, so every return below
    // goes through it.
    lease.reset(pooled);
    DataSet dataSet(&pooled->connection);
    for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
        const QString sql = sqls.at(i).toString();
        // One data set is reused. Closing it drops the previous result, which has already been
        // copied into results.
        dataSet.close();
        dataSet.setCommandText(sql);
        try {
            dataSet.open();
        } catch (const FirebirdError &e) {
            showError(QStringLiteral("数据库查询失败！"), e.message() + QStringLiteral(" ML:") + sql,
                      appPaths().logFile, ErrorNumbers::QueryFailed);
            // Results stored for earlier queries stay in place.
            return false;
        }
        results[i] = asText ? QVariant(dataSet.textPacket()) : QVariant(dataSet.binaryPacket());
    }
    return true;
}

QString DataModule::missingRecordMessage() {
    return QStringLiteral("此记录在数据库中不存在！");
}

bool DataModule::execute(const VariantArray &sqls, const VariantArray &followUps, QString &error,
                         Command &cmd, quint8 permission, Rows rows) {
    VariantArray user = currentOperator().toPacket();
    if (!checkPermission(error, user, permission))
        return false;
    // Holds the statement being run so the log can name it. It is cleared before the commit, so a
    // commit failure logs no statement.
    QString statement;
    try {
        FirebirdTransaction transaction(m_accountSetConnection);
        if (sqls.isArray())
            for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                statement = sqls.at(i).toString();
                // Example: with Rows::AtLeastOne, an update that matches 0 rows returns here, and
                // leaving the scope rolls back the statements already run.
                if (transaction.execute(statement) == 0 && rows == Rows::AtLeastOne) {
                    // Deleted meanwhile: nothing was changed, nothing is reported as done.
                    error = missingRecordMessage();
                    return false;
                }
            }
        statement.clear();
        transaction.commit();
    } catch (const FirebirdError &e) {
        // The guard has rolled the transaction back by now.
        error = QString::number(ErrorNumbers::QueryFailed) + e.message();
        writeErrorLog(e.message() + QStringLiteral(" ML:") + statement, appPaths().logFile,
                      ErrorNumbers::QueryFailed);
        return false;
    }
    try {
        // This runs after the commit, so its failure cannot undo the write. It still returns
        // false, and the command is not queued although the data is stored.
        runFollowUps(cmd, followUps);
    } catch (...) {
        error = QStringLiteral("命令执行成功，但数据同步发生错误，不影响正常使用。");
        return false;
    }
    // Queued commands reach windows only on a later timer tick, never during this call.
    m_commandQueue.add(cmd);
    return true;
}

void DataModule::runFollowUps(Command &cmd, const VariantArray &followUps) {
    if (!followUps.isArray())
        return;
    // Packets take the follow-up list's bounds; a blank query leaves its element empty.
    cmd.packets = VariantArray::withBounds(followUps.lowBound(), followUps.highBound());
    DataSet dataSet(&m_accountSetConnection);
    for (int i = followUps.lowBound(); i <= followUps.highBound(); ++i) {
        const QString sql = followUps.at(i).toString().trimmed();
        if (sql.isEmpty())
            continue;
        dataSet.close();
        dataSet.setCommandText(sql);
        try {
            dataSet.open();
        } catch (const FirebirdError &e) {
            writeErrorLog(e.message() + QStringLiteral(" sql:") + sql, appPaths().logFile,
                          ErrorNumbers::FollowUpQueryFailed);
            // NoReaction replaces the command's id while the packets filled so far stay; execute
            // still queues the command.
            cmd.messageId = MessageIds::NoReaction;
            return;
        }
        cmd.packets[i] = dataSet.textPacket();
    }
}

// Login and permissions ------------------------------------------------------------------------

bool DataModule::checkPermission(QString &error, VariantArray &userPacket, quint8 permission) {
    // verifyOperator rereads the operator into userPacket, so the permission is tested on the
    // database's current data.
    if (!verifyOperator(m_accountSetConnection, userPacket, error))
        return false;
    Operator user;
    user.fromPacket(userPacket);
    if (user.hasPermission(permission))
        return true;
    error = QStringLiteral("该操作需要：") + Permissions::name(permission) + QStringLiteral(" 权限");
    return false;
}

bool DataModule::operatorNames(QString &packet) {
    // Reopening the account set also renews the read pool and runs any due upgrade.
    if (!openAccountSetDatabase())
        return false;
    DataSet dataSet(&m_accountSetConnection);
    dataSet.setCommandText(QStringLiteral("Select ygxm from ygzl where kdl = 1 order by ygxm asc"));
    try {
        dataSet.open();
    } catch (const FirebirdError &e) {
        writeErrorLog(e.message(), appPaths().logFile, ErrorNumbers::UserListFailed);
        return false;
    }
    packet = dataSet.textPacket();
    return true;
}

bool DataModule::logIn(const QString &userName, const QString &passwordDigest, QString &message) {
    if (!openAccountSetDatabase())
        return false;
    Operator candidate;
    candidate.name = userName;
    candidate.passwordDigest = passwordDigest;
    VariantArray packet = candidate.toPacket();
    if (!verifyOperator(m_accountSetConnection, packet, message))
        return false;
    // currentOperator() changes only after verification has succeeded, taking the packet as the
    // database returned it.
    currentOperator().fromPacket(packet);
    return true;
}

// Commands -------------------------------------------------------------------------------------

void DataModule::dispatchNextCommand() {
    // Stopping first means no tick can start a second dispatch while receivers run, for instance
    // inside a dialog's event loop. The timer restarts at the end.
    m_dispatchTimer.stop();
    Command cmd;
    if (m_commandQueue.first(cmd)) {
        // Only the logged-in operator's own permissions are refreshed, with param2 as the new
        // permission text.
        if (cmd.messageId == MessageIds::PermissionsSaved && cmd.param1.toString() == currentOperator().name)
            currentOperator().permissions = cmd.param2.toString();
        if (cmd.messageId == MessageIds::SettingsSaved) {
            DataTable settings;
            // A packet that fails to load or has no row leaves systemSettings() unchanged.
            if (DataPacket::load(cmd.packets.value(cmd.packets.lowBound()), settings) &&
                settings.rowCount() > 0)
                applySettingsRow(settings, 0);
        }
        // A receiver may close other windows: each one is asked only while it is still alive.
        const QList<CommandReceiver *> receivers = CommandReceiver::receivers();
        for (CommandReceiver *receiver : receivers) {
            if (!CommandReceiver::isAlive(receiver))
                continue;
            try {
                receiver->executeCommand(&cmd);
            } catch (const std::exception &e) {
                writeErrorLog(QString::fromUtf8(e.what()), appPaths().logFile, ErrorNumbers::ReceiverFailed);
            } catch (...) {
                writeErrorLog(QStringLiteral("unknown error in ExecuteCmd"), appPaths().logFile,
                              ErrorNumbers::ReceiverFailed);
            }
        }
        // The command stays first in the queue until every receiver has had it. Only one command
        // is removed per tick.
        m_commandQueue.removeFirst();
    }
    // From here on the interval is DispatchIntervalMs, whether or not a command was waiting.
    m_dispatchTimer.setInterval(DispatchIntervalMs);
    m_dispatchTimer.start();
}
