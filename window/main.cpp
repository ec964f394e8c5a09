#include "Mexico.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt's own texts (the OK button, the edit menus) in the system's language where Qt has them.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    try {
        TForm1 Form1;
        Form1.show();
        return app.exec();
    } catch (const std::exception& error) {
        showErrorReport(nullptr, error.what());
    }
    return 1;
}
