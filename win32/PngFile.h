#pragma once

// A picture painted with GDI written as a PNG file through the Windows Imaging Component.

#include <windows.h>

#include <functional>
#include <string>

namespace win32 {

// Paints a `width` × `height` picture with `paint` (into a device context that has `font`
// selected, on a white ground) and writes it to `path` as PNG, whole or not at all, so a full
// disk loses nothing. Returns false and says why, in Russian, in `error` when it cannot. The
// Imaging Component and COM are loaded on the first call. Preconditions: width, height > 0.
bool savePng(const std::wstring& path, int width, int height, HFONT font, const std::function<void(HDC)>& paint,
             std::string& error);

} // namespace win32
