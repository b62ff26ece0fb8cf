-- The print-template database of an account set (dymb.mdb): report templates stored per
-- template kind and name.

create table dymb (
    mblx varchar(50) not null,
    mbm  varchar(100) not null,
    mb   blob sub_type binary,
    constraint pk_dymb primary key (mblx, mbm)
);
