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

bool DemoAccountSet::WasOffered() {
    return IniReadBool(OfferedKey, Section, AppInfo.IniFile, false);
}

void DemoAccountSet::ListOnFirstStart() {
    if (WasOffered() || !QFile::exists(AppInfo.DataPath + Folder() + QStringLiteral("/data.mdb")))
        return;
    try {
        FirebirdConnection settings;
        settings.open(AppInfo.DataPath + QStringLiteral("main.mdb"));
        FirebirdTransaction transaction(settings);
        const DataTable listed =
            transaction.query(QStringLiteral("select count(*) from ztlb where lower(ztdir) = ? or ztm = ?"),
                              {Folder(), Name()});
        if (listed.value(0, 0).toInt() == 0)
            transaction.execute(
                QStringLiteral("insert into ztlb (ztm, ztdir, bz, jlrq) values (?, ?, ?, current_timestamp)"),
                {Name(), Folder(), QStringLiteral("演示数据，可随意试用")});
        transaction.commit();
    } catch (const FirebirdError &) {
        return;
    }
    IniWriteBool(OfferedKey, Section, true, AppInfo.IniFile);
}
