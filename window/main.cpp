#include "Mexico.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Nothing is written anywhere but where the user saves: what Qt's own dialogs remember
    // (the last folder, the dialog's size) goes to a folder that is gone when the program ends.
    const QTemporaryDir forgotten;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, forgotten.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, forgotten.path());

    // Qt's own texts (the OK button, the edit menus) in the system's language where Qt has them.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    try {
        TForm1 Form1;
        Form1.show();
        // `mexico FILE` opens the timetable file once the window is up.
        if (argc > 1) {
            const QString path = QString::fromLocal8Bit(argv[1]);
            QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.openFile(path); });
        }
        return app.exec();
    } catch (const std::exception& error) {
        showErrorReport(nullptr, error.what());
    }
    return 1;
}
