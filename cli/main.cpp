#include "MexicoCli.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The window reads and writes hours with the user's decimal separator; so does this.
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    return runMexicoCli(app.arguments(), separator, out, err);
}
