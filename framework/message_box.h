#pragma once

// The framework's message boxes, by literal text or by string resource, shown through the modal
// host with the program's title as caption; and the route that makes the platform's message
// boxes (those of the archive layer) modal boxes of the same host.

#include <cstdint>
#include <string_view>

#include "platform/message_box.h"

namespace framework {

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_TYPEMASK = 0xF;

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows `text` with the program's title (string AFX_IDS_APP_TITLE, else the program's file
// name) as caption. Returns the button pressed.
int AfxMessageBox(std::u16string_view text, unsigned type = MB_OK, unsigned helpId = 0);
// Shows string resource `stringId`; a missing string shows an empty text.
int AfxMessageBox(std::uint32_t stringId, unsigned type = MB_OK, unsigned helpId = 0);

// The platform's icon of a box whose type (buttons and icon as MB_ flags) is `type`: the
// reverse of the flags a routed platform box is shown with.
platform::MessageIcon MessageIconOf(unsigned type);

// The caption of the framework's message boxes.
std::u16string MessageBoxCaption();

// While it lives, platform::ShowMessageBox goes through the modal host (caption and text as
// given, the icon as MB_ flags, an OK button). The previous platform handler comes back after.
class PlatformMessageBoxRoute {
  public:
    PlatformMessageBoxRoute();
    ~PlatformMessageBoxRoute();
    PlatformMessageBoxRoute(const PlatformMessageBoxRoute&) = delete;
    PlatformMessageBoxRoute& operator=(const PlatformMessageBoxRoute&) = delete;

  private:
    platform::MessageBoxHandler m_previous;
};

}  // namespace framework
