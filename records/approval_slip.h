#pragma once
// The approval slip dw_xjd_pz of w_xjd_pz: the leave slip's form with the approval fields
// editable, written back to the leave record by its key.
#include "platform/datastore.h"
#include "platform/report.h"

namespace records {

// One leave record by :sxlh joined with its employee; updates xjxxb by id,
// and never writes bm, xm or the employee's columns.
pf::DataDef dwXjdPz();
// The slip's objects; its eight editable fields in their tab order. The date
// line compute_1 is the leave slip's (leave::slipLayout()), an expression
// evaluated by pf::computeText (platform/report.cpp).
pf::ReportLayout approvalSlipLayout();

} // namespace records
