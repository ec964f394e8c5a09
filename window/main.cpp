#include "Mexico.h"
#include "QtTexts.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <string>

namespace {

const char* const Help =
    "Usage: mexico [FILE]\n"
    "Opens the window of the Mexico City - Acapulco crew pairing program: type the two\n"
    "timetables, press Start, and it shows the waiting-time matrix, the pairs and the total.\n"
    "FILE, a timetable file the window saved, is opened at start-up. The window's size and\n"
    "place and whether its planner is open are kept for the next start in\n"
    "$XDG_CONFIG_HOME/mexico/window.ini (~/.config/mexico/window.ini).\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The command line mexico-cli runs the same computation without a window.\n";

// The application's style, but for the icon of the menu bar's overflow button, which Qt reads
// from an image file when the menu bar is made. The button shows only when the menus do not fit
// the menu bar; the window's three short menus always fit its smallest width.
class MenuBarWithoutOverflowIcon : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return {};
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window system is needed, so that they work anywhere.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--version") {
            std::printf("mexico %s\n", MEXICO_VERSION);
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(Help, stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    // No image is read by probing its format, which loads every image-format plugin installed
    // (see the README's start-up figures): the window's icon is read as PNG, and the menu bar's
    // overflow button gets no icon.
    QApplication::setStyle(new MenuBarWithoutOverflowIcon);
    QImageReader icon(QStringLiteral(":/icons/ru.shuttle.Mexico.png"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.shuttle.Mexico")); // the menu entry's icon and name
    // Nothing is written but where the user saves and the window's own layout: what Qt's own
    // dialogs remember (the last folder, the dialog's size) goes to a folder that is gone when
    // the program ends. The window's size and place and whether the planner is open are kept
    // in the user's configuration folder for the next start.
    QSettings layout(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/mexico/window.ini"),
                     QSettings::IniFormat);
    const QTemporaryDir forgotten;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, forgotten.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, forgotten.path());

    installRussianQtTexts(&app);
    try {
        TForm1 Form1;
        Form1.restoreLayout(layout);
        Form1.show();
        // `mexico FILE` opens the timetable file once the window is up.
        if (argc > 1) {
            const QString path = QString::fromLocal8Bit(argv[1]);
            QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.files().openFile(path); });
        }
        const int code = app.exec();
        Form1.saveLayout(layout);
        return code;
    } catch (const std::exception& error) {
        showErrorReport(nullptr, error.what());
    }
    return 1;
}
