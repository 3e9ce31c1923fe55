#pragma once
// Data objects over the leave records that the records windows show: the
// pending-record list, the approver list and the query grid.
#include "platform/datastore.h"

namespace data {

// One employee's leave records with the total of their days, as the history
// (dw_cha_xj of w_cha_xj) and the query (dw_cha_all of w_cha_all) list them:
// every column of xjxxb with int1 last, ten shown, the approval status by its
// label, alternate row colours, display only.
// `condition` is the caller's constant where clause over :ss1, :ss2, :ss3.
pf::DataDef leaveRecordGrid(const QString& name, const QString& condition);

// dw_cha_all: the grid of the query w_cha_all; xlh = :ss1, year like :ss2,
// type like :ss3.
pf::DataDef dwChaAll();

// dddw_xjxx: the pending-record list of w_xjd_pz, the records (char1 '0') of
// the employee code :sss, every column of xjxxb in table order; shows xm,
// year and type, one colour.
pf::DataDef dddwXjxx();

// dddw_ld: the approver list of the approval slip, the names of the
// employees who may approve leave (j4 '1').
pf::DataDef dddwLd();

// Makes dddw_ld known to pf::DataDefs (once).
void registerRecordDefs();

} // namespace data
