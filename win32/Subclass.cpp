#include "Subclass.h"

#include <cassert>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace win32 {
namespace {

struct Link {
    SUBCLASSPROC proc = nullptr;
    UINT_PTR id = 0;
    DWORD_PTR data = 0;
    bool removed = false; // taken out while a message ran: erased when none runs
};

struct Chain {
    WNDPROC original = nullptr;
    std::vector<Link> links; // the first added first: a message goes from the back to the front
    int running = 0;         // messages of the window in the chain now (nested by SendMessage)
    bool destroyed = false;
};

// Windows belong to the thread that made them, and so do their chains.
thread_local std::unordered_map<HWND, Chain> chains;
// The link whose procedure runs now on this thread: passOn goes on below it.
struct Running {
    HWND window = nullptr;
    std::size_t link = 0;
};
thread_local Running running;

void eraseRemoved(Chain& chain)
{
    if (chain.running == 0)
        std::erase_if(chain.links, [](const Link& link) { return link.removed; });
}

// Calls the last link before `end` still in the chain, or the window's own procedure.
LRESULT callBefore(HWND window, Chain& chain, std::size_t end, UINT message, WPARAM wParam, LPARAM lParam)
{
    while (end > 0 && chain.links[end - 1].removed)
        --end;
    if (end == 0)
        return CallWindowProcW(chain.original, window, message, wParam, lParam);
    const Link link = chain.links[end - 1]; // a copy: the procedure may add to the chain
    const Running outer = running;
    running = {window, end - 1};
    ++chain.running;
    const LRESULT result = link.proc(window, message, wParam, lParam, link.id, link.data);
    --chain.running;
    running = outer;
    return result;
}

LRESULT CALLBACK chainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = chains.find(window);
    if (found == chains.end())
        return DefWindowProcW(window, message, wParam, lParam);
    Chain& chain = found->second; // the map's nodes stay where they are as it grows
    if (message == WM_NCDESTROY)
        chain.destroyed = true;
    const LRESULT result = callBefore(window, chain, chain.links.size(), message, wParam, lParam);
    if (chain.running == 0) {
        if (chain.destroyed)
            chains.erase(window); // its handle may come back for another window
        else
            eraseRemoved(chain);
    }
    return result;
}

} // namespace

void subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data)
{
    assert(GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId());
    auto [found, made] = chains.try_emplace(window);
    if (made)
        found->second.original =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&chainProc)));
    found->second.links.push_back({proc, id, data});
}

void unsubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id)
{
    const auto found = chains.find(window);
    if (found == chains.end())
        return;
    for (Link& link : found->second.links)
        if (link.proc == proc && link.id == id)
            link.removed = true;
    eraseRemoved(found->second);
}

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    assert(running.window == window);
    const auto found = chains.find(window);
    if (found == chains.end())
        return DefWindowProcW(window, message, wParam, lParam);
    return callBefore(window, found->second, running.link, message, wParam, lParam);
}

} // namespace win32
