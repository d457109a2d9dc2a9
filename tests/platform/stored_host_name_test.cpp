// Names the host cannot hold as they are: written through the byte-path output (created and
// written, or written as a pending file and published), listed back by the enumeration under
// their whole device names, opened again by their device paths.

#include "platform/stored_host_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/byte_file_output.h"
#include "platform/device_path.h"
#include "platform/file_search.h"
#include "platform/mapped_file.h"
#include "platform/pending_file.h"
#include "platform/settings.h"
#include "platform/text_utf.h"
#include "platform/unique_fd.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform_test::IsolatedDevice;
using test_support::HostNames;
using test_support::TempDir;

// 90 hanzi and ".txt": 184 bytes in GBK, 274 in UTF-8, more than the host's 255.
std::u16string NinetyHanzi(char16_t last) {
    return std::u16string(89, u'\u4E2D') + last + u".txt";
}

std::string Gbk(const std::u16string& name) {
    std::string bytes;
    for (const char16_t c : name) {
        if (c == u'\u4E2D') {
            bytes += "\xD6\xD0";
        } else if (c == u'\u6587') {
            bytes += "\xCE\xC4";
        } else {
            bytes.push_back(static_cast<char>(c));
        }
    }
    return bytes;
}

// How a test writes its files: Create, or CreatePending and Publish.
enum class WriteWay { Create, Publish };

class StoredHostNameTest : public testing::TestWithParam<WriteWay> {
  protected:
    std::string PathBytes(const std::string& name) const {
        return platform::Utf16ToUtf8(m_dir.DevicePath()) + "\\" + name;
    }
    std::u16string DevicePath(const std::u16string& name) const {
        return m_dir.DevicePath() + u"\\" + name;
    }
    std::vector<std::u16string> Listed() const {
        std::vector<std::u16string> names;
        for (const auto& found : platform::FindAll(DevicePath(u"*.*"))) {
            names.emplace_back(platform::BoundedView(found.cFileName));
        }
        return names;
    }
    bool Write(platform::ByteFileOutput& output, const std::string& nameBytes,
               std::string_view data) {
        const std::string path = PathBytes(nameBytes);
        if (GetParam() == WriteWay::Create) {
            auto file = output.Create(path.c_str());
            return file && file->Write(data.data(), data.size()) == data.size() && file->Close();
        }
        auto pending = output.CreatePending(path.c_str());
        return pending && pending->Contents().Write(data.data(), data.size()) == data.size() &&
               output.Publish(std::move(*pending), path.c_str()) ==
                   platform::ByteFileOutput::PublishResult::Published;
    }

    ~StoredHostNameTest() override { platform::FollowNameCodePage(936); }

    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_P(StoredHostNameTest, LongNamesListUnderTheirWholeNames) {
    platform::FollowNameCodePage(936);
    platform::ByteFileOutput output;
    ASSERT_TRUE(Write(output, Gbk(NinetyHanzi(u'\u4E2D')), "one"));
    ASSERT_TRUE(Write(output, Gbk(NinetyHanzi(u'\u6587')), "two"));

    // Two files, each at most 255 bytes, each keeping the extension.
    const std::vector<std::string> hostNames = HostNames(m_dir.Path());
    ASSERT_EQ(hostNames.size(), 2u);
    for (const std::string& name : hostNames) {
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(platform::IsShortenedHostName(name)) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt");
    }
    std::vector<std::u16string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::u16string>{NinetyHanzi(u'\u4E2D'), NinetyHanzi(u'\u6587')}));

    // The device path opens the file it names.
    const auto mapped = platform::MappedFile::Open(DevicePath(NinetyHanzi(u'\u6587')));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(mapped->Bytes().data()), mapped->Bytes().size()),
        "two");
}

TEST_P(StoredHostNameTest, AnotherLetterCaseTruncatesTheSameFile) {
    platform::FollowNameCodePage(936);
    const std::string lower = Gbk(std::u16string(88, u'\u4E2D') + u"ab.txt");
    const std::string upper = Gbk(std::u16string(88, u'\u4E2D') + u"AB.TXT");
    {
        platform::ByteFileOutput output;
        ASSERT_TRUE(Write(output, lower, "first"));
    }
    // A later operation finds the file by the name recorded on it.
    platform::ByteFileOutput output;
    ASSERT_TRUE(Write(output, upper, "second"));
    EXPECT_EQ(HostNames(m_dir.Path()).size(), 1u);
    EXPECT_EQ(Listed(), std::vector<std::u16string>{std::u16string(88, u'\u4E2D') + u"ab.txt"});
}

// Byte escapes that would read back as a character are stored under a shortened name, so the
// file lists back as the bytes it was made of: C3 80 is no Big5 character, but UTF-8 "À".
TEST_P(StoredHostNameTest, EscapesThatWouldReadAsACharacter) {
    platform::FollowNameCodePage(950);
    platform::ByteFileOutput output;
    ASSERT_TRUE(Write(output, "\xC3\x80.txt", "x"));
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"\xDCC3\xDC80.txt"});
    EXPECT_TRUE(platform::IsShortenedHostName(platform::StoredHostName(u"\xDCC3\xDC80.txt")));
    EXPECT_EQ(platform::StoredHostName(u"\xDC81"
                                       u"0.txt"),
              "\x81"
              "0.txt");
    EXPECT_EQ(platform::StoredHostName(u"plain.txt"), "plain.txt");
}

INSTANTIATE_TEST_SUITE_P(Ways, StoredHostNameTest,
                         testing::Values(WriteWay::Create, WriteWay::Publish),
                         [](const auto& info) {
                             return info.param == WriteWay::Create ? "Create" : "Publish";
                         });

TEST(StoredHostName, ShortenedNamesAreRecognised) {
    EXPECT_TRUE(platform::IsShortenedHostName("abc~0123456789abcdef.txt"));
    EXPECT_TRUE(platform::IsShortenedHostName("abc~0123456789abcdef"));
    EXPECT_FALSE(platform::IsShortenedHostName("abc~0123456789abcde.txt"));
    EXPECT_FALSE(platform::IsShortenedHostName("abc~0123456789ABCDEF.txt"));
    EXPECT_FALSE(platform::IsShortenedHostName("abc.txt"));
}

// The whole name is kept in UTF-8, which other tools read; a record in the UTF-16 units that
// earlier runs wrote still gives the name, and a record of some other name gives none.
struct RecordRow {
    const char* name;
    std::u16string deviceName;
};

using test_support::PrintTo;

class RecordedNameTest : public testing::TestWithParam<RecordRow> {};

TEST_P(RecordedNameTest, KeepsTheWholeNameInUtf8) {
    TempDir dir;
    const std::u16string& name = GetParam().deviceName;
    const std::string host = platform::StoredHostName(name);
    ASSERT_TRUE(platform::IsShortenedHostName(host));
    const auto path = dir.Path() / host;
    {
        const platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd.Valid());
        if (!platform::RecordDeviceName(fd.Get(), name)) {
            GTEST_SKIP() << "the file system keeps no extended attributes";
        }
    }
    char value[1024];
    const ssize_t size = ::getxattr(path.c_str(), "user.dunmere-unzip.name", value, sizeof value);
    ASSERT_GT(size, 0);
    EXPECT_EQ(std::string(value, static_cast<std::size_t>(size)), platform::Utf16ToHostBytes(name));
    const platform::UniqueFd folder(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(platform::RecordedDeviceName(folder.Get(), host), name);

    // As an earlier run recorded it.
    ASSERT_EQ(::setxattr(path.c_str(), "user.dunmere-unzip.name", name.data(),
                         name.size() * sizeof(char16_t), 0),
              0);
    EXPECT_EQ(platform::RecordedDeviceName(folder.Get(), host), name);

    // Some other name's record names another file.
    const std::string other = platform::Utf16ToHostBytes(name + u"x");
    ASSERT_EQ(::setxattr(path.c_str(), "user.dunmere-unzip.name", other.data(), other.size(), 0),
              0);
    EXPECT_EQ(platform::RecordedDeviceName(folder.Get(), host), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Names, RecordedNameTest,
                         testing::Values(RecordRow{"NinetyHanzi", NinetyHanzi(u'\u6587')},
                                         // A byte no character takes is kept as that byte.
                                         RecordRow{"WithAByteEscape",
                                                   std::u16string(85, u'\u4E2D') + u"\xDC81.txt"}),
                         test_support::RowName());

}  // namespace
