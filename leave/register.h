#pragma once

namespace leave {
// Makes the leave windows known to the window registry.
void registerWindows();
}
