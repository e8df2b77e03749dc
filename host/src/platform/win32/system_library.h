// Functions of system libraries that are not among the system's known DLLs: bound when first
// called, from the system folder only, so that a file of the same name beside the program (a
// Downloads folder) is never loaded in their place.
#pragma once

#include <windows.h>

namespace hoopsweep::win32 {

// nullptr when the library or the function is missing. The library stays loaded.
template <class Fn>
Fn systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace hoopsweep::win32
