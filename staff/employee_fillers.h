#pragma once
// The drop-down fillers: one function over four list tables. Each appends the
// distinct values of its column to the list, counting them first and fetching
// at most that many, leaves the last value fetched as the list's text and
// returns 1.
#include <QString>

class QComboBox;

namespace staff {

// The two statements of one list table: the count and the cursor.
struct FillerSource {
    QString count;
    QString cursor;
};

const FillerSource& bmSource();   // bmb.bm, the cursor get_bm
const FillerSource& zwSource();   // zwb.zw, the cursor get_zw
const FillerSource& ztSource();   // ztb.ztm, the cursor get_zt
const FillerSource& typeSource(); // type.mc, the cursor get_lb

// The filler itself, on sqlca. The list is not emptied first.
int uf_get_list(QComboBox* ddlb, const FillerSource& source);

int uf_get_bm(QComboBox* ddlb);
int uf_get_zw(QComboBox* ddlb);
int uf_get_zt(QComboBox* ddlb);
int uf_get_type(QComboBox* ddlb);

} // namespace staff
