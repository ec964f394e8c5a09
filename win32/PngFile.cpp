/*
 * Paints into an off-screen GDI bitmap, turns its pixels into PNG bytes in memory, then hands the
 * finished bytes to the file writer. The disk is touched last, so a failure in painting or
 * encoding leaves the file at the path as it was. Painting and encoding share one memory layout,
 * 32 bits a pixel with the top row first and no padding between rows, and a change to it must be
 * made on both sides.
 */
#include "PngFile.h"

#include "SystemLibrary.h"

#include "timetablefile/LocalFiles.h"

#include <wincodec.h>

#include <cassert>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace win32 {
namespace {

// Releases a COM interface when it goes.
template <class Interface>
struct Held {
    Interface* object = nullptr;
    ~Held()
    {
        // Null when the call that should have filled it failed or was never reached.
        if (object)
            object->Release();
    }
    Interface* operator->() const { return object; }
};

// The picture's bytes as PNG, or empty when the Imaging Component could not make them.
std::string encoded(const void* pixels, int width, int height)
{
    // Each lookup is made once and its result kept, null included: if one function was missing on
    // the first call, later calls return empty too.
    static const auto initialize = systemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const auto uninitialize = systemFunction<decltype(CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    static const auto create = systemFunction<decltype(CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    static const auto memoryStream = systemFunction<decltype(CreateStreamOnHGlobal)>(L"ole32.dll", "CreateStreamOnHGlobal");
    static const auto memoryOf = systemFunction<decltype(GetHGlobalFromStream)>(L"ole32.dll", "GetHGlobalFromStream");
    if (!initialize || !uninitialize || !create || !memoryStream || !memoryOf)
        return {};
    // A failure here does not end the work, as COM may already run on this thread in another mode.
    // The result is kept because only a successful call, S_FALSE included, may be paired with an
    // uninitialize.
    const HRESULT started = initialize(nullptr, COINIT_APARTMENTTHREADED);
    // Declared outside the block below so that it outlives the COM objects, which must all be
    // released before COM is uninitialized.
    std::string bytes;
    {
        Held<IWICImagingFactory> factory;
        Held<IStream> stream;
        Held<IWICBitmapEncoder> encoder;
        Held<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        // Bytes in a row: a picture 200 pixels wide has 800. Rows of four-byte pixels need no
        // padding, so this matches the bitmap's own rows.
        const UINT stride = static_cast<UINT>(width) * 4;
        // Each step uses what the ones before it made, and the first failure skips the rest,
        // leaving the bytes empty. SetPixelFormat may put another format in its argument, so the
        // format is compared afterwards: the pixels are written as they lie, without conversion.
        if (SUCCEEDED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                             reinterpret_cast<void**>(&factory.object))) &&
            SUCCEEDED(memoryStream(nullptr, TRUE, &stream.object)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.object)) &&
            SUCCEEDED(encoder->Initialize(stream.object, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(&frame.object, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
            SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride, stride * static_cast<UINT>(height),
                                         static_cast<BYTE*>(const_cast<void*>(pixels)))) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit())) {
            HGLOBAL memory = nullptr;
            STATSTG about{};
            // The stream's size is asked for because the memory block may be larger than what was
            // written. The block is freed with the stream (the TRUE above), so the bytes are
            // copied out here.
            if (SUCCEEDED(memoryOf(stream.object, &memory)) && SUCCEEDED(stream->Stat(&about, STATFLAG_NONAME))) {
                const void* start = GlobalLock(memory);
                if (start)
                    bytes.assign(static_cast<const char*>(start), static_cast<std::size_t>(about.cbSize.QuadPart));
                GlobalUnlock(memory);
            }
        }
    }
    if (SUCCEEDED(started))
        uninitialize();
    return bytes;
}

} // namespace

bool savePng(const std::wstring& path, int width, int height, HFONT font, const std::function<void(HDC)>& paint,
             std::string& error)
{
    assert(width > 0 && height > 0);
    BITMAPINFO info{};
    // The negative height gives this row order, which is also the order WritePixels reads.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0}; // top row first
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    std::string bytes;
    if (picture && dc) {
        HGDIOBJ wasPicture = SelectObject(dc, picture);
        HGDIOBJ wasFont = SelectObject(dc, font);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        paint(dc);
        // GDI may still hold drawing calls in a batch; they must reach the bitmap before its
        // memory is touched directly.
        GdiFlush();
        // GDI leaves the fourth byte of each pixel alone; the picture is opaque.
        auto* pixels = static_cast<BYTE*>(bits);
        // For a 2 × 1 picture, 8 bytes long, this sets bytes 3 and 7.
        for (std::size_t i = 3; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; i += 4)
            pixels[i] = 0xFF;
        bytes = encoded(bits, width, height);
        // The old objects go back first, since a bitmap should not be deleted while a device
        // context has it selected. The font stays the caller's.
        SelectObject(dc, wasFont);
        SelectObject(dc, wasPicture);
    }
    if (dc)
        DeleteDC(dc);
    if (picture)
        DeleteObject(picture);
    // Empty bytes stand for every failure so far: no bitmap, no device context, or no encoding.
    if (bytes.empty()) {
        error = "изображение PNG не удалось составить";
        return false;
    }
    if (const auto fault = timetablefile::saveWhole(std::filesystem::path(path), bytes)) {
        error = fault->what;
        return false;
    }
    return true;
}

} // namespace win32
