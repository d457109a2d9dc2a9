#pragma once

// The plain types and constants of the desktop calls cesetup makes, in the desktop's own
// spelling so that the launcher reads like the desktop program it stands for.

#include <cstdint>

namespace platform::desktop {

using BYTE = unsigned char;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using UINT = unsigned int;
using LONG = long;
using BOOL = int;
using REGSAM = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

// Windows and instances do not exist here; the calls take them and ignore them.
struct OpaqueWindow;
using HWND = OpaqueWindow*;
struct OpaqueInstance;
using HINSTANCE = OpaqueInstance*;
using HANDLE = void*;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;

// The name of one of the codes above, for the trace line of a failure; "unknown error" else.
constexpr const char* ErrorCodeName(LONG code) {
    switch (code) {
        case ERROR_SUCCESS:
            return "ERROR_SUCCESS";
        case ERROR_FILE_NOT_FOUND:
            return "ERROR_FILE_NOT_FOUND";
        case ERROR_ACCESS_DENIED:
            return "ERROR_ACCESS_DENIED";
        case ERROR_INVALID_HANDLE:
            return "ERROR_INVALID_HANDLE";
        case ERROR_INVALID_PARAMETER:
            return "ERROR_INVALID_PARAMETER";
        case ERROR_MORE_DATA:
            return "ERROR_MORE_DATA";
        default:
            return "unknown error";
    }
}

inline constexpr REGSAM KEY_READ = 0x20019;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr int IDOK = 1;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWDEFAULT = 10;

}  // namespace platform::desktop
