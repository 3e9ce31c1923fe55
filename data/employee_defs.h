#pragma once
// The employee table's columns and the data objects over it that several
// windows share: the pick list, the edit form, its drop-down sources and the
// pinyin grid.
#include "platform/datastore.h"

#include <QStringList>

namespace data {

// The 35 columns of `main` in table order.
const QStringList& mainColumns();
// A column of `main` with its type (text, long or decimal with 2 places);
// no heading, not shown.
pf::Column mainColumn(const QString& name);

// dddw_xm: the pick list of the employee search over `main` where name like
// :ss1 or py like :ss2; shows name, bm, sex and py, and holds id and code for
// the pick.
pf::DataDef dddwXm();

// dw_change: the employee edit form of w_change, `id` and the 22 columns it
// shows of `main` by :sid (bm read before zw), updating `main` by `id`.
pf::DataDef dwChange();

// One-column drop-down sources of the edit form dw_change, read whole.
pf::DataDef dddwBm();
pf::DataDef dddwZw();
pf::DataDef dddwZt();

// dw_pyb: hn and py of every row of the pinyin table, in the database's
// order; w_input builds the pinyin initials from it.
pf::DataDef dwPyb();

// Makes dddw_bm, dddw_zw and dddw_zt known to pf::DataDefs (once).
void registerEmployeeDefs();

} // namespace data
