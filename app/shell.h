#pragma once
// The application object's events: start-up connects and opens the login,
// shut-down disconnects.
namespace app {

// Makes the shell's windows known to the window registry.
void registerWindows();

// The platform's own texts (the buttons of message boxes, the file dialogs)
// in Chinese, as the rest of the program is. False when the translation is
// not installed; the texts then stay English.
bool useChineseStockTexts();

// Connects sqlca through the connection service; opens ww_login on success.
// Returns true when a window opened.
bool startUp();

// Disconnects sqlca through a new connection service; does nothing when
// there is no connection (start-up failed).
void shutDown();

} // namespace app
