#pragma once

namespace records {

// Makes the records windows known to the window registry.
void registerWindows();

} // namespace records
