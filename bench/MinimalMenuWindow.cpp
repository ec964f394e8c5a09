// A third floor for the window's start-up: the smallest main window with a menu bar and one line
// of Cyrillic text. A menu bar is laid out before its window maps, and laying it out measures
// text, so this window loads the font system before it maps, as every window with a menu does;
// the window with a line of text alone maps first and loads it after.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QLabel(QString::fromUtf8("Расписание Мехико-Аккапулько")));
    window.resize(687, 444);
    window.show();
    return app.exec();
}
