#pragma once
// The leave slip "请假条" of w_xjd: its data object and its printed layout,
// which the approval slip of w_xjd_pz (records/approval_slip.h) builds on.
#include "platform/datastore.h"
#include "platform/report.h"

namespace leave {

// dw_xjd: one leave record with its employee, by the record key `sxlh`.
pf::DataDef slipDef();
// The slip's objects at their places, in layout units. The date line
// compute_1 is an expression, evaluated each time the slip is drawn by
// pf::computeText (platform/report.cpp).
pf::ReportLayout slipLayout();

} // namespace leave
