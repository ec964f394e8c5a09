#pragma once

// Windows only: the decimal separator a Windows user has chosen, with which the window and
// mexico-cli.exe read and write hours (on Linux both take LC_NUMERIC's instead).

#include <string>

namespace timetablefile {

// The decimal separator of the user's Windows settings (LOCALE_SDECIMAL of the user's default
// locale, the user's own override included), in UTF-8; "." when it cannot be read. Read afresh
// at each call, so a change in the settings shows at the next one. O(1).
std::string userDecimalSeparator();

} // namespace timetablefile
