#pragma once
// The main menu m_vadu_main as a table: six menu-bar entries, their items in
// order, each with caption, shortcut, toolbar picture and text, and what
// choosing it does. The frame builds its menu bar and toolbar from it.
#include <QList>
#include <QString>

class QMainWindow;

namespace app {

enum class MenuAction { Separator, Sheet, Modal, Help, Initialisation, Exit };

struct MenuItemDef {
    QString name;
    QString caption;     // "\t" separates the shortcut text
    QString shortcut;    // portable key text, empty for none
    QString picture;     // toolbaritemname, a stock picture name; empty: no toolbar button
    QString toolbarText; // toolbaritemtext, the button's tool tip
    int toolbarSpace = 0; // toolbaritemspace
    MenuAction action = MenuAction::Separator;
    QString window;      // for Sheet, Modal and Initialisation
};

struct MenuEntryDef {
    QString name;
    QString caption;
    QList<MenuItemDef> items;
};

const QList<MenuEntryDef>& m_vadu_main();

// Menu bar and toolbar of the frame, built from the table.
void buildMainMenu(QMainWindow* frame);

// The initialisation flag check: true when "csh" of the program folder's
// vadu.ini is exactly "0".
bool initialisationAllowed();

} // namespace app
