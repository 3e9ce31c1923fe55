#pragma once
// The frame: sheets in mdi_1, the main menu and its toolbar; its open event
// records the program folder and the organisation name.
#include "platform/windows.h"

#include <QMainWindow>

class QMdiArea;

namespace app {

// The current folder as the operating system reports it, whatever its length.
QString currentFolder();

class w_vadu_main : public QMainWindow, public pf::Openable {
    Q_OBJECT
public:
    explicit w_vadu_main(QWidget* parent = nullptr);
    ~w_vadu_main() override;
    void onOpen() override;

private:
    QMdiArea* mdi_1;
};

} // namespace app
