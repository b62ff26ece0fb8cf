#pragma once

#include <QString>
#include <QStringList>

// The records every part of the program reads: where the program lives, which account set is
// open and the system settings. Filled at start-up and by the account-set chooser.

struct TAppInfo_lum {
    QString Name;     // product name + "_单机版"
    QString AppPath;  // program folder, with a trailing '/'
    QString DataPath; // AppPath + "data/"
    QString SetPath;  // AppPath + "set/"
    QString LogFile;  // SetPath + "Log.txt"
    QString IniFile;  // SetPath + "Set.Ini"
    QString Version = QStringLiteral("11.11.7");
};

struct TZtInfo {
    QString Name;    // account-set name
    QString Path;    // DataPath + DirName + '/'
    QString DirName; // folder name under data/
    QString IniFile; // Path + "Set.Ini"
};

struct TXtszInfo {
    int DanJiaXiaoSu = 2;  // decimals of unit prices
    int SuLiangXiaoSu = 2; // decimals of quantities
    int JinEXiaoSu = 2;    // decimals of amounts
    QString GonSiMin = QStringLiteral("Lumora软件");
    QString GonSiDiZhi;
    QString LianXiRen;
    QString DianHua;
    QString CuanZen;
    QString YouBian;
    QString WangZan;
    QString YouJian;
    bool ZiDonJiXinSangPin = true;
    bool ZiDonJiXinYuanGon = true;
    bool ZiDonJiXinDanWei = true;
    bool QiYonShiShiTiShi = false;
    int ShiShiTiShiHs = 10;
};

extern TAppInfo_lum AppInfo;
extern TZtInfo ZtInfo;
extern TXtszInfo XtszInfo;
// False once an operation that must end the program (restore, reset, update) has run: the
// main window then closes without its question.
extern bool AskOnClose;

// The product name that starts AppInfo.Name and the window caption.
inline const QString ProductName = QStringLiteral("Lumora送货单管理助手");

// Fills AppInfo. The program folder is the executable's folder, unless the command line names
// another with "--home DIR" (or "--home=DIR") or the environment variable LUMORA_HOME does;
// the command line wins. Tests and benchmarks run each case in a fresh folder this way.
void SetAppInfo(const QStringList &arguments);
// Fills ZtInfo for the account set `name` kept in the folder `dirName` under AppInfo.DataPath.
void SetZtInfo(const QString &name, const QString &dirName);
