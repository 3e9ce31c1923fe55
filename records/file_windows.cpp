/*
 * Registers the four file windows by name, each with a factory that builds the window when called;
 * the two transfer windows share one class and differ only in their TransferConfig.
 */
#include "platform/windows.h"
#include "data/file_defs.h"
#include "records/transfer_window.h"
#include "records/w_csh.h"
#include "records/w_office.h"

namespace records {

void registerFileWindows()
{
    using pf::WindowRegistry;
    const TransferConfig transfers[] = {
        {QStringLiteral("w_yg_drdc"), QStringLiteral("员工数据导入导出"), {3584, 2308}, data::dw_drdc_ry()},
        {QStringLiteral("w_xj_drdc"), QStringLiteral("休假数据导入导出"), {3611, 2264}, data::dw_drdc_xj()},
    };
    // Each factory keeps its own copy of config, because the array is gone once this function
    // returns.
    for (const TransferConfig& config : transfers)
        WindowRegistry::registerWindow(config.window, [config] { return new TransferWindow(config); });
    WindowRegistry::registerWindow(QStringLiteral("w_office"), [] { return new w_office; });
    WindowRegistry::registerWindow(QStringLiteral("w_csh"), [] { return new w_csh; });
}

} // namespace records
