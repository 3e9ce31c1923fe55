#pragma once

namespace staff {
// Makes the staff register's windows known to the window registry.
void registerWindows();
}
