#pragma once
// The leave slip "请假条": its data object and its printed layout.
#include "platform/datastore.h"
#include "platform/report.h"

namespace leave {

// dw_xjd: one leave record with its employee, by the record key `sxlh`.
pf::DataDef slipDef();
// The slip's objects at their places, in layout units.
pf::ReportLayout slipLayout();

} // namespace leave
