#pragma once

// What a screen reader reads of the window's controls beyond what the system's standard objects
// give it. A control named here answers WM_GETOBJECT for its client object with an object of
// its own: the system's standard object for the control (so its state, value, children and
// actions stay the system's), but with the name, description and role given. oleacc.dll and
// oleaut32.dll are loaded on the first such request, never at start-up.

#include <windows.h>

#include <functional>
#include <string>

namespace win32 {

// The GUID of IAccessible, given here: MinGW's liboleacc.a resolves IID_IAccessible to code
// rather than to the GUID.
inline constexpr GUID AccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// How a control is read.
struct AccessibleText {
    std::wstring name;        // its name; with nameIsOwnText, the name while it has no text
    std::wstring description; // none when empty
    bool nameIsOwnText = false; // named by its own text (a status bar, whose text is its news)
    bool blankIsEmpty = false;  // a value of one space (a blank cell) reads as empty
    // Its role (ROLE_SYSTEM_...), for one whose standard object may lack it (Wine 8 gives the
    // status bar and buttons the role of a bare client area); 0: the system's.
    long role = 0;
};

// How child `child` (a list view's item index + 1) is read as the control tells it now: an empty
// name or description leaves the system's.
struct ChildText {
    std::wstring name;
    std::wstring description;
};
// Asked on the control's own thread, whichever thread a reader's call comes on.
using ChildTexts = std::function<ChildText(long child)>;

// Gives `control` the name and description of `text`, and its children theirs by `children`
// (none: the system's), for as long as it lives. Precondition: `control` is a window of this
// thread, not named before.
void nameControl(HWND control, AccessibleText text, ChildTexts children = {});

// Gives `control`, named before by nameControl, the name and description of `text` from now on,
// and tells screen readers both changed.
void renameControl(HWND control, AccessibleText text);

// Tells screen readers that `control`'s name (or that of its child `child`) has changed: its
// text, for one named by its text.
void nameChanged(HWND control, long child = CHILDID_SELF);

} // namespace win32
