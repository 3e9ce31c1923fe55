-- The whole database, in SQL that SQLite and PostgreSQL both run.
-- Text columns are varchar(n); n counts GBK bytes, which the program checks
-- on every write so that no engine cuts or pads a value.

create table main (
  id varchar(16) not null primary key,
  code varchar(16),
  name varchar(20),
  py varchar(10),
  zw varchar(20),
  bm varchar(20),
  sex varchar(4),
  hun varchar(4),
  nl integer,
  sfz varchar(20),
  times varchar(16),
  ygz numeric(12,2),
  day numeric(12,2),
  zt varchar(30),
  hsj varchar(2),
  tqjfm varchar(2),
  tqjpo varchar(2),
  bj varchar(2),
  sj varchar(2),
  hunj varchar(2),
  cj varchar(2),
  sangj varchar(2),
  nxj varchar(2),
  bxj varchar(2),
  j1 varchar(2),
  j2 varchar(2),
  j3 varchar(2),
  j4 varchar(2),
  char1 varchar(16),
  char2 varchar(16),
  char3 varchar(16),
  char4 varchar(16),
  int1 integer,
  int2 integer,
  mun1 numeric(12,2)
);
create index main_code on main (code);
create index main_name on main (name);
create index main_py on main (py);

create table xjxxb (
  id varchar(16) not null primary key,
  xlh varchar(16),
  code varchar(16),
  xm varchar(16),
  year varchar(10),
  type varchar(30),
  liy varchar(100),
  star varchar(12),
  endr varchar(12),
  day numeric(8,1),
  xjfs varchar(16),
  bm varchar(30),
  pzr1 varchar(16),
  pzr2 varchar(16),
  yj1 varchar(100),
  yj2 varchar(100),
  char1 varchar(16),
  char2 varchar(16),
  char3 varchar(16),
  char4 varchar(16),
  int1 numeric(8,1),
  int2 integer,
  mun1 numeric(12,2)
);
create index xjxxb_xlh_type_year on xjxxb (xlh, type, year);
create index xjxxb_code on xjxxb (code);

create table bmb (
  id varchar(8) not null primary key,
  bm varchar(30)
);

create table zwb (
  id varchar(8) not null primary key,
  zw varchar(30)
);

create table ztb (
  ztm varchar(30)
);

create table type (
  mc varchar(30)
);

create table pyb (
  xh varchar(5) not null primary key,
  hn varchar(2),
  py varchar(10)
);

create table ryb (
  code varchar(16),
  name varchar(20),
  password varchar(255)
);
create index ryb_code on ryb (code);

create table gxjb (
  id varchar(8) not null primary key,
  dw varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  y_year integer,
  k_year integer,
  ok varchar(2)
);

create table sjb (
  id varchar(8) not null primary key,
  dw varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table bjb (
  id varchar(8) not null primary key,
  dw varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table sangjb (
  id varchar(8) not null primary key,
  dw varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table hjb (
  id varchar(8) not null primary key,
  dw varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table tqjb (
  id varchar(8) not null primary key,
  dw varchar(16),
  dx varchar(8),
  hun varchar(16),
  type varchar(30),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table cjb (
  id varchar(8) not null primary key,
  dw varchar(16),
  type varchar(30),
  sex varchar(8),
  gl1 numeric(8,2),
  gl2 numeric(8,2),
  y_day integer,
  k_day integer,
  ok varchar(2)
);

create table wjb (
  code varchar(8) not null primary key,
  name varchar(60),
  data varchar(20),
  text varchar(60)
);
