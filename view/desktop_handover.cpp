/*
 * Opens files and folders on the desktop by turning a device path into a host file URL, and when
 * the modal host refuses it, fills the failure string with the shown name for an error box.
 */
#include "view/desktop_handover.h"

#include <cstdint>

#include "framework/message_box.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "platform/device_path.h"
#include "platform/file_url.h"

namespace view {

std::string FileUrlOfDevicePath(std::u16string_view devicePath) {
    return platform::FileUrlOfHostPath(platform::HostPathFromDevice(devicePath));
}

bool HandToDesktop(std::u16string_view devicePath, std::uint32_t failureText,
                   std::u16string_view shownName) {
    if (framework::CurrentModalHost().OpenUrl(FileUrlOfDevicePath(devicePath))) {
        return true;
    }
    // If the string cannot be loaded, the bare "%s" still makes the box show the name.
    const std::u16string pattern = framework::LoadString(failureText).value_or(u"%s");
    framework::AfxMessageBox(FormatText(pattern, {}, shownName), framework::MB_ICONERROR);
    return false;
}

// One pass over the pattern that does not rescan what it inserts, so a "%d" inside a file name
// stays as it is. Counts 2 and 5 turn "%d of %d" into "2 of 5"; a "%d" beyond the last count
// becomes nothing.
std::u16string FormatText(std::u16string_view pattern, const std::vector<std::uint64_t>& counts,
                          std::u16string_view text) {
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == u'd') {
                const std::string digits = next < counts.size() ? std::to_string(counts[next]) : "";
                ++next;
                out.append(digits.begin(), digits.end());
                ++i;
                continue;
            }
            if (pattern[i + 1] == u's') {
                out += text;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace view
