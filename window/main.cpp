#include "Mexico.h"

#include <QApplication>

#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    try {
        TForm1 Form1;
        Form1.show();
        return app.exec();
    } catch (const std::exception& error) {
        showErrorReport(nullptr, error.what());
    }
    return 1;
}
