#pragma once
// The data objects of the import and export windows (w_yg_drdc, w_xj_drdc)
// and of the documents viewer w_office. dw_drdc_ry and dw_drdc_xj also fix the layout of the employee and
// leave-record files: every column of the table, in table order.
#include "platform/datastore.h"

namespace data {

// Every row of `main`, all 35 columns; inserts into `main` by `id`.
pf::DataDef dw_drdc_ry();
// Every row of `xjxxb`, all 23 columns; inserts into `xjxxb` by `id`.
pf::DataDef dw_drdc_xj();
// Every row of `wjb` (code, name, data, text); shows name and data.
pf::DataDef dw_file();

} // namespace data
