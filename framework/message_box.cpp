/*
 * Sends message boxes to the current modal host. Both AfxMessageBox overloads end in the text one,
 * which translates the text and takes its caption from MessageBoxCaption. PlatformMessageBoxRoute
 * sends the platform layer's boxes the same way, with IconFlags turning icons into MB_ bits.
 */
#include "framework/message_box.h"

#include "framework/command_ids.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/translation.h"
#include "platform/program_path.h"

namespace framework {
namespace {

unsigned IconFlags(platform::MessageIcon icon) {
    switch (icon) {
        case platform::MessageIcon::Error:
            return MB_ICONERROR;
        case platform::MessageIcon::Exclamation:
            return MB_ICONEXCLAMATION;
        case platform::MessageIcon::Information:
            return MB_ICONINFORMATION;
        case platform::MessageIcon::Question:
            return MB_ICONQUESTION;
        case platform::MessageIcon::None:
            break;
    }
    return 0;
}

}  // namespace

platform::MessageIcon MessageIconOf(unsigned type) {
    // The masked value is compared whole, since the icon codes share bits: 0x30 is 0x10 and 0x20
    // together. Type 0x34 gives 0x30, so Exclamation; the button bits drop out.
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return platform::MessageIcon::Error;
        case MB_ICONQUESTION:
            return platform::MessageIcon::Question;
        case MB_ICONEXCLAMATION:
            return platform::MessageIcon::Exclamation;
        case MB_ICONINFORMATION:
            return platform::MessageIcon::Information;
        default:
            return platform::MessageIcon::None;
    }
}

std::u16string MessageBoxCaption() {
    if (auto title = LoadString(AFX_IDS_APP_TITLE); title && !title->empty()) {
        return *title;
    }
    // Without a title string the program's file name stands in, as the desktop framework does.
    std::u16string path = platform::ProgramPath();
    const std::size_t slash = path.find_last_of(u'\\');
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes, and a leading dot is kept: "C:\Apps\tool.v2.exe" gives
    // "tool.v2", while ".tool" stays whole.
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

int AfxMessageBox(std::u16string_view text, unsigned type, unsigned /*helpId*/) {
    return CurrentModalHost().MessageBox(Tr(text), MessageBoxCaption(), type);
}

int AfxMessageBox(std::uint32_t stringId, unsigned type, unsigned helpId) {
    const std::u16string text = LoadString(stringId).value_or(std::u16string());
    return AfxMessageBox(text, type, helpId);
}

// The handler captures nothing and asks for the host on each call, so a host installed after
// construction is used too.
PlatformMessageBoxRoute::PlatformMessageBoxRoute()
    : m_previous(platform::SetMessageBoxHandler(
          [](std::u16string_view text, std::u16string_view caption, platform::MessageIcon icon) {
              // The archive layer writes its texts in English; they reach the screen here.
              CurrentModalHost().MessageBox(Tr(text), Tr(caption), MB_OK | IconFlags(icon));
          })) {}

PlatformMessageBoxRoute::~PlatformMessageBoxRoute() {
    // Routes that overlap must end in reverse order, because each puts back the handler it found
    // when made.
    platform::SetMessageBoxHandler(std::move(m_previous));
}

}  // namespace framework
