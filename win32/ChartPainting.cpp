/*
 * Turns the shapes of a chart picture into GDI calls and measures text for laying such pictures
 * out. paintPicture visits the shapes in their order, so a later one covers an earlier one;
 * outlines, lines and paths go through stroke, translucent fills through blend, and text straight
 * to DrawTextW. Both public functions use the font the caller has selected, so select it before
 * measuring and keep the same one for painting, or texts will not fit the places worked out for
 * them.
 */
#include "ChartPainting.h"

#include "Win32Cells.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace win32 {
namespace {

// Drops the alpha, so lines, outlines and texts come out opaque whatever their role's alpha; a
// filled box is the one shape that honours it.
COLORREF gdiColour(windowlogic::ChartRole role)
{
    const windowlogic::Rgba rgba = windowlogic::colourOf(role);
    return RGB(rgba.red, rgba.green, rgba.blue);
}

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int pixel(double at)
{
    return static_cast<int>(std::lround(at));
}

// Rounds the four edges, not the width, so boxes that share an edge still meet without a gap: left
// 10.4 and right 15.7 become 10 and 16.
RECT rectOf(const windowlogic::Rect& rect)
{
    return {pixel(rect.left), pixel(rect.top), pixel(rect.right()), pixel(rect.bottom())};
}

// A box in a colour that lets what is under it show through (alpha below 255).
void blend(HDC dc, const RECT& box, windowlogic::Rgba rgba)
{
    // One 32-bit pixel is enough: GdiAlphaBlend stretches it over the whole box.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dot = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Without the bitmap the box is simply left out and the rest of the picture is still painted.
    if (!dot)
        return;
    *static_cast<DWORD*>(bits) = RGB(rgba.blue, rgba.green, rgba.red); // BGR in memory
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(source, dot);
    // The pixel's own alpha byte is not used (last field 0); the constant rgba.alpha applies to
    // the whole box.
    const BLENDFUNCTION how{AC_SRC_OVER, 0, rgba.alpha, 0};
    GdiAlphaBlend(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0, 1, 1, how);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(source, was);
    DeleteDC(source);
    DeleteObject(dot);
}

// Joins the points in order with one pen. A width that rounds to 0, such as 0.4, is raised to 1.
// Fewer than two points draw nothing, as Polyline needs two.
void stroke(HDC dc, windowlogic::ChartRole role, double width, bool dashed, const std::vector<POINT>& points)
{
    HPEN pen = CreatePen(dashed ? PS_DASH : PS_SOLID, std::max(1, pixel(width)), gdiColour(role));
    HGDIOBJ was = SelectObject(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, was);
    DeleteObject(pen);
}

} // namespace

// Height and ascent are read once here, but widths are measured at each call through the captured
// `dc`. Selecting another font between the two would mix the sizes of two fonts.
windowlogic::TextMeasure measureIn(HDC dc)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return {[dc](std::string_view text) {
                const std::wstring chars = wide(text);
                SIZE size{};
                GetTextExtentPoint32W(dc, chars.c_str(), static_cast<int>(chars.size()), &size);
                return static_cast<double>(size.cx);
            },
            static_cast<double>(metrics.tmHeight), static_cast<double>(metrics.tmAscent)};
}

void paintPicture(HDC dc, const windowlogic::ChartPicture& picture)
{
    // RestoreDC at the end undoes the mode, brush and text colour set below, so the branches need
    // not put them back themselves.
    const int saved = SaveDC(dc);
    // Keeps texts and the gaps of dashed lines from painting a background over the shapes beneath.
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (const windowlogic::ChartShape& each : picture.shapes)
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, windowlogic::ChartLine>) {
                    stroke(dc, shape.role, shape.width, shape.dashed,
                           {{pixel(shape.from.x), pixel(shape.from.y)}, {pixel(shape.to.x), pixel(shape.to.y)}});
                } else if constexpr (std::is_same_v<Shape, windowlogic::ChartBox>) {
                    const RECT box = rectOf(shape.box);
                    const windowlogic::Rgba rgba = windowlogic::colourOf(shape.role);
                    if (shape.filled && rgba.alpha < 255) {
                        blend(dc, box, rgba);
                    } else if (shape.filled) {
                        HBRUSH brush = CreateSolidBrush(gdiColour(shape.role));
                        FillRect(dc, &box, brush);
                        DeleteObject(brush);
                    } else {
                        // Five points, the first repeated, close the outline. It includes the
                        // right and bottom edges, which FillRect leaves out: from 10 to 20 a fill
                        // covers pixels 10 to 19, an outline 10 to 20.
                        stroke(dc, shape.role, 1, false,
                               {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}, {box.left, box.top}});
                    }
                } else if constexpr (std::is_same_v<Shape, windowlogic::ChartPath>) {
                    // Runs are stroked separately, so a gap between two of them stays open.
                    for (const std::vector<windowlogic::Point>& run : shape.runs) {
                        std::vector<POINT> points;
                        for (const windowlogic::Point& point : run)
                            points.push_back({pixel(point.x), pixel(point.y)});
                        stroke(dc, shape.role, shape.width, false, points);
                    }
                } else {
                    // Whatever is not a line, box or path is taken for text; a new kind of shape
                    // needs its own branch above.
                    RECT box = rectOf(shape.box);
                    const std::wstring text = wide(shape.text);
                    const UINT across = shape.across == windowlogic::Across::Left    ? DT_LEFT
                                        : shape.across == windowlogic::Across::Right ? DT_RIGHT
                                                                                     : DT_CENTER;
                    const UINT down = shape.down == windowlogic::Down::Top ? DT_TOP : DT_VCENTER;
                    SetTextColor(dc, gdiColour(shape.role));
                    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an
                    // "&" as it is instead of underlining the next letter.
                    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                              across | down | DT_SINGLELINE | DT_NOPREFIX | (shape.overflows ? DT_NOCLIP : 0));
                }
            },
            each);
    RestoreDC(dc, saved);
}

} // namespace win32
