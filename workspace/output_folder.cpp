#include "workspace/output_folder.h"

#include <string>
#include <string_view>

#include "archive/unzip_archive.h"
#include "encoding/wide_name_to_bytes.h"
#include "platform/bounded_string.h"
#include "platform/settings.h"

namespace workspace {

void SetOutputFolder(archive::CUnzipArchive& archive, const char16_t* folder) {
    const std::u16string_view wide = folder != nullptr ? std::u16string_view(folder) : u"";
    platform::NameBytes bytes{};
    encoding::WideNameToBytes(bytes.data(), folder, static_cast<std::int32_t>(bytes.size()));
    const std::string withSeparator = std::string(platform::BoundedView(bytes)) + '\\';
    const bool exact = encoding::NameBytesToWide(withSeparator, platform::AnsiCodePage()) ==
                       std::u16string(wide) + u'\\';
    archive.SetOutputDir(exact ? bytes.data() : "");
}

}  // namespace workspace
