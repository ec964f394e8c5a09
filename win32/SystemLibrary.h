#pragma once

// Functions of the system DLLs that only some commands need (the file dialogs' comdlg32, the
// dropped files' shell32), looked up on first use: linking them would load them, and what they
// pull in, at every start-up.

#include <windows.h>

namespace win32 {

// `name` from the system DLL `library`, or nullptr when it cannot be had. Only the system
// folder is searched, so no DLL beside the program or in the current folder can stand in.
template <class Function>
Function* systemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace win32
