#include "DemoMaker.h"

#include "DataGenerator.h"
#include "FirebirdConfig.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "IniFile.h"
#include "Permissions.h"

#include <QDir>
#include <QFile>

#include <ibase.h>

namespace {

// What "开单员" may do: write, change and print notes and take money on them, add and change
// products and partners, make reconciliation statements.
constexpr quint8 ClerkPermissionNumbers[] = {
    Permissions::NoneNeeded,        Permissions::DeliveryNoteAdd,     Permissions::DeliveryNoteChange,
    Permissions::DeliveryNotePrint, Permissions::DeliveryNoteReceipt, Permissions::ProductAdd,
    Permissions::ProductChange,     Permissions::PartnerAdd,          Permissions::PartnerChange,
    Permissions::Reconciliation,
};

// The database's writes wait for the disk at every page ("forced writes"): right for the work
// of years, a waste for the minute in which generated data is poured in. Switched off for the
// filling and on again before the account set is used.
bool setForcedWrites(const QString &file, bool on, QString *error) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    for (const auto &[tag, value] : {std::pair{isc_dpb_user_name, QByteArray(FirebirdConfig::UserName)},
                                     std::pair{isc_dpb_password, QByteArray(FirebirdConfig::Password)}}) {
        dpb.append(char(tag));
        dpb.append(char(value.size()));
        dpb.append(value);
    }
    dpb.append(char(isc_dpb_force_write));
    dpb.append(char(1));
    dpb.append(char(on ? 1 : 0));
    const QByteArray path = file.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    if (isc_attach_database(status, short(path.size()), path.constData(), &handle, short(dpb.size()),
                            dpb.constData())) {
        if (error)
            *error = FirebirdError::fromStatus(status, QStringLiteral("attach ") + file).message();
        return false;
    }
    isc_detach_database(status, &handle);
    return true;
}

bool addClerk(const QString &dataFile, QString *error) {
    try {
        FirebirdConnection connection;
        connection.open(dataFile);
        FirebirdTransaction transaction(connection);
        transaction.execute(QStringLiteral("insert into ygzl (id, ygxm, xb, lbbh, kdl, mm, qx) "
                                           "values ('KDY001', ?, '女', 'YF1', 1, null, ?)"),
                            {DemoMaker::clerkName(), DemoMaker::clerkPermissions()});
        transaction.commit();
        return true;
    } catch (const FirebirdError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace

QString DemoMaker::clerkPermissions() {
    QString permissions(300, u'0');
    for (const quint8 n : ClerkPermissionNumbers)
        permissions[n - 1] = u'1';
    return permissions;
}

bool DemoMaker::make(const QString &folder, const QString &templateFolder, const QDateTime &now,
                     QString *error) {
    const QString partial = QDir::cleanPath(folder) + QStringLiteral(".partial/");
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(partial);
        return false;
    }
    const QString dataFile = partial + QStringLiteral("data.mdb");
    const bool made = [&] {
        for (const char *file : {"data.mdb", "dymb.mdb"}) {
            const QString target = partial + QLatin1String(file);
            if (!QFile::copy(templateFolder + u'/' + QLatin1String(file), target)) {
                if (error)
                    *error = QStringLiteral("cannot copy %1/%2").arg(templateFolder, QLatin1String(file));
                return false;
            }
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::WriteGroup);
        }
        DataGeneratorOptions o;
        o.customers = 25;
        o.carriers = 5;
        o.products = 80;
        o.employees = 6;
        // About four notes a working day, four lines each.
        o.notes = 2700;
        o.lines = 10800;
        o.latest = now;
        o.lastDay = now.date();
        o.firstDay = o.lastDay.addYears(-3).addDays(1);
        // The last two months are still being audited and paid.
        o.openDays = 60;
        if (!setForcedWrites(dataFile, false, error) || !GenerateAccountSetData(dataFile, o, error) ||
            !addClerk(dataFile, error) || !setForcedWrites(dataFile, true, error))
            return false;
        IniFile ini(partial + QStringLiteral("Set.Ini"));
        // The newcomer finds the operator already filled in at the login, and sees the lookup
        // hints while typing a note.
        ini.writeString(QStringLiteral("FrmDenLu"), QStringLiteral("LastUser"), QStringLiteral("默认员工"));
        ini.writeBool(QStringLiteral("sys"), QStringLiteral("QiYonShiShiTiShi"), true);
        ini.writeInteger(QStringLiteral("sys"), QStringLiteral("ShiShiTiShiHangSu"), 10);
        if (!ini.save()) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(ini.path());
            return false;
        }
        if (!QDir().rename(partial, QDir::cleanPath(folder))) {
            if (error)
                *error = QStringLiteral("cannot rename %1 to %2").arg(partial, folder);
            return false;
        }
        return true;
    }();
    if (!made)
        QDir(partial).removeRecursively();
    return made;
}
