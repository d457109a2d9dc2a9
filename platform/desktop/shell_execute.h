#pragma once

// The desktop's shell execution in its byte-string form, for starting programs.
//
// There are no file associations here: the default action (no verb, or "open") of a file is
// to run it, which works for executable files only. A file that does not exist, is not a
// regular file or may not be run starts nothing. The parameters are split into argv words by
// the desktop's rules (command_line_words.h). Without a directory the program inherits the
// caller's working directory. The show command has no meaning without windows and is ignored.
// The program is started detached: the call returns as soon as it runs.

#include <cstdint>

#include "platform/desktop/desktop_registry.h"
#include "platform/desktop/desktop_types.h"

namespace platform::desktop {

// The record's fields in the desktop's order. Its size field names the record's version: the
// launcher fills it with the size the 32-bit desktop gives it, kShellExecuteInfoSize.
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // out: above 32 when started, else an SE_ERR_ code
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};

inline constexpr DWORD kShellExecuteInfoSize = 60;

inline constexpr std::uintptr_t SE_ERR_FNF = 2;
inline constexpr std::uintptr_t SE_ERR_PNF = 3;
inline constexpr std::uintptr_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::uintptr_t SE_ERR_NOASSOC = 31;
inline constexpr std::uintptr_t kStartedInstance = 42;

// TRUE when the program was started. FALSE for a null record or one of another size, and for
// every start that fails; hInstApp then says why.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);

}  // namespace platform::desktop
