// The program's code page converter serves the names of the listing and of every file output
// through one name converter. The test binary is linked with ucnv_open wrapped (see
// CMakeLists.txt), so every ICU converter the process opens is counted.

#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "encoding/code_page_converter.h"
#include "encoding/wide_name_to_bytes.h"
#include "platform/bounded_string.h"
#include "platform/byte_file_output.h"
#include "platform/installed_name_converter.h"
#include "platform/settings.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {
// Counted from the first converter opened, which may be during static initialisation.
constinit std::atomic<int> s_convertersOpened{0};
}  // namespace

extern "C" {
UConverter* U_ICU_ENTRY_POINT_RENAME(__real_ucnv_open)(const char* name, UErrorCode* status);
UConverter* U_ICU_ENTRY_POINT_RENAME(__wrap_ucnv_open)(const char* name, UErrorCode* status) {
    ++s_convertersOpened;
    return U_ICU_ENTRY_POINT_RENAME(__real_ucnv_open)(name, status);
}
}

namespace {

using test_support::ScopedEnv;
using test_support::TempDir;

// 中文.txt in GBK (bytes as iconv -t CP936 gives them) and in UTF-8.
constexpr char kGbkName[] = "\xD6\xD0\xCE\xC4.txt";
constexpr char kHostName[] = "\xE4\xB8\xAD\xE6\x96\x87.txt";
constexpr char16_t kWideName[] = u"\u4E2D\u6587.txt";

class OneNameConverterTest : public testing::Test {
  protected:
    void SetUp() override { platform::FollowNameCodePage(936); }

    std::string PathBytes() const { return m_dir.DeviceBytes() + "\\" + kGbkName; }

    // The listing's conversion of a name back to its bytes, then one operation's output of a
    // file under those bytes, as extracting an entry does.
    void ListAndWrite() {
        platform::NameBytes bytes{};
        encoding::WideNameToBytes(bytes.data(), kWideName, static_cast<std::int32_t>(bytes.size()));
        EXPECT_EQ(std::string(platform::BoundedView(bytes)), kGbkName);
        EXPECT_EQ(encoding::NameBytesToWide(kGbkName, 936), kWideName);
        platform::ByteFileOutput output;
        auto file = output.Create(PathBytes().c_str());
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->Close());
        EXPECT_TRUE(std::filesystem::exists(m_dir / kHostName));
    }

    ScopedEnv m_codePage{"DUNMERE_ACP", std::nullopt};  // the code page follows the open
    TempDir m_dir;
};

TEST_F(OneNameConverterTest, TheListingAndEveryOutputShareTheProgramsConverter) {
    ASSERT_NE(encoding::g_converter.NameConversions(), nullptr);
    EXPECT_EQ(platform::InstalledNameConverter(), encoding::g_converter.NameConversions());
    const int before = s_convertersOpened;
    for (int operation = 0; operation < 3; ++operation) {
        ListAndWrite();
    }
    EXPECT_EQ(s_convertersOpened - before, 0);
}

TEST_F(OneNameConverterTest, AnOutputOpensItsOwnOnlyWhereNoneIsInstalled) {
    platform::NameConverter* const installed = platform::InstallNameConverter(nullptr);
    const int before = s_convertersOpened;
    ListAndWrite();
    // The output's own GBK and Big5 tables; the listing still has the program's converter.
    EXPECT_EQ(s_convertersOpened - before, 2);
    platform::InstallNameConverter(installed);
}

}  // namespace
