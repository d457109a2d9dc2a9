// A hive file of any content, as a user's damaged or hand-edited HKCU.reg (or HKLM.reg) would
// be: the text is parsed directly, written back and parsed again, and then placed in a private
// registry folder where the keys it names are opened and their values queried in both forms
// and with every kind of buffer size. A hive that cannot be parsed must be kept aside whole and
// read as empty.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_dir.h"
#include "platform/registry/hive_document.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/hive_text.h"
#include "platform/registry/key_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"
#include "platform/unique_fd.h"

namespace {

using namespace platform::registry;

// Enough keys and values to reach every form the text can hold, few enough to keep a run fast
// on a text that names thousands.
constexpr std::size_t kKeysChecked = 16;
constexpr std::size_t kValuesChecked = 16;
constexpr std::byte kCanary{0x5A};

// A damaged hive is reported on standard error once per load; that line is expected here, so it
// goes to /dev/null while the damaged hive is read.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        m_saved = platform::UniqueFd(::dup(STDERR_FILENO));
        const platform::UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        if (m_saved.Valid() && null.Valid()) {
            ::dup2(null.Get(), STDERR_FILENO);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (m_saved.Valid()) {
            ::dup2(m_saved.Get(), STDERR_FILENO);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    platform::UniqueFd m_saved;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    FUZZ_CHECK(out.good(), "the hive file can be written");
}

// Parses the text as a hive under `rootName`; a parsed hive must survive being written out and
// read again unchanged, since every later write of the program goes through that text.
std::optional<HiveDocument> ParseAndRoundTrip(std::string_view text, std::string_view rootName) {
    HiveParseResult parsed = ParseHiveText(text, rootName);
    if (!parsed.document) {
        FUZZ_CHECK(parsed.errorLine >= 1 && !parsed.error.empty(),
                   "an unparseable text names its line and fault");
        return std::nullopt;
    }
    const std::string written = WriteHiveText(*parsed.document, rootName);
    const HiveParseResult again = ParseHiveText(written, rootName);
    FUZZ_CHECK(again.document.has_value(), "a written hive parses");
    FUZZ_CHECK(*again.document == *parsed.document, "a written hive reads back the same");
    return std::move(parsed.document);
}

// The bytes a query hands out for `value`: the UTF-8 text and its terminator, or the UTF-16
// text and its terminator, or the stored bytes of any other type.
std::string ExpectedBytes(const HiveValue& value, bool wide) {
    if (value.type != kRegSz) {
        return value.data;
    }
    if (!wide) {
        return value.data + '\0';
    }
    const std::u16string text = platform::Utf8ToUtf16(value.data);
    std::string bytes((text.size() + 1) * sizeof(char16_t), '\0');
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

template <typename Query>
void CheckQueries(const HiveValue& value, bool wide, Query&& query) {
    const std::string expected = ExpectedBytes(value, wide);
    const auto needed = static_cast<std::uint32_t>(expected.size());

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    FUZZ_CHECK(query(&type, nullptr, &size) == kErrorSuccess, "a size query succeeds");
    FUZZ_CHECK(type == value.type, "the query gives the stored type");
    FUZZ_CHECK(size == needed, "the size query gives the size of the data");

    // Exactly the size needed: the data arrives whole.
    auto exact = std::make_unique<std::byte[]>(std::max<std::size_t>(needed, 1));
    size = needed;
    FUZZ_CHECK(query(&type, exact.get(), &size) == kErrorSuccess, "an exact buffer succeeds");
    FUZZ_CHECK(size == needed && std::memcmp(exact.get(), expected.data(), needed) == 0,
               "an exact buffer receives the data");

    // One byte short: the size needed is reported and the buffer left as it was.
    if (needed > 0) {
        const std::uint32_t capacity = needed - 1;
        auto small = std::make_unique<std::byte[]>(std::max<std::uint32_t>(capacity, 1));
        std::fill_n(small.get(), std::max<std::uint32_t>(capacity, 1), kCanary);
        size = capacity;
        FUZZ_CHECK(query(&type, small.get(), &size) == kErrorMoreData,
                   "a buffer too small gives more-data");
        FUZZ_CHECK(size == needed, "a buffer too small learns the size needed");
        FUZZ_CHECK(std::all_of(small.get(), small.get() + capacity,
                               [](std::byte b) { return b == kCanary; }),
                   "a buffer too small is left untouched");
    }
    FUZZ_CHECK(query(&type, exact.get(), nullptr) == kErrorInvalidParameter,
               "data without a size is refused");
}

void CheckValues(const Key& key, const HiveKey& stored) {
    const std::size_t count = std::min(stored.values.size(), kValuesChecked);
    for (std::size_t i = 0; i < count; ++i) {
        const HiveValue& value = stored.values[i];
        CheckQueries(value, false, [&](std::uint32_t* type, void* data, std::uint32_t* size) {
            return key.QueryValueA(value.name, type, data, size);
        });
        // A name that is not valid UTF-8 has no wide spelling that finds it again.
        const std::u16string wideName = platform::Utf8ToUtf16(value.name);
        if (platform::Utf16ToUtf8(wideName) == value.name) {
            CheckQueries(value, true, [&](std::uint32_t* type, void* data, std::uint32_t* size) {
                return key.QueryValueW(wideName, type, data, size);
            });
        }
    }
}

// The key paths worth opening: the root, every key the hive names (as written and in upper
// case, since names match without regard to case), the parent of each, and the one the viewer
// reads.
std::vector<std::u16string> CandidatePaths(const HiveDocument& document) {
    std::vector<std::u16string> paths = {u"", u"Software\\Dunmere\\Unzip\\Recent File List"};
    const std::size_t count = std::min(document.Keys().size(), kKeysChecked);
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string path = platform::Utf8ToUtf16(document.Keys()[i].path);
        paths.push_back(path);
        std::u16string upper = path;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; });
        paths.push_back(upper);
        if (const auto cut = path.rfind(u'\\'); cut != std::u16string::npos) {
            paths.push_back(path.substr(0, cut));
        }
    }
    return paths;
}

void CheckParsedHive(Hive hive, const HiveDocument& document, std::string_view text) {
    for (const std::u16string& path : CandidatePaths(document)) {
        const std::optional<std::string> utf8 = KeyPathFromWide(path);
        const bool exists = utf8.has_value() && document.KeyExists(*utf8);
        const std::optional<Key> key = Key::Open(hive, path);
        FUZZ_CHECK(key.has_value() == exists, "a key opens exactly when the hive holds it");
        if (key) {
            if (const HiveKey* stored = document.FindKey(*utf8)) {
                CheckValues(*key, *stored);
            }
        }
    }
    FUZZ_CHECK(ReadFile(HiveFilePath(hive)) == text,
               "reading a good hive leaves its file as it was");
}

void CheckDamagedHive(Hive hive, const std::filesystem::path& folder, std::string_view text) {
    std::optional<Key> root;
    std::optional<Key> software;
    {
        const QuietStandardError quiet;
        root = Key::Open(hive, u"");
        software = Key::Open(hive, u"Software");
    }
    FUZZ_CHECK(root.has_value(), "the root of a damaged hive opens");
    std::uint32_t size = 0;
    FUZZ_CHECK(root->QueryValueA("File1", nullptr, nullptr, &size) == kErrorFileNotFound,
               "a damaged hive is read as empty");
    FUZZ_CHECK(!software.has_value(), "a damaged hive holds no keys");

    const std::filesystem::path hivePath = HiveFilePath(hive);
    FUZZ_CHECK(!std::filesystem::exists(hivePath), "a damaged hive file is moved aside");
    const std::string prefix = hivePath.filename().string() + ".damaged-";
    std::size_t keptCopies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            ++keptCopies;
            FUZZ_CHECK(ReadFile(entry.path()) == text, "the damaged hive is kept whole");
        }
    }
    FUZZ_CHECK(keptCopies == 1, "the damaged hive is kept once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A hive of the viewer holds four short strings; a megabyte is far past any real one.
    if (size > 1 << 20) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::ScratchDir scratch("registry");
    fuzz::UseSetting("DUNMERE_REGISTRY_DIR", scratch.Path().c_str());

    for (const Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
        const std::optional<HiveDocument> document = ParseAndRoundTrip(text, HiveRootName(hive));
        WriteFile(HiveFilePath(hive), text);
        if (document) {
            CheckParsedHive(hive, *document, text);
        } else {
            CheckDamagedHive(hive, scratch.Path(), text);
        }
    }
    return 0;
}
