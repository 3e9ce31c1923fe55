#pragma once

namespace staff {
// Registers w_input and w_change with the window registry.
void registerEmployeeWindows();
}
