-- Rows that come with the database. The pinyin table comes from pyb.tsv and
-- the administrator's row from the creation step, which digests its password.

insert into ztb (ztm) values ('在职');
insert into ztb (ztm) values ('离职');
insert into ztb (ztm) values ('退休');
insert into ztb (ztm) values ('停薪留职');
insert into ztb (ztm) values ('借调');

insert into type (mc) values ('年休假');
insert into type (mc) values ('病假');
insert into type (mc) values ('事假');
insert into type (mc) values ('婚假');
insert into type (mc) values ('丧假');
insert into type (mc) values ('产假');
insert into type (mc) values ('探亲假（配偶）');
insert into type (mc) values ('探亲假（父母）');

-- Annual leave by years of service (paid annual leave regulations: 5, 10 and
-- 15 days after 1, 10 and 20 years).
insert into gxjb (id, dw, gl1, gl2, y_day, k_day, y_year, k_year, ok) values ('1', '1', 0, 0.99, 0, 0, 0, 0, '0');
insert into gxjb (id, dw, gl1, gl2, y_day, k_day, y_year, k_year, ok) values ('2', '2', 1, 9.99, 5, 0, 1, 10, '1');
insert into gxjb (id, dw, gl1, gl2, y_day, k_day, y_year, k_year, ok) values ('3', '3', 10, 19.99, 10, 0, 10, 20, '1');
insert into gxjb (id, dw, gl1, gl2, y_day, k_day, y_year, k_year, ok) values ('4', '4', 20, 99.99, 15, 0, 20, 99, '1');

-- Personal leave that forfeits the year's annual leave: 20 days or more.
insert into sjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('1', '1', 0, 99.99, 20, 0, '1');

-- Sick leave that forfeits the year's annual leave: 2, 3 and 4 months by
-- years of service.
insert into bjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('1', '1', 0, 9.99, 60, 0, '1');
insert into bjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('2', '2', 10, 19.99, 90, 0, '1');
insert into bjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('3', '3', 20, 99.99, 120, 0, '1');

-- Marriage leave: 3 days; a first marriage at the late-marriage ages (men 25,
-- women 23) adds 7.
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('1', '男', 0, 24, 3, 0, '1');
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('2', '男', 25, 150, 10, 0, '1');
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('3', '女', 0, 22, 3, 0, '1');
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('4', '女', 23, 150, 10, 0, '1');
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('5', '男', 0, 150, 3, 1, '1');
insert into hjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('6', '女', 0, 150, 3, 1, '1');

-- Funeral leave: up to 3 days.
insert into sangjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('1', '1', 0, 150, 3, 0, '1');

-- Home-visit leave: spouse 30 days a year; parents 20 days a year for the
-- unmarried, 45 days every two years, 20 days every four years for the married.
insert into tqjb (id, dw, dx, hun, type, gl1, gl2, y_day, k_day, ok) values ('1', '2', '配偶', '已婚', '每年一次', 0, 150, 30, 0, '1');
insert into tqjb (id, dw, dx, hun, type, gl1, gl2, y_day, k_day, ok) values ('2', '3', '父母', '未婚', '每年一次', 0, 150, 20, 0, '1');
insert into tqjb (id, dw, dx, hun, type, gl1, gl2, y_day, k_day, ok) values ('3', '4', '父母', '未婚', '每两年一次', 0, 150, 45, 0, '1');
insert into tqjb (id, dw, dx, hun, type, gl1, gl2, y_day, k_day, ok) values ('4', '5', '父母', '已婚', '每四年一次', 0, 150, 20, 0, '1');

-- Maternity leave (special labour protection provisions for female workers:
-- 98 days, 15 more for a difficult birth and for each further baby; 15 and 42
-- days after a miscarriage before and after the fourth month).
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('1', '1', '正常生产', '女', 0, 0, 98, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('2', '2', '晚育增加', '女', 0, 0, 30, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('3', '3', '难产增加', '女', 0, 0, 15, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('4', '4', '多胞胎增加（每胎）', '女', 0, 0, 15, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('5', '5', '第一胎已休150天', '女', 0, 0, 0, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('6', '6', '第一胎已休90天', '女', 0, 0, 60, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('7', '7', '独生子女父母光荣证增加', '女', 0, 0, 35, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('8', '8', '妊娠3个月内自然流产', '女', 0, 0, 15, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('9', '9', '子宫外孕者', '女', 0, 0, 30, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('10', '10', '妊娠3到7个月自然流产', '女', 0, 0, 42, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('11', '11', '7个月以上自然流产', '女', 0, 0, 98, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('12', '12', '哺乳假', '女', 0, 0, 180, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('13', '13', '其他增加', '女', 0, 0, 0, 0, '1');
insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) values ('14', '14', '护理假', '男', 0, 0, 15, 0, '1');

-- Related documents: summaries that the program folder's preparation writes
-- under docs\.
insert into wjb (code, name, data, text) values ('1', '职工带薪年休假条例（摘要）', '2008/01/01', 'docs\annual.txt');
insert into wjb (code, name, data, text) values ('2', '国务院关于职工探亲待遇的规定（摘要）', '1981/03/14', 'docs\home_visit.txt');
insert into wjb (code, name, data, text) values ('3', '女职工劳动保护特别规定（摘要）', '2012/04/28', 'docs\maternity.txt');
insert into wjb (code, name, data, text) values ('4', '关于国营企业职工请婚丧假和路程假问题的通知（摘要）', '1980/02/20', 'docs\marriage_funeral.txt');
