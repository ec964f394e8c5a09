/*
 * Copies Unicode text between the system clipboard and UTF-8 strings; a write fills its memory
 * block before opening the clipboard, so a failed allocation leaves the old contents alone.
 */
#include "Win32Clipboard.h"

#include "Win32Cells.h"

#include <cstring>

namespace win32 {

std::string clipboardText(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The block may be larger than the text; the text ends at its first NUL.
        const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
        if (chars) {
            // Counting stops at the block's size even without a NUL: a 16-byte block gives at most
            // 8 characters.
            const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < room && chars[length] != L'\0')
                ++length;
            text = narrow(std::wstring_view(chars, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool setClipboardText(HWND owner, std::string_view text)
{
    const std::wstring chars = wide(text);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (chars.size() + 1) * sizeof(wchar_t));
    if (!data)
        return false;
    void* block = GlobalLock(data);
    std::memcpy(block, chars.c_str(), (chars.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    if (!OpenClipboard(owner)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; on failure it is still
    // ours and is freed below.
    const bool set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    if (!set)
        GlobalFree(data);
    return set;
}

} // namespace win32
