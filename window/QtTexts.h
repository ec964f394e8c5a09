#pragma once

class QObject;

// Qt's own texts (standard buttons, file and print dialogs, edit menus) in Russian, whatever the
// system's language, since every other text of the window is Russian; numbers keep the
// system's decimal separator. Returns whether Qt's Russian translation was found (package
// qt6-translations-l10n); without it Qt's texts stay English. Call once, after the
// application is made; the translation lives as long as `owner`.
bool installRussianQtTexts(QObject* owner);
