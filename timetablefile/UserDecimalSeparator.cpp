#include "UserDecimalSeparator.h"

#include <windows.h>

namespace timetablefile {

std::string userDecimalSeparator()
{
    wchar_t separator[8]{}; // Windows allows at most three characters
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0)
        return ".";
    char utf8[32]{}; // three characters take at most 12 bytes
    WideCharToMultiByte(CP_UTF8, 0, separator, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

} // namespace timetablefile
