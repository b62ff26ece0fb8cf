#include "SchemaUpgrade.h"

#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"

#include <QList>
#include <QString>

#include <functional>

namespace {

// Each statement of a step runs and commits on its own: the engine lets a transaction use a
// table or column only once the one that made it has committed.
void run(FirebirdConnection &connection, const QString &sql) {
    FirebirdTransaction transaction(connection);
    transaction.execute(sql);
    transaction.commit();
}

bool exists(FirebirdConnection &connection, const QString &query, const QString &name,
            const QString &column = {}) {
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
    QVariantList parameters{name.toUpper()};
    if (!column.isEmpty())
        parameters << column.toUpper();
    return transaction.query(query, parameters).value(0, 0).toInt() > 0;
}

bool tableExists(FirebirdConnection &connection, const QString &table) {
    return exists(connection,
                  QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"), table);
}

bool columnExists(FirebirdConnection &connection, const QString &table, const QString &column) {
    return exists(connection,
                  QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = ? and "
                                 "rdb$field_name = ?"),
                  table, column);
}

// Step 1: the count of changes of a note (shdzb.xgcs, kept by a trigger and shown by the view),
// the table of the version itself, and a freight on every note (never null).
void countChangesOfNotes(FirebirdConnection &connection) {
    if (!tableExists(connection, QStringLiteral("ztbb")))
        run(connection, QStringLiteral("create table ztbb (bbh integer not null)"));
    if (!columnExists(connection, QStringLiteral("shdzb"), QStringLiteral("xgcs")))
        run(connection, QStringLiteral("alter table shdzb add xgcs integer default 0"));
    run(connection,
        QStringLiteral(R"(create or alter trigger shdzb_xgcs for shdzb before insert or update position 1 as
begin
    if (inserting) then
        new.xgcs = 0;
    else if (new.lsh is distinct from old.lsh or new.djbh is distinct from old.djbh
             or new.ddh is distinct from old.ddh or new.wldw is distinct from old.wldw
             or new.dflxr is distinct from old.dflxr or new.dfdh is distinct from old.dfdh
             or new.dfdz is distinct from old.dfdz or new.jsr is distinct from old.jsr
             or new.cydw is distinct from old.cydw or new.cyr is distinct from old.cyr
             or new.cydh is distinct from old.cydh or new.ydhm is distinct from old.ydhm
             or new.yf is distinct from old.yf or new.djje is distinct from old.djje
             or new.yhje is distinct from old.yhje or new.yjje is distinct from old.yjje
             or new.fphm is distinct from old.fphm or new.ywrq is distinct from old.ywrq
             or new.lrsj is distinct from old.lrsj or new.lry is distinct from old.lry
             or new.bz is distinct from old.bz or new.wldwxx is distinct from old.wldwxx
             or new.wlxx is distinct from old.wlxx or new.yx is distinct from old.yx
             or new.ysh is distinct from old.ysh or new.shr is distinct from old.shr
             or new.shsj is distinct from old.shsj) then
        new.xgcs = coalesce(old.xgcs, 0) + 1;
    else
        new.xgcs = old.xgcs;
end)"));
    // The view names the table's columns when it is made: made again, it shows xgcs too.
    run(connection, QStringLiteral(R"(recreate view shdzbst as
select z.*,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) as bdys,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) - coalesce(z.yjje, 0) as yjye,
       case when coalesce(z.yjje, 0) >= coalesce(z.djje, 0) - coalesce(z.yhje, 0) then 1 else 0 end as yjq
from shdzb z)"));
    run(connection, QStringLiteral("update shdzb set yf = 0 where yf is null"));
}

struct Step {
    int version;
    std::function<void(FirebirdConnection &)> run;
};

// In order; the last one's version is the one schema/account.sql makes.
const QList<Step> &steps() {
    static const QList<Step> list = {
        {1, countChangesOfNotes},
    };
    return list;
}

void setVersion(FirebirdConnection &connection, int version) {
    FirebirdTransaction transaction(connection);
    transaction.execute(QStringLiteral("delete from ztbb"));
    transaction.execute(QStringLiteral("insert into ztbb (bbh) values (?)"), {version});
    transaction.commit();
}

} // namespace

int SchemaUpgrade::latestVersion() {
    return steps().constLast().version;
}

int SchemaUpgrade::version(FirebirdConnection &connection) {
    if (!tableExists(connection, QStringLiteral("ztbb")))
        return 0;
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
    return transaction.query(QStringLiteral("select max(bbh) from ztbb")).value(0, 0).toInt();
}

void SchemaUpgrade::apply(FirebirdConnection &connection) {
    const int current = version(connection);
    for (const Step &step : steps()) {
        if (step.version <= current)
            continue;
        step.run(connection);
        setVersion(connection, step.version);
    }
}
