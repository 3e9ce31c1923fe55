#pragma once
// The tab values of the leave forms, by control name, as the forms' control
// tables give them: the rows all ten share, and the rows beneath them that
// several windows share. A window's table lists its controls in the order they
// stand on the form, top to bottom and left to right, so that controls sharing
// a value are visited in that order. Display-only fields keep their values and
// are tab stops; the radios are none.
#include "platform/windows.h"

namespace leave {

// The search with its pick list, name and department; sex, marital status,
// age, ID-card number, position; the year, years of service, personal and
// sick leave taken; the date of joining.
const pf::TabValues& sharedTabs();
// The type list and the annual leave taken beside it.
pf::TabValues typeRowTabs();
// "从" em_1 "到" em_2 "共" sle_14, then the reason sle_15 on the same row.
pf::TabValues dateRowTabs();
// "从" em_1 "到" em_2 "路程" em_3 "共" sle_14 and the history button, then the
// reason sle_15 on the row below.
pf::TabValues travelRowsTabs(const char* historyButton);
// "清除" cb_2, "确定" cb_1, "退出" cb_3.
pf::TabValues buttonTabs();

} // namespace leave
