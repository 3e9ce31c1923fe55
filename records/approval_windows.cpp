#include "data/record_defs.h"
#include "platform/windows.h"
#include "records/approval_window.h"
#include "records/query_window.h"

namespace records {

// The approval window and the leave query.
void registerApprovalWindows()
{
    data::registerRecordDefs();
    pf::WindowRegistry::registerWindow(QStringLiteral("w_xjd_pz"), [] { return new w_xjd_pz; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cha_all"), [] { return new w_cha_all; });
}

} // namespace records
