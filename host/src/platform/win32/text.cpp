/*
 * Converts text between UTF-8 and UTF-16 and turns Windows error codes into Error values. Both
 * conversions ask for the length first and then fill a string of exactly that size.
 * systemErrorText() fetches the system's message and falls back to a text with the code; the
 * HRESULT functions end there too, after hresultError() has looked for a copy engine result that
 * has an ErrorCode of its own.
 */
#include "platform/win32/text.h"

#include <cstdio>

#include "messages.h"
#include "platform/win32/handles.h"

namespace hoopsweep::win32 {

std::wstring wide(std::string_view utf8) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The length is passed explicitly, so no NUL is counted: "é" is 2 bytes and gives 1 unit.
    // Malformed bytes become U+FFFD.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string systemErrorText(DWORD code) {
    LocalMemory<wchar_t> buffer;
    // With ALLOCATE_BUFFER the function expects the address of a pointer in a parameter typed as
    // text, hence the casts. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments
    // are passed for them.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(static_cast<wchar_t**>(out(buffer))), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer.get(), n) : std::wstring();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    if (text.empty()) {
        return systemErrorCodeText(static_cast<unsigned long>(code));
    }
    return narrow(text);
}

std::string hresultText(HRESULT hr) {
    // Win32 errors wrapped in an HRESULT have their own, better known messages.
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return systemErrorText(HRESULT_CODE(hr));
    return systemErrorText(static_cast<DWORD>(hr));
}

Error systemError(DWORD code, std::string item) {
    return Error{ErrorCode::System, systemErrorText(code), std::move(item)};
}

std::optional<ErrorCode> fileOperationErrorCode(HRESULT hr) {
    // HRESULT is signed and these failures are negative; the cast makes them match the unsigned
    // constants.
    switch (static_cast<unsigned long>(hr)) {
        case 0x80270027UL:  // COPYENGINE_E_SHARING_VIOLATION_SRC
        case 0x80270028UL:  // ..._DEST
            return ErrorCode::ItemInUse;
        case 0x80270002UL:  // COPYENGINE_E_REQUIRES_ELEVATION
        case 0x80270021UL:  // COPYENGINE_E_ACCESS_DENIED_SRC
        case 0x80270022UL:  // ..._DEST
        case 0x8027003FUL:  // COPYENGINE_E_ACCESSDENIED_READONLY
            return ErrorCode::AccessDenied;
        case 0x8027001DUL:  // COPYENGINE_E_PATH_TOO_DEEP_SRC
        case 0x8027001EUL:  // ..._DEST
        case 0x80270038UL:  // COPYENGINE_E_RECYCLE_PATH_TOO_LONG
        case 0x8027003BUL:  // COPYENGINE_E_NEWFILE_NAME_TOO_LONG
        case 0x8027003CUL:  // COPYENGINE_E_NEWFOLDER_NAME_TOO_LONG
            return ErrorCode::PathTooLong;
        case 0x80270037UL:  // COPYENGINE_E_RECYCLE_SIZE_TOO_BIG
        case 0x80270036UL:  // COPYENGINE_E_RECYCLE_FORCE_NUKE: it would be deleted for good
            return ErrorCode::BinFull;
        case 0x8027003AUL:  // COPYENGINE_E_RECYCLE_BIN_NOT_FOUND
            return ErrorCode::NoUsableBin;
        case 0x80270023UL:  // COPYENGINE_E_PATH_NOT_FOUND_SRC
        case 0x80270024UL:  // ..._DEST
            return ErrorCode::ItemNotFound;
        default: return std::nullopt;
    }
}

Error hresultError(HRESULT hr) {
    // The copy engine's results have no message of their own: "Erreur système 0x8027…" otherwise.
    if (const auto code = fileOperationErrorCode(hr)) return Error{*code};
    return Error{ErrorCode::System, hresultText(hr)};
}

}  // namespace hoopsweep::win32
