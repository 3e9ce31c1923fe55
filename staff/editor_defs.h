#pragma once
// Grid definitions of the list and leave-rule editors (the w_setup_*
// windows of staff/editor_windows.cpp), by grid object name.
#include "platform/datastore.h"

#include <QString>

namespace staff {

// The definition of a grid object (dw_bm, dw_zw, dw_setup_cj, dw_setup_hj,
// dddw_setup_tqj, dddw_nxj, dddw_setup_nxj_sj, dddw_setup_nxj_bj,
// dddw_setup_sangj); an empty definition for any other name.
pf::DataDef editorDef(const QString& name);

} // namespace staff
