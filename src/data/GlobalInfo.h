#pragma once

#include <QString>
#include <QStringList>

// The records every part of the program reads: where the program lives, which account set is
// open and the system settings. Filled at start-up and by the account-set chooser.

struct AppPaths {
    QString name;           // product name + "_单机版"
    QString programFolder;  // program folder, with a trailing '/'
    QString sharedFolder;   // the files the program folder is made from; empty: none (ProgramFolder)
    QString dataFolder;     // programFolder + "data/"
    QString settingsFolder; // programFolder + "set/"
    QString logFile;        // settingsFolder + "Log.txt"
    QString iniFile;        // settingsFolder + "Set.Ini"
    QString version = QStringLiteral("11.11.7");
};

struct AccountSetInfo {
    QString name;       // account-set name
    QString path;       // dataFolder + folderName + '/'
    QString folderName; // folder name under data/
    QString iniFile;    // path + "Set.Ini"
};

struct SystemSettings {
    static inline const QString NotEntered = QStringLiteral("—");

    int priceDecimals = 2;    // decimals of unit prices
    int quantityDecimals = 2; // decimals of quantities
    int amountDecimals = 2;   // decimals of amounts
    // Until the company details are entered, a printout shows a dash where they go rather than
    // an empty line.
    QString companyName = QStringLiteral("Lumora软件");
    QString companyAddress = NotEntered;
    QString contactPerson = NotEntered;
    QString phone = NotEntered;
    QString fax = NotEntered;
    QString postcode = NotEntered;
    QString website = NotEntered;
    QString email = NotEntered;
    bool autoAddProducts = true;
    bool autoAddEmployees = true;
    bool autoAddPartners = true;
    bool lookupHintsEnabled = false;
    int lookupHintRows = 10;
};

// The one instance of each, for the whole run.
AppPaths &appPaths();
AccountSetInfo &currentAccountSet();
SystemSettings &systemSettings();

// False once an operation that must end the program (restore, reset, update) has run: the
// main window then closes without its question.
bool askOnClose();
void setAskOnClose(bool ask);

// The product name that starts appPaths().name and the window caption.
inline const QString ProductName = QStringLiteral("Lumora送货单管理助手");

// Fills appPaths(). The program folder is the one the command line names with "--home DIR" (or
// "--home=DIR"), else the one the environment variable LUMORA_HOME names; tests and benchmarks
// run each case in a fresh folder this way. Without either it is the executable's folder, or the
// user's data folder where the executable's may not be written or the program is installed
// (ProgramFolder::choose). Touches no file.
void initAppPaths(const QStringList &arguments);
// Fills currentAccountSet() for the account set `name` kept in the folder `folderName` under
// appPaths().dataFolder.
void setCurrentAccountSet(const QString &name, const QString &folderName);

// For a settings or layout file that could not be written where nothing else tells the
// operator (a window closing): the failure goes to the error log, and `ok` comes back.
bool logIfUnsaved(bool ok, const QString &file);
