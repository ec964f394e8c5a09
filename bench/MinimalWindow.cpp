// The floor for the window's start-up: the smallest Qt Widgets program that maps a window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(687, 444);
    window.show();
    return app.exec();
}
