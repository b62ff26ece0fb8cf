-- The settings database of an installation (data/main.mdb): the list of account sets and
-- the administrator password of the account-set manager.

create table ztlb (
    ztm   varchar(50) character set utf8 not null collate unicode_ci,
    ztdir varchar(50) not null,
    bz    varchar(200),
    jlrq  timestamp default current_timestamp,
    constraint pk_ztlb primary key (ztdir),
    constraint unq1_ztlb unique (ztm)
);
create index idx_ztlb_jlrq on ztlb (jlrq);

-- Exactly one row: the password in plain text, as the manager compares and changes it.
create table ztglmm (
    mm varchar(50)
);
insert into ztglmm (mm) values ('537');

create exception e_ztglmm_one_row 'ZTGLMM holds exactly one row';
set term ^ ;
create trigger ztglmm_one_row for ztglmm before insert position 0 as
begin
    if (exists (select 1 from ztglmm)) then
        exception e_ztglmm_one_row;
end^
set term ; ^
