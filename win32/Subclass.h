#pragma once

// A window's messages seen by the program before the window's own procedure, as Windows'
// SetWindowSubclass does: procedures chained in the order added, the last added first, each
// passing a message on with passOn() where it would call DefSubclassProc. The chain is kept in
// the program's memory, not in the window's properties: Wine reads those from its server for
// every message, which made each message to a list view with two such procedures cost 70-170 µs
// there, dozens of times in each repaint of the planner's table. All on the window's thread.

#include <windows.h>
#include <commctrl.h>

namespace win32 {

// Puts `proc` with `id` and `data` in front of `window`'s procedure. O(1) amortised.
// Precondition: `window` is a window of this thread.
void subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
// Takes `proc` with `id` out of `window`'s chain, also from within a message; the chain is
// forgotten with the window (WM_NCDESTROY) anyway. O(procedures in the chain).
void unsubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id);
// Gives the message to the next procedure of the chain, or to the window's own: what the
// procedure running now calls to pass it on. Precondition: called from a procedure of
// `window`'s chain while it runs (asserted).
LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32
