/*
 * Decides from an INI flag and the files on disk whether the demonstration account set is still to
 * be made, and lists an existing data/demo in ztlb once. isDue() and listOnFirstStart() both check
 * wasOffered() first; only listOnFirstStart() sets the flag, and only after its transaction
 * committed.
 */
#include "DemoAccountSet.h"

#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"

#include <QFile>

namespace {

const QString Section = QStringLiteral("DemoAccountSet");
const QString OfferedKey = QStringLiteral("Offered");

} // namespace

bool DemoAccountSet::wasOffered() {
    return iniReadBool(OfferedKey, Section, appPaths().iniFile, false);
}

bool DemoAccountSet::isDue() {
    return !wasOffered() && !QFile::exists(appPaths().dataFolder + folder() + QStringLiteral("/data.mdb")) &&
           QFile::exists(appPaths().programFolder + QStringLiteral("defzt/data.mdb"));
}

void DemoAccountSet::listOnFirstStart() {
    // Without data/demo nothing is written, so a later start with the folder filled still lists
    // it.
    if (wasOffered() || !QFile::exists(appPaths().dataFolder + folder() + QStringLiteral("/data.mdb")))
        return;
    try {
        FirebirdConnection settings;
        settings.open(appPaths().dataFolder + QStringLiteral("main.mdb"));
        FirebirdTransaction transaction(settings);
        // Matching on lower(ztdir) or ztm means an existing entry under either the folder (any
        // case) or the name blocks a second row.
        const DataTable listed =
            transaction.query(QStringLiteral("select count(*) from ztlb where lower(ztdir) = ? or ztm = ?"),
                              {folder(), name()});
        if (listed.value(0, 0).toInt() == 0)
            transaction.execute(
                QStringLiteral("insert into ztlb (ztm, ztdir, bz, jlrq) values (?, ?, ?, current_timestamp)"),
                {name(), folder(), QStringLiteral("演示数据，可随意试用")});
        transaction.commit();
    } catch (const FirebirdError &) {
        return;
    }
    iniWriteBool(OfferedKey, Section, true, appPaths().iniFile);
}
