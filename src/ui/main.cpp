#include "MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    velmora::TfrmMain frmMain; // its title, "Velmora", is the application title too
    frmMain.show();
    return app.exec();
}
