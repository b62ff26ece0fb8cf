#pragma once

#include <QDateTime>
#include <QString>

// The content of the demonstration account set "演示账套": what a newcomer sees on first sight.
// Three years of a small trading business up to the moment it is made: customers, carriers,
// products and employees in categories; notes with their lines, the older ones audited and paid,
// the recent ones partly audited and settled in part, a few voided; lookup hints switched on; and
// besides "默认员工" a second operator, "开单员", who may write and print notes but not audit,
// void or delete them, see the sales statistics or change settings. Both log in with the empty
// password.
namespace DemoMaker {

inline QString clerkName() {
    return QStringLiteral("开单员");
}

// The permissions of "开单员".
QString clerkPermissions();

// Makes the account-set folder `folder` (which must not exist yet) from the template account
// set `templateFolder`, with no note entered later than `now`. It is filled beside its place and
// renamed at the end, so that an interrupted start leaves no half-made account set behind. False
// with `error` set on failure.
bool make(const QString &folder, const QString &templateFolder, const QDateTime &now, QString *error);

} // namespace DemoMaker
