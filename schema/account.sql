-- The account-set database (data.mdb), copied from defzt/ for every new account set.
--
-- Documents refer to partners, handlers and products by name, not by id: renaming a partner
-- leaves old notes as they were. A declarative foreign key on the name could not allow that
-- and still refuse unknown names and deletion of names in use, so triggers do both and raise
-- exceptions whose texts carry the words the program classifies ("FOREIGN KEY", "wldw",
-- "ygzl", "CtrlMemberCanNotDelete").
--
-- For speed the lists and statistics read the document tables without joins: the ids and
-- categories of a note's customer and handler, the category of a line's product and the
-- master fields a line is filtered and grouped by are kept in the tables by triggers, and
-- follow every change of a partner, employee, product or note.

create exception e_fk_wldw 'violation of FOREIGN KEY constraint "FK_SHDZB_WLDW": no such partner in WLDWZL';
create exception e_fk_ygzl 'violation of FOREIGN KEY constraint "FK_SHDZB_YGZL": no such employee in YGZL';
create exception e_in_use 'violation of FOREIGN KEY constraint "FK_IN_USE": the record is used by delivery notes';
create exception ctrlmembercannotdelete 'CtrlMemberCanNotDelete: an operator cannot be deleted';

-- The version of this definition the database has; the program brings an older account set
-- up to it when it opens one (SchemaUpgrade, which holds the steps since the first definition).
create table ztbb (
    bbh integer not null
);
insert into ztbb (bbh) values (2);

-- System settings and numbering ---------------------------------------------------------

create table xtsz (
    djxsw    smallint default 2 check (djxsw between 0 and 4),
    slxsw    smallint default 2 check (slxsw between 0 and 4),
    jexsw    smallint default 2 check (jexsw between 0 and 4),
    gsm      varchar(100),
    gsdz     varchar(200),
    lxr      varchar(50),
    dh       varchar(50),
    cz       varchar(50),
    yb       varchar(20),
    wz       varchar(100),
    yj       varchar(100),
    zdjxsp   smallint default 1,
    zdjxyg   smallint default 1,
    zdjxwldw smallint default 1
);

-- The rule key is matched whatever its letter case.
create table bhgz (
    stm varchar(50) character set utf8 not null collate unicode_ci,
    qz  varchar(6),
    bhw varchar(4),
    constraint unq1_bhgz unique (qz)
);
create index idx_bhgz_stm on bhgz (stm);

-- Categories ------------------------------------------------------------------------------
-- flbhkey mirrors flbh with '' for the top level, so that the unique name constraint also
-- holds among top-level categories (a null parent would never collide).

create table spfl (
    lbbh    varchar(17) not null,
    lbmc    varchar(50) not null,
    flbh    varchar(17),
    cc      integer,
    flbhkey varchar(17) default '' not null,
    constraint pk_spfl primary key (lbbh),
    constraint fk_spfl_flbh foreign key (flbh) references spfl (lbbh) on delete cascade,
    constraint unq_spfl_lbmc unique (flbhkey, lbmc)
);
create table wldwfl (
    lbbh    varchar(17) not null,
    lbmc    varchar(50) not null,
    flbh    varchar(17),
    cc      integer,
    flbhkey varchar(17) default '' not null,
    constraint pk_wldwfl primary key (lbbh),
    constraint fk_wldwfl_flbh foreign key (flbh) references wldwfl (lbbh) on delete cascade,
    constraint unq_wldwfl_lbmc unique (flbhkey, lbmc)
);
create table ygfl (
    lbbh    varchar(17) not null,
    lbmc    varchar(50) not null,
    flbh    varchar(17),
    cc      integer,
    flbhkey varchar(17) default '' not null,
    constraint pk_ygfl primary key (lbbh),
    constraint fk_ygfl_flbh foreign key (flbh) references ygfl (lbbh) on delete cascade,
    constraint unq_ygfl_lbmc unique (flbhkey, lbmc)
);
create index idx_spfl_cc on spfl (cc);
create index idx_wldwfl_cc on wldwfl (cc);
create index idx_ygfl_cc on ygfl (cc);

-- Master data -----------------------------------------------------------------------------

create table ygzl (
    id   varchar(20) not null,
    ygxm varchar(20) not null,
    xb   varchar(2),
    csrq date,
    rqrq date,
    sfzh varchar(30),
    sjhm varchar(30),
    dzyj varchar(100),
    bz   varchar(500),
    lbbh varchar(17),
    jm   varchar(50),
    kdl  smallint default 0,
    mm   varchar(64),
    qx   varchar(300),
    constraint pk_ygzl primary key (id),
    constraint unq_ygzl_ygxm unique (ygxm),
    constraint fk_ygzl_lbbh foreign key (lbbh) references ygfl (lbbh) on delete cascade
);

-- A product is known by name and model; a missing model is stored as '' so that the pair
-- stays unique and lines match it by plain equality.
create table spzl (
    id   varchar(20) not null,
    spmc varchar(100) not null,
    xhgg varchar(100) default '' not null,
    dw   varchar(20),
    dj   numeric(18,4),
    bz   varchar(500),
    lbbh varchar(17),
    jm   varchar(50),
    constraint pk_spzl primary key (id),
    constraint unq_spzl_spmc_xhgg unique (spmc, xhgg),
    constraint fk_spzl_lbbh foreign key (lbbh) references spfl (lbbh) on delete cascade
);

create table wldwzl (
    id     varchar(20) not null,
    dwmc   varchar(100) not null,
    khh    varchar(100),
    zh     varchar(50),
    sh     varchar(50),
    lxr    varchar(50),
    lxdh   varchar(50),
    cz     varchar(50),
    lxdz   varchar(200),
    dzyx   varchar(100),
    bz     varchar(500),
    lbbh   varchar(17),
    jm     varchar(50),
    iskh   smallint default 0,
    isgys  smallint default 0,
    iswlgs smallint default 0,
    constraint pk_wldwzl primary key (id),
    constraint unq_wldwzl_dwmc unique (dwmc),
    constraint fk_wldwzl_lbbh foreign key (lbbh) references wldwfl (lbbh) on delete cascade
);
create index idx_ygzl_jm on ygzl (jm);
create index idx_spzl_jm on spzl (jm);
create index idx_wldwzl_jm on wldwzl (jm);

-- Delivery notes --------------------------------------------------------------------------
-- wldwid, wldwlbbh, jsrid and jsrlbbh are kept by triggers (never written by the program), and
-- so is xgcs, the number of changes of the note: a window that saves or settles a note it read
-- earlier does so only while the note still has the count it read.

create table shdzb (
    lsh      varchar(17) not null,
    djbh     varchar(21) not null,
    ddh      varchar(50),
    wldw     varchar(100),
    dflxr    varchar(50),
    dfdh     varchar(50),
    dfdz     varchar(200),
    jsr      varchar(20),
    cydw     varchar(100),
    cyr      varchar(50),
    cydh     varchar(50),
    ydhm     varchar(50),
    yf       numeric(18,4) default 0,
    djje     numeric(18,4) default 0,
    yhje     numeric(18,4) default 0,
    yjje     numeric(18,4) default 0,
    fphm     varchar(50),
    ywrq     date,
    lrsj     timestamp,
    lry      varchar(20),
    bz       varchar(500),
    wldwxx   smallint default 0,
    wlxx     smallint default 0,
    yx       smallint default 1,
    ysh      smallint default 0,
    shr      varchar(20),
    shsj     timestamp,
    wldwid   varchar(20),
    wldwlbbh varchar(17),
    jsrid    varchar(20),
    jsrlbbh  varchar(17),
    xgcs     integer default 0,
    constraint pk_shdzb primary key (lsh),
    constraint unq_shdzb_djbh unique (djbh)
);
-- The next number is read from the top of djbh; lists page by lsh descending.
create descending index idx_shdzb_djbh_desc on shdzb (djbh);
create descending index idx_shdzb_lsh_desc on shdzb (lsh);
create index idx_shdzb_ywrq on shdzb (ywrq);
create index idx_shdzb_wldw on shdzb (wldw);
create index idx_shdzb_cydw on shdzb (cydw);
create index idx_shdzb_jsr on shdzb (jsr);
create index idx_shdzb_wldwlbbh on shdzb (wldwlbbh);
create index idx_shdzb_jsrlbbh on shdzb (jsrlbbh);

-- Every product name and model the lines have used, numbered: the monthly product totals of
-- the sales statistics (spyhz) are kept by this number, which a line carries in spzdid. Entries
-- are added by the line trigger and never change or go (a product renamed in spzl leaves its
-- old lines, and their entry, as they were). A line without a product name has its own entries.
create table spzd (
    id   integer not null,
    spmc varchar(100),
    xhgg varchar(100) default '' not null,
    constraint pk_spzd primary key (id)
);
create unique index unq_spzd_spmc_xhgg on spzd (spmc, xhgg);
create sequence gen_spzd;

-- The lines go with their note. Every column after bz is kept by triggers from the note and
-- the product, so that line statistics need no join.
create table shdcb (
    lsh      varchar(17) not null,
    xh       integer not null,
    spmc     varchar(100),
    xhgg     varchar(100) default '' not null,
    dw       varchar(20),
    dj       numeric(18,4),
    sl       numeric(18,4),
    je       numeric(18,4),
    bz       varchar(500),
    djbh     varchar(21),
    ddh      varchar(50),
    wldw     varchar(100),
    jsr      varchar(20),
    ywrq     date,
    yx       smallint,
    ysh      smallint,
    wldwlbbh varchar(17),
    jsrlbbh  varchar(17),
    splbbh   varchar(17),
    spzdid   integer,
    constraint pk_shdcb primary key (lsh, xh),
    constraint fk_shdcb_lsh foreign key (lsh) references shdzb (lsh) on delete cascade on update cascade
);
create index idx_shdcb_ywrq on shdcb (ywrq);
create index idx_shdcb_spmc_xhgg on shdcb (spmc, xhgg);
create index idx_shdcb_wldw on shdcb (wldw);
create index idx_shdcb_jsr on shdcb (jsr);
create index idx_shdcb_splbbh on shdcb (splbbh);

-- Views -----------------------------------------------------------------------------------

-- Receivable of the note (bdys), what is still open (yjye) and whether it is settled (yjq).
create view shdzbst as
select z.*,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) as bdys,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) - coalesce(z.yjje, 0) as yjye,
       case when coalesce(z.yjje, 0) >= coalesce(z.djje, 0) - coalesce(z.yhje, 0) then 1 else 0 end as yjq
from shdzb z;

create view shdmxst as
select c.lsh, c.djbh, c.ddh, c.wldw, c.jsr, c.ywrq, c.yx, c.ysh,
       c.xh, c.spmc, c.xhgg, c.dw, c.dj, c.sl, c.je, c.bz,
       c.wldwlbbh, c.jsrlbbh, c.splbbh
from shdcb c;

set term ^ ;

-- Triggers: categories ----------------------------------------------------------------------

create trigger spfl_bi for spfl before insert or update position 0 as
begin
    new.flbhkey = coalesce(new.flbh, '');
end^
create trigger wldwfl_bi for wldwfl before insert or update position 0 as
begin
    new.flbhkey = coalesce(new.flbh, '');
end^
create trigger ygfl_bi for ygfl before insert or update position 0 as
begin
    new.flbhkey = coalesce(new.flbh, '');
end^

-- Triggers: delivery notes ------------------------------------------------------------------

create trigger shdzb_bi for shdzb before insert or update position 0 as
begin
    if (inserting or new.wldw is distinct from old.wldw) then
    begin
        new.wldwid = null;
        new.wldwlbbh = null;
        if (new.wldw is not null) then
        begin
            select id, lbbh from wldwzl where dwmc = new.wldw into new.wldwid, new.wldwlbbh;
            if (row_count = 0) then
                exception e_fk_wldw;
        end
    end
    -- An empty carrier is no carrier.
    if ((inserting or new.cydw is distinct from old.cydw) and coalesce(new.cydw, '') <> '') then
    begin
        if (not exists (select 1 from wldwzl where dwmc = new.cydw)) then
            exception e_fk_wldw 'violation of FOREIGN KEY constraint "FK_SHDZB_CYDW_WLDW": no such carrier in WLDWZL';
    end
    if (inserting or new.jsr is distinct from old.jsr) then
    begin
        new.jsrid = null;
        new.jsrlbbh = null;
        if (new.jsr is not null) then
        begin
            select id, lbbh from ygzl where ygxm = new.jsr into new.jsrid, new.jsrlbbh;
            if (row_count = 0) then
                exception e_fk_ygzl;
        end
    end
end^

-- The count of changes: every change of what the program writes into a note counts, the copies
-- of the partner's and employee's keys and categories do not (renaming a partner changes no note).
create trigger shdzb_xgcs for shdzb before insert or update position 1 as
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
end^

-- The categories alone change only through the partner and employee triggers, which rewrite the
-- lines themselves in one statement rather than one statement per note (20,000 for a busy
-- customer).
create trigger shdzb_au for shdzb after update position 0 as
begin
    if (new.djbh is distinct from old.djbh or new.ddh is distinct from old.ddh
        or new.wldw is distinct from old.wldw or new.jsr is distinct from old.jsr
        or new.ywrq is distinct from old.ywrq or new.yx is distinct from old.yx
        or new.ysh is distinct from old.ysh) then
        update shdcb set djbh = new.djbh, ddh = new.ddh, wldw = new.wldw, jsr = new.jsr,
                         ywrq = new.ywrq, yx = new.yx, ysh = new.ysh,
                         wldwlbbh = new.wldwlbbh, jsrlbbh = new.jsrlbbh
        where lsh = new.lsh;
end^

create trigger shdcb_bi for shdcb before insert or update position 0 as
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
end^

-- Triggers: partners ------------------------------------------------------------------------

create trigger wldwzl_bd for wldwzl before delete position 0 as
begin
    if (exists (select 1 from shdzb where wldw = old.dwmc)
        or exists (select 1 from shdzb where cydw = old.dwmc)) then
        exception e_in_use 'violation of FOREIGN KEY constraint "FK_SHDZB_WLDW" on table "WLDWZL": the partner is used by delivery notes';
end^

create trigger wldwzl_aiu for wldwzl after insert or update position 0 as
begin
    if (updating and new.dwmc is distinct from old.dwmc) then
    begin
        update shdzb set wldwid = null, wldwlbbh = null where wldw = old.dwmc;
        update shdcb set wldwlbbh = null where wldw = old.dwmc;
    end
    if (inserting or new.dwmc is distinct from old.dwmc or new.id is distinct from old.id
        or new.lbbh is distinct from old.lbbh) then
    begin
        update shdzb set wldwid = new.id, wldwlbbh = new.lbbh where wldw = new.dwmc;
        update shdcb set wldwlbbh = new.lbbh where wldw = new.dwmc;
    end
end^

-- Triggers: employees -----------------------------------------------------------------------

create trigger ygzl_bd for ygzl before delete position 0 as
begin
    if (old.kdl = 1) then
        exception ctrlmembercannotdelete;
    if (exists (select 1 from shdzb where jsr = old.ygxm)) then
        exception e_in_use 'violation of FOREIGN KEY constraint "FK_SHDZB_JSR" on table "YGZL": the employee is used by delivery notes';
end^

create trigger ygzl_aiu for ygzl after insert or update position 0 as
begin
    if (updating and new.ygxm is distinct from old.ygxm) then
    begin
        update shdzb set jsrid = null, jsrlbbh = null where jsr = old.ygxm;
        update shdcb set jsrlbbh = null where jsr = old.ygxm;
    end
    if (inserting or new.ygxm is distinct from old.ygxm or new.id is distinct from old.id
        or new.lbbh is distinct from old.lbbh) then
    begin
        update shdzb set jsrid = new.id, jsrlbbh = new.lbbh where jsr = new.ygxm;
        update shdcb set jsrlbbh = new.lbbh where jsr = new.ygxm;
    end
end^

-- Triggers: products ------------------------------------------------------------------------

create trigger spzl_bi for spzl before insert or update position 0 as
begin
    new.xhgg = coalesce(new.xhgg, '');
end^

create trigger spzl_bd for spzl before delete position 0 as
begin
    if (exists (select 1 from shdcb where spmc = old.spmc and xhgg = old.xhgg)) then
        exception e_in_use 'violation of FOREIGN KEY constraint "FK_SHDCB_SPZL" on table "SPZL": the product is used by delivery notes';
end^

create trigger spzl_aiu for spzl after insert or update position 0 as
begin
    if (updating and (new.spmc is distinct from old.spmc or new.xhgg is distinct from old.xhgg)) then
        update shdcb set splbbh = null where spmc = old.spmc and xhgg = old.xhgg;
    if (inserting or new.spmc is distinct from old.spmc or new.xhgg is distinct from old.xhgg
        or new.lbbh is distinct from old.lbbh) then
        update shdcb set splbbh = new.lbbh where spmc = new.spmc and xhgg = new.xhgg;
end^

-- Category paths: the root caption, then every category from the top down, joined by '\'.

create procedure spfl_path (albbh varchar(17), aroot varchar(50))
returns (lbpath varchar(1000))
as
declare variable vlbbh varchar(17);
declare variable vlbmc varchar(50);
declare variable vflbh varchar(17);
declare variable depth integer = 0;
begin
    lbpath = '';
    vlbbh = albbh;
    -- The depth bound guards against a cycle in damaged data.
    while (vlbbh is not null and depth < 64) do
    begin
        vlbmc = null;
        vflbh = null;
        select lbmc, flbh from spfl where lbbh = :vlbbh into vlbmc, vflbh;
        if (vlbmc is null) then
            leave;
        lbpath = '\' || vlbmc || lbpath;
        vlbbh = vflbh;
        depth = depth + 1;
    end
    lbpath = coalesce(aroot, '') || lbpath;
    suspend;
end^

create procedure wldwfl_path (albbh varchar(17), aroot varchar(50))
returns (lbpath varchar(1000))
as
declare variable vlbbh varchar(17);
declare variable vlbmc varchar(50);
declare variable vflbh varchar(17);
declare variable depth integer = 0;
begin
    lbpath = '';
    vlbbh = albbh;
    -- The depth bound guards against a cycle in damaged data.
    while (vlbbh is not null and depth < 64) do
    begin
        vlbmc = null;
        vflbh = null;
        select lbmc, flbh from wldwfl where lbbh = :vlbbh into vlbmc, vflbh;
        if (vlbmc is null) then
            leave;
        lbpath = '\' || vlbmc || lbpath;
        vlbbh = vflbh;
        depth = depth + 1;
    end
    lbpath = coalesce(aroot, '') || lbpath;
    suspend;
end^

create procedure ygfl_path (albbh varchar(17), aroot varchar(50))
returns (lbpath varchar(1000))
as
declare variable vlbbh varchar(17);
declare variable vlbmc varchar(50);
declare variable vflbh varchar(17);
declare variable depth integer = 0;
begin
    lbpath = '';
    vlbbh = albbh;
    -- The depth bound guards against a cycle in damaged data.
    while (vlbbh is not null and depth < 64) do
    begin
        vlbmc = null;
        vflbh = null;
        select lbmc, flbh from ygfl where lbbh = :vlbbh into vlbmc, vflbh;
        if (vlbmc is null) then
            leave;
        lbpath = '\' || vlbmc || lbpath;
        vlbbh = vflbh;
        depth = depth + 1;
    end
    lbpath = coalesce(aroot, '') || lbpath;
    suspend;
end^

-- The record forms read a master record with its category path through these.

create procedure fun_spxq (aid varchar(20), aroot varchar(50))
returns (
    id varchar(20),
    spmc varchar(100),
    xhgg varchar(100),
    dw varchar(20),
    dj numeric(18,4),
    bz varchar(500),
    lbbh varchar(17),
    jm varchar(50),
    lbpath varchar(1000))
as
begin
    for select id, spmc, xhgg, dw, dj, bz, lbbh, jm from spzl where id = :aid
        into :id, :spmc, :xhgg, :dw, :dj, :bz, :lbbh, :jm do
    begin
        select lbpath from spfl_path(:lbbh, :aroot) into :lbpath;
        suspend;
    end
end^

create procedure fun_wldwxq (aid varchar(20), aroot varchar(50))
returns (
    id varchar(20),
    dwmc varchar(100),
    khh varchar(100),
    zh varchar(50),
    sh varchar(50),
    lxr varchar(50),
    lxdh varchar(50),
    cz varchar(50),
    lxdz varchar(200),
    dzyx varchar(100),
    bz varchar(500),
    lbbh varchar(17),
    jm varchar(50),
    iskh smallint,
    isgys smallint,
    iswlgs smallint,
    lbpath varchar(1000))
as
begin
    for select id, dwmc, khh, zh, sh, lxr, lxdh, cz, lxdz, dzyx, bz, lbbh, jm, iskh, isgys, iswlgs from wldwzl where id = :aid
        into :id, :dwmc, :khh, :zh, :sh, :lxr, :lxdh, :cz, :lxdz, :dzyx, :bz, :lbbh, :jm, :iskh, :isgys, :iswlgs do
    begin
        select lbpath from wldwfl_path(:lbbh, :aroot) into :lbpath;
        suspend;
    end
end^

create procedure fun_ygxxxq (aid varchar(20), aroot varchar(50))
returns (
    id varchar(20),
    ygxm varchar(20),
    xb varchar(2),
    csrq date,
    rqrq date,
    sfzh varchar(30),
    sjhm varchar(30),
    dzyj varchar(100),
    bz varchar(500),
    lbbh varchar(17),
    jm varchar(50),
    kdl smallint,
    mm varchar(64),
    qx varchar(300),
    lbpath varchar(1000))
as
begin
    for select id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm, kdl, mm, qx from ygzl where id = :aid
        into :id, :ygxm, :xb, :csrq, :rqrq, :sfzh, :sjhm, :dzyj, :bz, :lbbh, :jm, :kdl, :mm, :qx do
    begin
        select lbpath from ygfl_path(:lbbh, :aroot) into :lbpath;
        suspend;
    end
end^


set term ; ^

-- The state of a fresh account set: the delivery-note numbering rule and the default
-- operator with every permission and the empty password.
insert into bhgz (stm, qz, bhw) values ('SHDZBST', 'No-', '4204');
insert into ygzl (id, ygxm, kdl, qx) values (1, '默认员工', 1,
    '111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111');

-- Master-data lists ------------------------------------------------------------------------
-- The product, partner and employee lists open sorted by name, descending, and end every sort
-- with the key so that pages never repeat or skip a row. These indexes give that first page
-- from the top of an index instead of sorting every record.
create descending index idx_spzl_spmc_desc on spzl (spmc, id);
create descending index idx_wldwzl_dwmc_desc on wldwzl (dwmc, id);
create descending index idx_ygzl_ygxm_desc on ygzl (ygxm, id);
-- A product's 备注 holds up to 500 characters: sorting 50,000 of them, even by their first 100
-- characters, took a title click a quarter to over half a second. The list walks these instead
-- and sorts the remark whole.
create index idx_spzl_bz_id on spzl (bz, id);
create descending index idx_spzl_bz_id_desc on spzl (bz, id);

-- Delivery-note entry ---------------------------------------------------------------------
-- The price rules "最后销售价" and "当前单位最后销售价" take the price of the latest line of a
-- product (for one customer); the top entry of these indexes is that line, however many lines
-- the product has.
create descending index idx_shdcb_lastprice on shdcb (spmc, xhgg, ywrq, lsh);
create descending index idx_shdcb_lastprice_wldw on shdcb (spmc, xhgg, wldw, ywrq, lsh);

set term ^ ;

-- Lookup hints -----------------------------------------------------------------------------
-- The lookup hints find a product (by name, model or short code) or a partner (by name or short
-- code) from any part of the typed text, ignoring letter case. Scanning every record for that
-- costs tens of milliseconds per keystroke; these tables hold each record's upper-cased
-- one-, two- and three-character pieces instead, kept by triggers, so that a search reads only
-- the records that share the text's rarest piece and checks those.

create procedure sstx_grams (txt varchar(200))
returns (gram varchar(3))
as
declare variable s varchar(200);
declare variable n integer;
declare variable i integer = 1;
begin
    s = upper(coalesce(txt, ''));
    n = char_length(s);
    while (i <= n) do
    begin
        gram = substring(s from i for 1);
        suspend;
        if (i + 1 <= n) then
        begin
            gram = substring(s from i for 2);
            suspend;
        end
        if (i + 2 <= n) then
        begin
            gram = substring(s from i for 3);
            suspend;
        end
        i = i + 1;
    end
end^

set term ; ^

create table spzl_sstx (
    gram varchar(3) not null,
    id   varchar(20) not null,
    constraint pk_spzl_sstx primary key (gram, id)
);
create index idx_spzl_sstx_id on spzl_sstx (id);

create table wldwzl_sstx (
    gram varchar(3) not null,
    id   varchar(20) not null,
    constraint pk_wldwzl_sstx primary key (gram, id)
);
create index idx_wldwzl_sstx_id on wldwzl_sstx (id);

set term ^ ;

create trigger spzl_sstx_aiud for spzl after insert or update or delete position 10 as
begin
    if (updating and new.id is not distinct from old.id and new.spmc is not distinct from old.spmc
        and new.xhgg is not distinct from old.xhgg and new.jm is not distinct from old.jm) then
        exit;
    if (not inserting) then
        delete from spzl_sstx where id = old.id;
    if (not deleting) then
        insert into spzl_sstx (gram, id)
        select distinct gram, new.id from (
            select gram from sstx_grams(new.spmc)
            union select gram from sstx_grams(new.xhgg)
            union select gram from sstx_grams(new.jm)) t;
end^

create trigger wldwzl_sstx_aiud for wldwzl after insert or update or delete position 10 as
begin
    if (updating and new.id is not distinct from old.id and new.dwmc is not distinct from old.dwmc
        and new.jm is not distinct from old.jm) then
        exit;
    if (not inserting) then
        delete from wldwzl_sstx where id = old.id;
    if (not deleting) then
        insert into wldwzl_sstx (gram, id)
        select distinct gram, new.id from (
            select gram from sstx_grams(new.dwmc)
            union select gram from sstx_grams(new.jm)) t;
end^

set term ; ^

-- Delivery-note list ------------------------------------------------------------------------
-- The date tree spans the years from the oldest to the newest valid note: the newest business
-- date is read from the top of this index, the oldest from the top of idx_shdzb_ywrq.
create descending index idx_shdzb_ywrq_desc on shdzb (ywrq);
-- A title click sorts the page keys only, but a customer or carrier name, an address or a
-- remark still make sort records of 400 to 2,000 bytes: at 200,000 notes those sorts took the
-- engine from half a second to well over a second (sorting a remark by its first 100 characters
-- no faster). Walking these indexes in either direction gives the first pages at once; the list
-- sorts 收货地址 and 备注 whole for them.
create index idx_shdzb_wldw_lsh on shdzb (wldw, lsh);
create descending index idx_shdzb_wldw_lsh_desc on shdzb (wldw, lsh);
create index idx_shdzb_cydw_lsh on shdzb (cydw, lsh);
create descending index idx_shdzb_cydw_lsh_desc on shdzb (cydw, lsh);
create index idx_shdzb_dfdz_lsh on shdzb (dfdz, lsh);
create descending index idx_shdzb_dfdz_lsh_desc on shdzb (dfdz, lsh);
create index idx_shdzb_bz_lsh on shdzb (bz, lsh);
create descending index idx_shdzb_bz_lsh_desc on shdzb (bz, lsh);

-- Sales statistics ----------------------------------------------------------------------------
-- The sales statistics sum the valid notes (bds: how many, djje, yhje, yjje, yf) and their lines
-- (mxs: how many, sl, je) by day, month, year, customer, handler and product. Over years of
-- notes the sums of the raw rows take seconds; these tables hold them by day (rhz) and by month
-- and customer (khyhz), handler (jsryhz) and product (spyhz), so that a statistic over a period
-- alone adds up a few thousand rows. A customer or handler is kept by the name the notes carry
-- (null where a note has none), a product by its number in spzd; a month by its first day.
--
-- The triggers never update these sums: every change of a valid note or line appends its
-- difference to hzbd (the old values taken away, the new ones added), so that saving a note or
-- settling thousands of them writes only new rows and two writers never wait for one total.
-- hzhb folds those rows into the sums, in a short snapshot transaction before a statistic reads
-- them and after a batch settlement; hzcj rebuilds the sums of whole months from the notes.

create table hzbd (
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
);

create table rhz (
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
);

create table khyhz (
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
);
create unique index unq_khyhz_ny_wldw on khyhz (ny, wldw);

create table jsryhz (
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
);
create unique index unq_jsryhz_ny_jsr on jsryhz (ny, jsr);

create table spyhz (
    ny     date not null,
    spzdid integer not null,
    mxs    integer default 0 not null,
    sl     numeric(18,4) default 0 not null,
    je     numeric(18,4) default 0 not null,
    constraint pk_spyhz primary key (ny, spzdid)
);

-- When the engine's index statistics were last recomputed (one row): indexes made on empty
-- tables keep the selectivity of an empty table until then, and plans are chosen blind.
create table sytj (
    rq timestamp not null
);

set term ^ ;

create trigger shdzb_hz for shdzb after insert or update or delete position 10 as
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
end^

create trigger shdcb_hz for shdcb after insert or update or delete position 10 as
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
end^

-- Folds the differences into the sums. Run in a snapshot transaction: the rows it deletes are
-- then exactly the rows it added up, whatever other transactions append meanwhile. A sum whose
-- counts come to zero has nothing left in it and goes.
create procedure hzhb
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
end^

-- Rebuilds the sums of the months from aqr's to azr's from the notes and lines, and drops the
-- differences of those months, which the notes already hold. For the upgrade of an account set
-- and for checks; nothing else may write notes meanwhile.
create procedure hzcj (aqr date, azr date)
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
end^

set term ; ^
