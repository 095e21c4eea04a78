#include "MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(velmora::kApplicationTitle);
    velmora::TfrmMain frmMain; // its title is the application title too
    frmMain.show();
    return app.exec();
}
