/*
 * Brings an account database forward through numbered schema steps. apply reads the stored number
 * from ztbb through version() and runs each entry of steps() with a higher number, in list order.
 * After each step, setVersion rewrites ztbb in its own transaction, so a failure keeps the last
 * finished step recorded. Steps are built from small statements guarded by catalog lookups
 * (tableExists, columnExists, indexExists and sequenceExists, all built on exists), so a rerun
 * skips work already there; triggers, views and procedures are remade with create or alter and
 * recreate instead. Only the second step reports through the Progress callback.
 */
#include "SchemaUpgrade.h"

#include "Clock.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "IndexStatistics.h"
#include "SalesSummaries.h"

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

// Counts the catalog rows that match; the query must hold one placeholder per value passed, one
// for the name and a second only when column is given.
bool exists(FirebirdConnection &connection, const QString &query, const QString &name,
            const QString &column = {}) {
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
    // Names are upper-cased because the engine keeps unquoted identifiers in upper case in its
    // system tables, so "shdzb" is looked up as "SHDZB".
    QVariantList parameters{name.toUpper()};
    if (!column.isEmpty())
        parameters << column.toUpper();
    // A count(*) always yields one row, so the first cell of the first row is the count; one or
    // more matching rows means the object exists.
    return transaction.query(query, parameters).value(0, 0).toInt() > 0;
}

bool tableExists(FirebirdConnection &connection, const QString &table) {
    return exists(connection,
                  QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"), table);
}

// The placeholders are filled in order, table first and column second, matching the pair in
// rdb$relation_fields.
bool columnExists(FirebirdConnection &connection, const QString &table, const QString &column) {
    return exists(connection,
                  QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = ? and "
                                 "rdb$field_name = ?"),
                  table, column);
}

// Step 1: the count of changes of a note (shdzb.xgcs, kept by a trigger and shown by the view),
// the table of the version itself, and a freight on every note (never null).
void countChangesOfNotes(FirebirdConnection &connection) {
    // A database without ztbb reads as version 0 in version(), so this table is what later records
    // the step numbers.
    if (!tableExists(connection, QStringLiteral("ztbb")))
        run(connection, QStringLiteral("create table ztbb (bbh integer not null)"));
    // The trigger below reads the old value through coalesce(old.xgcs, 0), so rows that hold no
    // count still start from 0 on their first counted change.
    if (!columnExists(connection, QStringLiteral("shdzb"), QStringLiteral("xgcs")))
        run(connection, QStringLiteral("alter table shdzb add xgcs integer default 0"));
    // An insert always starts at 0. An update adds one only when a listed column really changes;
    // "is distinct from" treats two nulls as equal. For example, changing yf from 10 to 12 on a
    // note with xgcs 3 gives 4. An update that only writes xgcs = 99 takes the else branch and
    // puts the old value back, so the count cannot be set by hand.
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
    // This runs every time the step runs; once the nulls are gone, it matches no row.
    run(connection, QStringLiteral("update shdzb set yf = 0 where yf is null"));
}

bool indexExists(FirebirdConnection &connection, const QString &index) {
    return exists(connection, QStringLiteral("select count(*) from rdb$indices where rdb$index_name = ?"),
                  index);
}

bool sequenceExists(FirebirdConnection &connection, const QString &sequence) {
    return exists(connection,
                  QStringLiteral("select count(*) from rdb$generators where rdb$generator_name = ?"),
                  sequence);
}

// The definitions step 2 makes, as schema/account.sql has them.
namespace salessums {

// xhgg is not null with '' as the default, so the pair (spmc, xhgg) can be matched on xhgg with a
// plain "="; spmc may be null and is matched with "is not distinct from".
const char *const spzd = R"(create table spzd (
    id   integer not null,
    spmc varchar(100),
    xhgg varchar(100) default '' not null,
    constraint pk_spzd primary key (id)
))";

// Holds signed deltas appended by the shdzb_hz and shdcb_hz triggers and drained by hzhb. It has
// no key, so every counted change adds rows.
const char *const hzbd = R"(create table hzbd (
    ywrq   date not null,
    wldw   varchar(100),
    jsr    varchar(20),
    spzdid integer,
    bds    integer default 0 not null,
    mxs    integer default 0 not null,
    djje   numeric(18,4) default 0 not null,
    yhje   numeric(18,4) default 0 not null,
    yjje   numeric(18,4) default 0 not null,
    yf     numeric(18,4) default 0 not null,
    sl     numeric(18,4) default 0 not null,
    je     numeric(18,4) default 0 not null
))";

// One row per business day, keyed by ywrq.
const char *const rhz = R"(create table rhz (
    ywrq date not null,
    bds  integer default 0 not null,
    mxs  integer default 0 not null,
    djje numeric(18,4) default 0 not null,
    yhje numeric(18,4) default 0 not null,
    yjje numeric(18,4) default 0 not null,
    yf   numeric(18,4) default 0 not null,
    sl   numeric(18,4) default 0 not null,
    je   numeric(18,4) default 0 not null,
    constraint pk_rhz primary key (ywrq)
))";

// ny is the first day of a month. wldw may be null, which a primary key would not allow, so
// uniqueness per (ny, wldw) comes from the unique index made in keepSalesSums.
const char *const khyhz = R"(create table khyhz (
    ny   date not null,
    wldw varchar(100),
    bds  integer default 0 not null,
    mxs  integer default 0 not null,
    djje numeric(18,4) default 0 not null,
    yhje numeric(18,4) default 0 not null,
    yjje numeric(18,4) default 0 not null,
    yf   numeric(18,4) default 0 not null,
    sl   numeric(18,4) default 0 not null,
    je   numeric(18,4) default 0 not null
))";

// Built like khyhz, grouped by jsr instead of wldw, with the unique index unq_jsryhz_ny_jsr.
const char *const jsryhz = R"(create table jsryhz (
    ny   date not null,
    jsr  varchar(20),
    bds  integer default 0 not null,
    mxs  integer default 0 not null,
    djje numeric(18,4) default 0 not null,
    yhje numeric(18,4) default 0 not null,
    yjje numeric(18,4) default 0 not null,
    yf   numeric(18,4) default 0 not null,
    sl   numeric(18,4) default 0 not null,
    je   numeric(18,4) default 0 not null
))";

// Fed only by note lines, so it carries only line counts and amounts per month and product number.
const char *const spyhz = R"(create table spyhz (
    ny     date not null,
    spzdid integer not null,
    mxs    integer default 0 not null,
    sl     numeric(18,4) default 0 not null,
    je     numeric(18,4) default 0 not null,
    constraint pk_spyhz primary key (ny, spzdid)
))";

const char *const sytj = R"(create table sytj (
    rq timestamp not null
))";

// Turns a null xhgg into '' to match spzd, and copies the note's header fields whenever lsh is set
// or changed. splbbh and spzdid are cleared before their lookups, because a singleton select that
// finds no row leaves the target unchanged. When no dictionary entry exists, one is made from
// gen_spzd. The unique index on (spmc, xhgg) turns a concurrent duplicate into
// unique_key_violation, which the handler answers by reading the other entry's id.
const char *const shdcb_bi =
    R"(create or alter trigger shdcb_bi for shdcb before insert or update position 0 as
begin
    new.xhgg = coalesce(new.xhgg, '');
    if (inserting or new.lsh is distinct from old.lsh) then
        select djbh, ddh, wldw, jsr, ywrq, yx, ysh, wldwlbbh, jsrlbbh from shdzb where lsh = new.lsh
        into new.djbh, new.ddh, new.wldw, new.jsr, new.ywrq, new.yx, new.ysh, new.wldwlbbh, new.jsrlbbh;
    if (inserting or new.spmc is distinct from old.spmc or new.xhgg is distinct from old.xhgg) then
    begin
        new.splbbh = null;
        select lbbh from spzl where spmc = new.spmc and xhgg = new.xhgg into new.splbbh;
        new.spzdid = null;
        select id from spzd where spmc is not distinct from new.spmc and xhgg = new.xhgg into new.spzdid;
        if (new.spzdid is null) then
        begin
            new.spzdid = next value for gen_spzd;
            insert into spzd (id, spmc, xhgg) values (new.spzdid, new.spmc, new.xhgg);
            -- Another transaction entered the same product at the same time: use its entry.
            when gdscode unique_key_violation do
                select id from spzd where spmc = new.spmc and xhgg = new.xhgg into new.spzdid;
        end
    end
end)";

// Updates that change no grouping or summed field exit at once. Otherwise the old row is taken out
// and the new one put in, each only when valid (yx = 1) and dated. For example, raising djje from
// 100 to 120 writes (bds -1, djje -100) and (bds +1, djje 120), for a net effect of djje +20 with
// bds unchanged. A delete writes only the negative row.
const char *const shdzb_hz =
    R"(create or alter trigger shdzb_hz for shdzb after insert or update or delete position 10 as
begin
    if (updating and new.yx is not distinct from old.yx and new.ywrq is not distinct from old.ywrq
        and new.wldw is not distinct from old.wldw and new.jsr is not distinct from old.jsr
        and new.djje is not distinct from old.djje and new.yhje is not distinct from old.yhje
        and new.yjje is not distinct from old.yjje and new.yf is not distinct from old.yf) then
        exit;
    if (not inserting and old.yx = 1 and old.ywrq is not null) then
        insert into hzbd (ywrq, wldw, jsr, bds, djje, yhje, yjje, yf)
        values (old.ywrq, old.wldw, old.jsr, -1, -coalesce(old.djje, 0), -coalesce(old.yhje, 0),
                -coalesce(old.yjje, 0), -coalesce(old.yf, 0));
    if (not deleting and new.yx = 1 and new.ywrq is not null) then
        insert into hzbd (ywrq, wldw, jsr, bds, djje, yhje, yjje, yf)
        values (new.ywrq, new.wldw, new.jsr, 1, coalesce(new.djje, 0), coalesce(new.yhje, 0),
                coalesce(new.yjje, 0), coalesce(new.yf, 0));
end)";

// Works like shdzb_hz for note lines, counting mxs instead of bds and carrying spzdid, sl and je,
// so a line moved to another product leaves one product's sums and joins the other's.
const char *const shdcb_hz =
    R"(create or alter trigger shdcb_hz for shdcb after insert or update or delete position 10 as
begin
    if (updating and new.yx is not distinct from old.yx and new.ywrq is not distinct from old.ywrq
        and new.wldw is not distinct from old.wldw and new.jsr is not distinct from old.jsr
        and new.spzdid is not distinct from old.spzdid and new.sl is not distinct from old.sl
        and new.je is not distinct from old.je) then
        exit;
    if (not inserting and old.yx = 1 and old.ywrq is not null) then
        insert into hzbd (ywrq, wldw, jsr, spzdid, mxs, sl, je)
        values (old.ywrq, old.wldw, old.jsr, old.spzdid, -1, -coalesce(old.sl, 0), -coalesce(old.je, 0));
    if (not deleting and new.yx = 1 and new.ywrq is not null) then
        insert into hzbd (ywrq, wldw, jsr, spzdid, mxs, sl, je)
        values (new.ywrq, new.wldw, new.jsr, new.spzdid, 1, coalesce(new.sl, 0), coalesce(new.je, 0));
end)";

// Each merge groups the deltas first, so one source row meets at most one summary row. A summary
// row whose note and line counts both reach 0 is deleted, and a group with zero counts never
// creates a row. For example, a day holding bds 1 that receives a delta of bds -1 loses its row.
// hzbd is emptied at the end.
const char *const hzhb = R"(create or alter procedure hzhb
as
begin
    merge into rhz t
    using (select ywrq, sum(bds) bds, sum(mxs) mxs, sum(djje) djje, sum(yhje) yhje, sum(yjje) yjje,
                  sum(yf) yf, sum(sl) sl, sum(je) je
           from hzbd group by ywrq) s
    on t.ywrq = s.ywrq
    when matched and t.bds + s.bds = 0 and t.mxs + s.mxs = 0 then delete
    when matched then
        update set bds = t.bds + s.bds, mxs = t.mxs + s.mxs, djje = t.djje + s.djje,
                   yhje = t.yhje + s.yhje, yjje = t.yjje + s.yjje, yf = t.yf + s.yf,
                   sl = t.sl + s.sl, je = t.je + s.je
    when not matched and (s.bds <> 0 or s.mxs <> 0) then
        insert (ywrq, bds, mxs, djje, yhje, yjje, yf, sl, je)
        values (s.ywrq, s.bds, s.mxs, s.djje, s.yhje, s.yjje, s.yf, s.sl, s.je);

    merge into khyhz t
    using (select ny, wldw, sum(bds) bds, sum(mxs) mxs, sum(djje) djje, sum(yhje) yhje,
                  sum(yjje) yjje, sum(yf) yf, sum(sl) sl, sum(je) je
           from (select dateadd(1 - extract(day from ywrq) day to ywrq) ny, d.* from hzbd d) d
           group by ny, wldw) s
    on t.ny = s.ny and t.wldw is not distinct from s.wldw
    when matched and t.bds + s.bds = 0 and t.mxs + s.mxs = 0 then delete
    when matched then
        update set bds = t.bds + s.bds, mxs = t.mxs + s.mxs, djje = t.djje + s.djje,
                   yhje = t.yhje + s.yhje, yjje = t.yjje + s.yjje, yf = t.yf + s.yf,
                   sl = t.sl + s.sl, je = t.je + s.je
    when not matched and (s.bds <> 0 or s.mxs <> 0) then
        insert (ny, wldw, bds, mxs, djje, yhje, yjje, yf, sl, je)
        values (s.ny, s.wldw, s.bds, s.mxs, s.djje, s.yhje, s.yjje, s.yf, s.sl, s.je);

    merge into jsryhz t
    using (select ny, jsr, sum(bds) bds, sum(mxs) mxs, sum(djje) djje, sum(yhje) yhje,
                  sum(yjje) yjje, sum(yf) yf, sum(sl) sl, sum(je) je
           from (select dateadd(1 - extract(day from ywrq) day to ywrq) ny, d.* from hzbd d) d
           group by ny, jsr) s
    on t.ny = s.ny and t.jsr is not distinct from s.jsr
    when matched and t.bds + s.bds = 0 and t.mxs + s.mxs = 0 then delete
    when matched then
        update set bds = t.bds + s.bds, mxs = t.mxs + s.mxs, djje = t.djje + s.djje,
                   yhje = t.yhje + s.yhje, yjje = t.yjje + s.yjje, yf = t.yf + s.yf,
                   sl = t.sl + s.sl, je = t.je + s.je
    when not matched and (s.bds <> 0 or s.mxs <> 0) then
        insert (ny, jsr, bds, mxs, djje, yhje, yjje, yf, sl, je)
        values (s.ny, s.jsr, s.bds, s.mxs, s.djje, s.yhje, s.yjje, s.yf, s.sl, s.je);

    -- Only the lines' differences name a product.
    merge into spyhz t
    using (select ny, spzdid, sum(mxs) mxs, sum(sl) sl, sum(je) je
           from (select dateadd(1 - extract(day from ywrq) day to ywrq) ny, d.* from hzbd d
                 where d.spzdid is not null) d
           group by ny, spzdid) s
    on t.ny = s.ny and t.spzdid = s.spzdid
    when matched and t.mxs + s.mxs = 0 then delete
    when matched then update set mxs = t.mxs + s.mxs, sl = t.sl + s.sl, je = t.je + s.je
    when not matched and s.mxs <> 0 then
        insert (ny, spzdid, mxs, sl, je) values (s.ny, s.spzdid, s.mxs, s.sl, s.je);

    delete from hzbd;
end)";

// Rebuilds whole months. m1 is the first day of aqr's month and m2 the first day of the month
// after azr's, so aqr on the 15th of one month and azr on the 2nd of the month two later cover all
// three months. Deltas in that range are dropped because the sums are recomputed from the notes.
// In the union, each note counts one bds and each line one mxs.
const char *const hzcj = R"(create or alter procedure hzcj (aqr date, azr date)
as
declare variable m1 date;
declare variable m2 date;
begin
    m1 = dateadd(1 - extract(day from aqr) day to aqr);
    m2 = dateadd(1 month to dateadd(1 - extract(day from azr) day to azr));
    delete from hzbd where ywrq >= :m1 and ywrq < :m2;
    delete from rhz where ywrq >= :m1 and ywrq < :m2;
    delete from khyhz where ny >= :m1 and ny < :m2;
    delete from jsryhz where ny >= :m1 and ny < :m2;
    delete from spyhz where ny >= :m1 and ny < :m2;

    insert into rhz (ywrq, bds, mxs, djje, yhje, yjje, yf, sl, je)
    select ywrq, sum(bds), sum(mxs), sum(djje), sum(yhje), sum(yjje), sum(yf), sum(sl), sum(je)
    from (select ywrq, 1 bds, 0 mxs, coalesce(djje, 0) djje, coalesce(yhje, 0) yhje,
                 coalesce(yjje, 0) yjje, coalesce(yf, 0) yf, 0 sl, 0 je
          from shdzb where ywrq >= :m1 and ywrq < :m2 and yx = 1
          union all
          select ywrq, 0, 1, 0, 0, 0, 0, coalesce(sl, 0), coalesce(je, 0)
          from shdcb where ywrq >= :m1 and ywrq < :m2 and yx = 1) t
    group by ywrq;

    insert into khyhz (ny, wldw, bds, mxs, djje, yhje, yjje, yf, sl, je)
    select ny, wldw, sum(bds), sum(mxs), sum(djje), sum(yhje), sum(yjje), sum(yf), sum(sl), sum(je)
    from (select dateadd(1 - extract(day from ywrq) day to ywrq) ny, wldw, 1 bds, 0 mxs,
                 coalesce(djje, 0) djje, coalesce(yhje, 0) yhje, coalesce(yjje, 0) yjje,
                 coalesce(yf, 0) yf, 0 sl, 0 je
          from shdzb where ywrq >= :m1 and ywrq < :m2 and yx = 1
          union all
          select dateadd(1 - extract(day from ywrq) day to ywrq), wldw, 0, 1, 0, 0, 0, 0,
                 coalesce(sl, 0), coalesce(je, 0)
          from shdcb where ywrq >= :m1 and ywrq < :m2 and yx = 1) t
    group by ny, wldw;

    insert into jsryhz (ny, jsr, bds, mxs, djje, yhje, yjje, yf, sl, je)
    select ny, jsr, sum(bds), sum(mxs), sum(djje), sum(yhje), sum(yjje), sum(yf), sum(sl), sum(je)
    from (select dateadd(1 - extract(day from ywrq) day to ywrq) ny, jsr, 1 bds, 0 mxs,
                 coalesce(djje, 0) djje, coalesce(yhje, 0) yhje, coalesce(yjje, 0) yjje,
                 coalesce(yf, 0) yf, 0 sl, 0 je
          from shdzb where ywrq >= :m1 and ywrq < :m2 and yx = 1
          union all
          select dateadd(1 - extract(day from ywrq) day to ywrq), jsr, 0, 1, 0, 0, 0, 0,
                 coalesce(sl, 0), coalesce(je, 0)
          from shdcb where ywrq >= :m1 and ywrq < :m2 and yx = 1) t
    group by ny, jsr;

    insert into spyhz (ny, spzdid, mxs, sl, je)
    select dateadd(1 - extract(day from ywrq) day to ywrq), spzdid, count(*), sum(coalesce(sl, 0)),
           sum(coalesce(je, 0))
    from shdcb where ywrq >= :m1 and ywrq < :m2 and yx = 1
    group by 1, 2;
end)";

} // namespace salessums

// Step 2: the kept sums of the sales statistics. The lines get their product's number in the
// dictionary spzd, month by month; the sums are then built from the notes (most of the time the
// step takes), and the engine's index statistics recomputed after that bulk work.
void keepSalesSums(FirebirdConnection &connection, const SchemaUpgrade::Progress &progress) {
    // Creates the sequence, the dictionary and its unique index before the trigger that uses all
    // three.
    if (!sequenceExists(connection, QStringLiteral("gen_spzd")))
        run(connection, QStringLiteral("create sequence gen_spzd"));
    if (!tableExists(connection, QStringLiteral("spzd")))
        run(connection, QString::fromUtf8(salessums::spzd));
    if (!indexExists(connection, QStringLiteral("unq_spzd_spmc_xhgg")))
        run(connection, QStringLiteral("create unique index unq_spzd_spmc_xhgg on spzd (spmc, xhgg)"));
    if (!columnExists(connection, QStringLiteral("shdcb"), QStringLiteral("spzdid")))
        run(connection, QStringLiteral("alter table shdcb add spzdid integer"));
    // Installed only after spzdid exists, because the trigger writes new.spzdid.
    run(connection, QString::fromUtf8(salessums::shdcb_bi));

    // Adds each distinct (spmc, xhgg) pair of the lines that the dictionary lacks; "is not
    // distinct from" gives null product names a single entry.
    run(connection, QStringLiteral(R"(insert into spzd (id, spmc, xhgg)
select next value for gen_spzd, spmc, xhgg from (select distinct spmc, xhgg from shdcb) t
where not exists (select 1 from spzd d where d.spmc is not distinct from t.spmc and d.xhgg = t.xhgg))"));
    const QList<QDate> months = SalesSummaries::monthsOfNotes(connection);
    // There is one part per month for the numbering and one per month for the rebuild, plus one
    // for the end. For example, 24 months give 49 parts: the loop reaches 24, and the last call
    // reports 49 of 49.
    const int total = 2 * int(months.size()) + 1;
    int done = 0;
    // Only lines still without a number are touched, so a rerun after a failure skips the months
    // already committed.
    const QString numberLines = QStringLiteral(
        "update shdcb c set spzdid = (select d.id from spzd d where d.spmc is not distinct from c.spmc and "
        "d.xhgg = c.xhgg) where c.spzdid is null");
    for (const QDate &month : months) {
        FirebirdTransaction transaction(connection);
        // This is a half-open range from the first day of the month up to, but not including, the
        // first day of the next month. A null ywrq fails both comparisons, which leaves those
        // lines for the statement after the loop.
        transaction.execute(numberLines + QStringLiteral(" and c.ywrq >= ? and c.ywrq < ?"),
                            {month, month.addMonths(1)});
        transaction.commit();
        if (progress)
            progress(++done, total);
    }
    // The lines of no month (a note without a business date).
    run(connection, numberLines);

    const QList<std::pair<const char *, const char *>> tables{
        {"hzbd", salessums::hzbd},     {"rhz", salessums::rhz},     {"khyhz", salessums::khyhz},
        {"jsryhz", salessums::jsryhz}, {"spyhz", salessums::spyhz}, {"sytj", salessums::sytj}};
    for (const auto &[name, definition] : tables)
        if (!tableExists(connection, QLatin1String(name)))
            run(connection, QString::fromUtf8(definition));
    if (!indexExists(connection, QStringLiteral("unq_khyhz_ny_wldw")))
        run(connection, QStringLiteral("create unique index unq_khyhz_ny_wldw on khyhz (ny, wldw)"));
    if (!indexExists(connection, QStringLiteral("unq_jsryhz_ny_jsr")))
        run(connection, QStringLiteral("create unique index unq_jsryhz_ny_jsr on jsryhz (ny, jsr)"));
    // The summing triggers are installed only after the numbering, so those bulk updates of shdcb
    // add no rows to hzbd; the procedures need the tables made just above.
    for (const char *definition :
         {salessums::shdzb_hz, salessums::shdcb_hz, salessums::hzhb, salessums::hzcj})
        run(connection, QString::fromUtf8(definition));

    // The rebuild's count is added on top of the numbering parts already reported, so one bar runs
    // across both phases.
    SalesSummaries::rebuild(connection, [&](int month, int) {
        if (progress)
            progress(done + month, total);
    });
    IndexStatistics::recompute(connection, Clock::now());
    // Reports the last part once the index statistics are recomputed.
    if (progress)
        progress(total, total);
}

// A step's number and the function that makes its change; setVersion records the number only after
// run returns.
struct Step {
    int version;
    std::function<void(FirebirdConnection &, const SchemaUpgrade::Progress &)> run;
};

// In order; the last one's version is the one schema/account.sql makes.
const QList<Step> &steps() {
    // A function-local static, built on the first call; the numbers must rise through the list,
    // because apply runs the steps in this order and latestVersion takes the last one.
    static const QList<Step> list = {
        {1, [](FirebirdConnection &c, const SchemaUpgrade::Progress &) { countChangesOfNotes(c); }},
        {2, keepSalesSums},
    };
    return list;
}

// The delete and the insert share one transaction, so ztbb keeps a single row and version() reads
// it with max(bbh).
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

// Compares against the number read once at the start. For example, a database at 1 runs only step
// 2, and a database at 0 runs both steps, recording 1 before step 2 starts.
void SchemaUpgrade::apply(FirebirdConnection &connection, const Progress &progress) {
    const int current = version(connection);
    for (const Step &step : steps()) {
        if (step.version <= current)
            continue;
        step.run(connection, progress);
        setVersion(connection, step.version);
    }
}
