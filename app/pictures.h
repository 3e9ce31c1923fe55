#pragma once
// The pictures that come with the program, drawn here rather than shipped:
// the login window's three, the about box's banner and the toolbar's twenty.
#include <QImage>
#include <QString>

namespace app {

QImage loginSetupPicture();  // Setup.JPG
QImage loginUserPicture();   // login.BMP
QImage loginKeyPicture();    // key.BMP
QImage aboutBanner();        // zhu1.jpg

// A distinct toolbar picture for each stock picture name of the menu.
QImage toolbarPicture(const QString& stockName, int size = 32);

// Writes the four picture files into `folder`; false when one cannot be written.
bool writePictureFiles(const QString& folder);

} // namespace app
