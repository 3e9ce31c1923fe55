#pragma once
// The code tables the grids and forms show stored codes through.
#include "platform/datastore.h"

namespace data {

// Eligibility flags, approval right, rule eligibility: "1" 有, "0" 无
// (有\t1/无\t0/).
inline const QList<pf::CodeItem> kHasOrNot = {{QStringLiteral("有"), QStringLiteral("1")},
                                              {QStringLiteral("无"), QStringLiteral("0")}};

// Approval status of a leave record (xjxxb.char1): 同意\t1/不同意\t2/减假\t3/未处理\t0/.
inline const QList<pf::CodeItem> kApprovalStatus = {{QStringLiteral("同意"), QStringLiteral("1")},
                                                    {QStringLiteral("不同意"), QStringLiteral("2")},
                                                    {QStringLiteral("减假"), QStringLiteral("3")},
                                                    {QStringLiteral("未处理"), QStringLiteral("0")}};

} // namespace data
