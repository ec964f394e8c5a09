// A second floor for the window's start-up: the smallest Qt Widgets program that maps a window
// showing text, Cyrillic included, and so pays for loading the font system as the window does.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QString::fromUtf8("Расписание Мехико-Аккапулько"));
    window.resize(687, 444);
    window.show();
    return app.exec();
}
