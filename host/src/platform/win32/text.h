// Text at the Win32 boundary: the core speaks UTF-8, the system UTF-16.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "outcome.h"

namespace hoopsweep::win32 {

std::wstring wide(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);

// The system's own message for an error code, in the user's language, without the
// trailing line break.
std::string systemErrorText(DWORD code);
std::string hresultText(HRESULT hr);

// The same words as an Error, about `item` when one is named.
Error systemError(DWORD code, std::string item = {});
// A file operation's result as one of the failures the user is told in words of ours, when it is
// one the system has no message for.
std::optional<ErrorCode> fileOperationErrorCode(HRESULT hr);
Error hresultError(HRESULT hr);

}  // namespace hoopsweep::win32
