#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QMainWindow window;
    window.setWindowTitle("Velmora");
    window.show();
    return app.exec();
}
