#pragma once

// The desk's charts (windowlogic/ChartPicture) painted with GDI, and texts measured in the font
// a device context has selected.

#include "windowlogic/ChartPicture.h"

#include <windows.h>

namespace win32 {

// Measures texts in the font selected into `dc`, which must outlive the measure's use.
windowlogic::TextMeasure measureIn(HDC dc);

// Paints `picture`'s shapes in order into `dc` with its selected font; GDI draws them unsmoothed.
// The device context's pen, brush, colours and modes are left as they were.
void paintPicture(HDC dc, const windowlogic::ChartPicture& picture);

} // namespace win32
