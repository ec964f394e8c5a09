#pragma once

// The system clipboard's Unicode text, read and written as UTF-8.

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// The clipboard's text (CF_UNICODETEXT), up to its first NUL as Windows defines it; empty when
// it holds none or another program keeps it open.
std::string clipboardText(HWND owner);
// Puts `text` on the clipboard for `owner`; false when the clipboard could not be had.
bool setClipboardText(HWND owner, std::string_view text);

} // namespace win32
