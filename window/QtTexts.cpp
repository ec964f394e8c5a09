/*
 * Loads Qt's base Russian translation from Qt's own translations directory and installs it
 * application-wide, deleting the translator if loading fails.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installRussianQtTexts(QObject* owner)
{
    auto* texts = new QTranslator(owner);
    if (!texts->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}
