/*
 * Holds the program's database connections and the global command queue, and runs every read,
 * write, login and permission check through them. Reads and writes first verify the current user
 * packet and a permission number. Writes run in one transaction on SqlCon1, then run follow-up
 * queries whose XML results travel in the command that enters fCmdList. The timer tmr1 handles one
 * queued command per tick: it applies permission and settings changes to CurUser and XtszInfo and
 * passes the command to every live TCommandReceiver. The last constructed instance is returned by
 * instance().
 */
#include "TDm1.h"

#include "DataPacket.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Permissions.h"
#include "TCommandReceiver.h"
#include "TMyDataSet.h"
#include "TUser.h"
#include "UserVerification.h"

#include <QDir>

#include <exception>

namespace {

constexpr int FirstDispatchMs = 1000;
constexpr int DispatchIntervalMs = 300;

TDm1 *g_instance = nullptr;

// A missing or null column keeps the built-in default rather than becoming 0.
int decimalsOr(const QVariant &v, int fallback) {
    return v.isValid() && !v.isNull() ? v.toInt() : fallback;
}

// The decimals and company texts of a row of xtsz; the rest of XtszInfo stays.
void applySettingsRow(const DataTable &t, int row) {
    const TXtszInfo defaults;
    XtszInfo.DanJiaXiaoSu = decimalsOr(t.value(row, QStringLiteral("djxsw")), defaults.DanJiaXiaoSu);
    XtszInfo.SuLiangXiaoSu = decimalsOr(t.value(row, QStringLiteral("slxsw")), defaults.SuLiangXiaoSu);
    XtszInfo.JinEXiaoSu = decimalsOr(t.value(row, QStringLiteral("jexsw")), defaults.JinEXiaoSu);
    XtszInfo.GonSiMin = t.value(row, QStringLiteral("gsm")).toString();
    XtszInfo.GonSiDiZhi = t.value(row, QStringLiteral("gsdz")).toString();
    XtszInfo.LianXiRen = t.value(row, QStringLiteral("lxr")).toString();
    XtszInfo.DianHua = t.value(row, QStringLiteral("dh")).toString();
    XtszInfo.CuanZen = t.value(row, QStringLiteral("cz")).toString();
    XtszInfo.YouBian = t.value(row, QStringLiteral("yb")).toString();
    XtszInfo.WangZan = t.value(row, QStringLiteral("wz")).toString();
    XtszInfo.YouJian = t.value(row, QStringLiteral("yj")).toString();
}

bool isOne(const QVariant &v) {
    // Only exactly 1 counts as true; null, 0 and 2 all give false.
    return v.isValid() && !v.isNull() && v.toLongLong() == 1;
}

} // namespace

TDm1::TDm1(QObject *parent) : QObject(parent) {
    AskOnClose = true;
    g_instance = this;
    connect(&tmr1, &QTimer::timeout, this, &TDm1::tmr1Timer);
    // The first tick comes after one second; every later tick waits the shorter dispatch interval.
    tmr1.setInterval(FirstDispatchMs);
    tmr1.start();
}

TDm1::~TDm1() {
    tmr1.stop();
    // CloseDm does not close the template connection, so it is closed separately here.
    CloseDm();
    SqlConXiangGuanSeZhi.close();
    // The global is cleared only when it still points at this object, so a newer instance is not
    // lost.
    if (g_instance == this)
        g_instance = nullptr;
}

TDm1 *TDm1::instance() {
    return g_instance;
}

// Connections ----------------------------------------------------------------------------------

bool TDm1::ConToZangTaoLieBiao() {
    SqlConZangTaoLieBiao.close();
    try {
        SqlConZangTaoLieBiao.open(AppInfo.DataPath + QStringLiteral("main.mdb"));
    } catch (const FirebirdError &e) {
        ShowTiShi(QStringLiteral("连接账套数据库失败!错误信息如下:\r\n") + e.message());
        return false;
    }
    return true;
}

bool TDm1::dmConToZtDb() {
    // fNetCon is built over SqlCon1, so it is dropped before that connection closes and rebuilt
    // only after the new open succeeds.
    fNetCon.reset();
    SqlCon1.close();
    try {
        SqlCon1.open(ZtInfo.Path + QStringLiteral("data.mdb"));
        fNetCon = std::make_unique<TNetConClass>(SqlCon1);
    } catch (const FirebirdError &) {
        ShowTiShi(QStringLiteral("连接到账套数据库失败！"));
        return false;
    }
    return true;
}

bool TDm1::ConToDyMbDb() {
    // Report templates are written and read relative to the settings folder.
    if (QDir(AppInfo.SetPath).exists())
        QDir::setCurrent(AppInfo.SetPath);
    SqlConXiangGuanSeZhi.close();
    try {
        SqlConXiangGuanSeZhi.open(ZtInfo.Path + QStringLiteral("dymb.mdb"));
    } catch (const FirebirdError &e) {
        ShowErrorAndLog(
            QStringLiteral("读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"),
            e.message(), AppInfo.LogFile, ErrorNumbers::TemplateDatabaseFailed);
        return false;
    }
    return true;
}

void TDm1::CloseDm() {
    fNetCon.reset();
    SqlConZangTaoLieBiao.close();
    SqlCon1.close();
}

bool TDm1::GetXtSz() {
    VariantArray results;
    // The settings table is read with no permission requirement. An empty table resets XtszInfo to
    // its defaults.
    if (!dmGetSj1({QStringLiteral("select * from xtsz")}, results, Permissions::NoneNeeded))
        return false;
    DataTable settings;
    DataPacket::load(results.value(0), settings);
    if (settings.rowCount() > 0) {
        applySettingsRow(settings, 0);
        XtszInfo.ZiDonJiXinSangPin = isOne(settings.value(0, QStringLiteral("zdjxsp")));
        XtszInfo.ZiDonJiXinYuanGon = isOne(settings.value(0, QStringLiteral("zdjxyg")));
        XtszInfo.ZiDonJiXinDanWei = isOne(settings.value(0, QStringLiteral("zdjxwldw")));
    } else {
        XtszInfo = TXtszInfo();
    }
    // The template database must open before the prompt settings are read from the account-set INI
    // file.
    if (!ConToDyMbDb())
        return false;
    XtszInfo.QiYonShiShiTiShi =
        IniReadBool(QStringLiteral("QiYonShiShiTiShi"), QStringLiteral("sys"), ZtInfo.IniFile, false);
    XtszInfo.ShiShiTiShiHs =
        IniReadInteger(QStringLiteral("ShiShiTiShiHangSu"), QStringLiteral("sys"), ZtInfo.IniFile, 10);
    return true;
}

// Reads and writes ----------------------------------------------------------------------------

bool TDm1::dmGetSj1(const VariantArray &sqls, VariantArray &results, quint8 qxh) {
    return readAll(sqls, results, qxh, false);
}

bool TDm1::dmGetSj2(const VariantArray &sqls, VariantArray &results, quint8 qxh) {
    return readAll(sqls, results, qxh, true);
}

// The permission check comes first. A non-array SQL list then yields an empty result and true.
// Each result lands at the same index as its statement, as a binary packet or as XML text. On a
// failing query the entries before it stay filled and false is returned.
bool TDm1::readAll(const VariantArray &sqls, VariantArray &results, quint8 qxh, bool asText) {
    QString refusal;
    VariantArray user = CurUser.ToOle();
    if (!dmQuanXianYanZen(refusal, user, qxh))
        return false;
    if (!sqls.isArray()) {
        results = VariantArray();
        return true;
    }
    results = VariantArray::withBounds(sqls.lowBound(), sqls.highBound());
    TNetCon *netCon = nullptr;
    if (!fNetCon || !fNetCon->GetCon(netCon)) {
        ShowTiShi(QStringLiteral("取得数据库连接时失败！"));
        return false;
    }
    TNetConClass::Lease lease;
    lease.reset(netCon);
    TMyDataSet dataSet(&netCon->SqlCon);
    for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
        const QString sql = sqls.at(i).toString();
        dataSet.Close();
        dataSet.SetCommandText(sql);
        try {
            dataSet.Open();
        } catch (const FirebirdError &e) {
            ShowErrorAndLog(QStringLiteral("数据库查询失败！"), e.message() + QStringLiteral(" ML:") + sql,
                            AppInfo.LogFile, ErrorNumbers::QueryFailed);
            return false;
        }
        results[i] = asText ? QVariant(dataSet.XmlData()) : QVariant(dataSet.Data());
    }
    return true;
}

bool TDm1::dmExcSql(const VariantArray &sqls, const VariantArray &followUps, QString &error,
                    TCommandInfo &cmd, quint8 qxh) {
    VariantArray user = CurUser.ToOle();
    if (!dmQuanXianYanZen(error, user, qxh))
        return false;
    QString statement;
    try {
        // All statements share one transaction, so a failure in any of them leaves none applied.
        FirebirdTransaction transaction(SqlCon1);
        if (sqls.isArray())
            for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                statement = sqls.at(i).toString();
                transaction.execute(statement);
            }
        // Cleared so that a failure during commit is logged without a statement.
        statement.clear();
        transaction.commit();
    } catch (const FirebirdError &e) {
        // The guard has rolled the transaction back by now.
        error = QString::number(ErrorNumbers::QueryFailed) + e.message();
        WriteErrorLog(e.message() + QStringLiteral(" ML:") + statement, AppInfo.LogFile,
                      ErrorNumbers::QueryFailed);
        return false;
    }
    try {
        // Follow-ups run only after the commit. A failing follow-up query does not throw: it turns
        // cmd into NoReaction, which is still queued below.
        dmSuJuTonBu(cmd, followUps);
    } catch (...) {
        error = QStringLiteral("命令执行成功，但数据同步发生错误，不影响正常使用。");
        return false;
    }
    fCmdList.AddCommand(cmd);
    return true;
}

void TDm1::dmSuJuTonBu(TCommandInfo &cmd, const VariantArray &followUps) {
    // A non-array list leaves cmd.NeiRon untouched. Empty statements leave their slot empty.
    if (!followUps.isArray())
        return;
    cmd.NeiRon = VariantArray::withBounds(followUps.lowBound(), followUps.highBound());
    TMyDataSet dataSet(&SqlCon1);
    for (int i = followUps.lowBound(); i <= followUps.highBound(); ++i) {
        const QString sql = followUps.at(i).toString().trimmed();
        if (sql.isEmpty())
            continue;
        dataSet.Close();
        dataSet.SetCommandText(sql);
        try {
            dataSet.Open();
        } catch (const FirebirdError &e) {
            WriteErrorLog(e.message() + QStringLiteral(" sql:") + sql, AppInfo.LogFile,
                          ErrorNumbers::FollowUpQueryFailed);
            cmd.MessageID = MessageIds::NoReaction;
            return;
        }
        cmd.NeiRon[i] = dataSet.XmlData();
    }
}

// Login and permissions ------------------------------------------------------------------------

bool TDm1::dmQuanXianYanZen(QString &error, VariantArray &userPacket, quint8 qxh) {
    // First checks the packet's user against the database, then the permission number on the user
    // built from that packet.
    if (!YonHuYanZen(SqlCon1, userPacket, error))
        return false;
    TUser user;
    user.FromOle(userPacket);
    if (user.GetQuanXian(qxh))
        return true;
    error = QStringLiteral("该操作需要：") + Permissions::name(qxh) + QStringLiteral(" 权限");
    return false;
}

bool TDm1::dmGetUserNameList(QString &xmlData) {
    if (!dmConToZtDb())
        return false;
    TMyDataSet dataSet(&SqlCon1);
    dataSet.SetCommandText(QStringLiteral("Select ygxm from ygzl where kdl = 1 order by ygxm asc"));
    try {
        dataSet.Open();
    } catch (const FirebirdError &e) {
        WriteErrorLog(e.message(), AppInfo.LogFile, ErrorNumbers::UserListFailed);
        return false;
    }
    xmlData = dataSet.XmlData();
    return true;
}

bool TDm1::dmDenLuYanZen(const QString &userName, const QString &userPass, QString &reStr) {
    if (!dmConToZtDb())
        return false;
    TUser candidate;
    candidate.Name = userName;
    candidate.Pass = userPass;
    VariantArray packet = candidate.ToOle();
    if (!YonHuYanZen(SqlCon1, packet, reStr))
        return false;
    // CurUser is replaced only after verification succeeds, taking the packet as verification left
    // it.
    CurUser.FromOle(packet);
    return true;
}

// Commands -------------------------------------------------------------------------------------

void TDm1::tmr1Timer() {
    // Stopped while receivers run, so a receiver that starts a nested event loop does not re-enter
    // this handler.
    tmr1.stop();
    TCommandInfo cmd;
    if (fCmdList.FirstCommand(cmd)) {
        // The name comparison is case-sensitive; another user's permission change is only passed
        // on to receivers.
        if (cmd.MessageID == MessageIds::PermissionsSaved && cmd.Par1.toString() == CurUser.Name)
            CurUser.QuanXian = cmd.Par2.toString();
        if (cmd.MessageID == MessageIds::SettingsSaved) {
            DataTable settings;
            if (DataPacket::load(cmd.NeiRon.value(cmd.NeiRon.lowBound()), settings) &&
                settings.rowCount() > 0)
                applySettingsRow(settings, 0);
        }
        // A receiver may close other windows: each one is asked only while it is still alive.
        const QList<TCommandReceiver *> receivers = TCommandReceiver::receivers();
        // The loop walks a snapshot, because receivers can be created or destroyed while it runs.
        for (TCommandReceiver *receiver : receivers) {
            if (!TCommandReceiver::isAlive(receiver))
                continue;
            try {
                receiver->ExecuteCmd(&cmd);
            } catch (const std::exception &e) {
                WriteErrorLog(QString::fromUtf8(e.what()), AppInfo.LogFile, ErrorNumbers::ReceiverFailed);
            } catch (...) {
                WriteErrorLog(QStringLiteral("unknown error in ExecuteCmd"), AppInfo.LogFile,
                              ErrorNumbers::ReceiverFailed);
            }
        }
        // Removed only after every receiver has run. Commands queued meanwhile go to the end, so
        // the first entry is still this one.
        fCmdList.DelFirstCommand();
    }
    tmr1.setInterval(DispatchIntervalMs);
    tmr1.start();
}
