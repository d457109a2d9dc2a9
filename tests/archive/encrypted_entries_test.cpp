// Encrypted entries under Extract all and Extract: traditional encryption is undone with the
// password the provider gives, asked once per archive; answers that the check byte refuses are
// asked again up to three times; a declined answer, strong encryption and a missing provider fail
// the entry like an entry whose data cannot be opened, and nothing is left written for it. A
// password that passes the check byte over data that fails is damage, not a wrong answer.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/password_provider.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::Box;
using archive_test::FilesIn;
using archive_test::kOpenEntry;
using archive_test::kReadingZip;
using archive_test::kRequestError;
using archive_test::kUnzipError;
using test_support::RecordedMessage;
using test_support::ZipEntry;

constexpr const char* kPassword = "s3cret";
// Stands, in a row's answers, for a wrong password that the check byte lets through.
constexpr const char* kPassesCheck = "<passes check byte>";

struct Ask {
    std::string name;
    bool afterWrong;
    friend bool operator==(const Ask&, const Ask&) = default;
};

std::ostream& operator<<(std::ostream& out, const Ask& ask) {
    return out << ask.name << (ask.afterWrong ? " (after a wrong one)" : "");
}

// Answers from a queue and logs each question; an empty queue declines.
class ScriptedPasswords final : public archive::PasswordProvider {
  public:
    std::optional<std::vector<std::string>> AskPassword(const archive::ShownName& entry,
                                                        bool afterWrong) override {
        asks.push_back({entry.bytes, afterWrong});
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        if (!answer) {
            return std::nullopt;
        }
        return std::vector<std::string>{*answer};
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<Ask> asks;
};

ZipEntry Plain(std::string name, std::string data) {
    return {.name = std::move(name), .data = std::move(data), .method = 8};
}

ZipEntry Encrypted(std::string name, std::string data, std::uint16_t method) {
    return {
        .name = std::move(name), .data = std::move(data), .method = method, .password = kPassword};
}

// Long enough that a wrong key leaves no chance of a matching CRC, and repetitive enough that
// deflate makes back references.
std::string Text(std::string_view seed) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += std::string(seed) + " line " + std::to_string(i) + "\n";
    }
    return text;
}

// The CRC follows the data (flag bit 3), so the check byte is the time's high byte.
ZipEntry WithDataDescriptor(ZipEntry entry) {
    entry.extraFlags = 0x8;
    return entry;
}

ZipEntry AesMarked(std::string name, std::string data) {
    return {.name = std::move(name),
            .data = std::move(data),
            .method = 99,
            .extraFlags = 0x1,
            .extraField = test_support::AesExtraField(8)};
}

enum class Operation { ExtractAll, ExtractEntry };

struct EncryptedRow {
    const char* name;
    std::vector<ZipEntry> entries;
    std::vector<std::optional<std::string>> answers;
    std::vector<Ask> asks;
    std::map<std::string, std::string> files;  // the output folder afterwards
    std::vector<RecordedMessage> messages;
    Operation operation = Operation::ExtractAll;
    bool provider = true;
    std::map<std::string, std::string> before = {};  // the output folder before
};

using test_support::PrintTo;

const std::string kA = Text("alpha");
const std::string kB = Text("bravo");
const std::string kC = Text("charlie");

const std::vector<EncryptedRow>& Rows() {
    static const std::vector<EncryptedRow> rows = {
        {"RightPasswordStored",
         {Encrypted("docs/a.txt", kA, 0)},
         {kPassword},
         {{"a.txt", false}},
         {{"a.txt", kA}},
         {}},
        {"RightPasswordDeflated",
         {Encrypted("a.txt", kA, 8)},
         {kPassword},
         {{"a.txt", false}},
         {{"a.txt", kA}},
         {}},
        {"WrongThenRight",
         {Encrypted("a.txt", kA, 8)},
         {"nope", kPassword},
         {{"a.txt", false}, {"a.txt", true}},
         {{"a.txt", kA}},
         {}},
        {"RightPasswordWithDataDescriptor",
         {WithDataDescriptor(Encrypted("a.txt", kA, 8))},
         {kPassword},
         {{"a.txt", false}},
         {{"a.txt", kA}},
         {}},
        {"WrongWithDataDescriptorThenRight",
         {WithDataDescriptor(Encrypted("a.txt", kA, 0))},
         {"nope", kPassword},
         {{"a.txt", false}, {"a.txt", true}},
         {{"a.txt", kA}},
         {}},
        {"ThreeWrong",
         {Encrypted("a.txt", kA, 8)},
         {"one", "two", "three", kPassword},
         {{"a.txt", false}, {"a.txt", true}, {"a.txt", true}},
         {},
         {kOpenEntry, kUnzipError}},
        // A password that the check byte lets through is the entry's as far as anyone can tell:
        // data that then fails its CRC-32 is damaged, whatever password is tried after it. It is
        // not asked again, and the file of the entry's name stays as it was.
        {"WrongPassingCheckByteFailsAsDamagedStored",
         {Encrypted("a.txt", kA, 0)},
         {kPassesCheck, kPassword},
         {{"a.txt", false}},
         {{"a.txt", "extracted before"}},
         {kReadingZip, kUnzipError},
         Operation::ExtractAll,
         true,
         {{"a.txt", "extracted before"}}},
        {"WrongPassingCheckByteFailsAsDamagedDeflated",
         {Plain("a.txt", kA), Encrypted("b.txt", kB, 8)},
         {"nope", kPassesCheck, kPassword},
         {{"b.txt", false}, {"b.txt", true}},
         {},
         {kReadingZip, kRequestError},
         Operation::ExtractEntry},
        {"Cancel",
         {Encrypted("a.txt", kA, 8)},
         {std::nullopt},
         {{"a.txt", false}},
         {},
         {kOpenEntry, kUnzipError}},
        {"AesEntryIsNotAsked",
         {AesMarked("a.txt", kA)},
         {kPassword},
         {},
         {},
         {kOpenEntry, kUnzipError}},
        {"StrongEncryptionFlagIsNotAsked",
         {{.name = "a.txt", .data = kA, .password = kPassword, .extraFlags = 0x40}},
         {kPassword},
         {},
         {},
         {kOpenEntry, kUnzipError}},
        {"NoProviderRefuses",
         {Encrypted("a.txt", kA, 8)},
         {},
         {},
         {},
         {kOpenEntry, kUnzipError},
         Operation::ExtractAll,
         false},
        // Asked once for the archive: the second encrypted entry takes the known password.
        {"MixedArchive",
         {Plain("a.txt", kA), Encrypted("b.txt", kB, 8), Plain("c.txt", kC),
          Encrypted("d.txt", kA, 0)},
         {kPassword},
         {{"b.txt", false}},
         {{"a.txt", kA}, {"b.txt", kB}, {"c.txt", kC}, {"d.txt", kA}},
         {}},
        // The walk stops at the entry that fails, as at an unsupported method.
        {"MixedArchiveCancelled",
         {Plain("a.txt", kA), Encrypted("b.txt", kB, 8), Plain("c.txt", kC)},
         {std::nullopt},
         {{"b.txt", false}},
         {{"a.txt", kA}},
         {kOpenEntry, kUnzipError}},
        {"MixedArchiveAesStopsTheWalk",
         {Plain("a.txt", kA), AesMarked("b.txt", kB), Encrypted("c.txt", kC, 8)},
         {kPassword},
         {},
         {{"a.txt", kA}},
         {kOpenEntry, kUnzipError}},
        {"ExtractEntryRightPassword",
         {Plain("a.txt", kA), Encrypted("b.txt", kB, 8)},
         {kPassword},
         {{"b.txt", false}},
         {{"b.txt", kB}},
         {},
         Operation::ExtractEntry},
        {"ExtractEntryCancelled",
         {Encrypted("b.txt", kB, 0)},
         {std::nullopt},
         {{"b.txt", false}},
         {},
         {kOpenEntry, kRequestError},
         Operation::ExtractEntry},
    };
    return rows;
}

class EncryptedEntriesTest : public testing::TestWithParam<EncryptedRow> {};

TEST_P(EncryptedEntriesTest, FilesAsksAndBoxes) {
    const EncryptedRow& row = GetParam();
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = row.entries});
    sandbox.SetOutputDir(sandbox.OutputDir());
    for (const auto& [name, content] : row.before) {
        test_support::WriteBytes(sandbox.OutputDir() / name, content);
    }
    ScriptedPasswords passwords;
    for (const auto& answer : row.answers) {
        // The first encrypted entry's wrong password that passes its check byte.
        if (answer && *answer == kPassesCheck) {
            const auto encrypted = std::find_if(row.entries.begin(), row.entries.end(),
                                                [](const ZipEntry& e) { return e.password; });
            passwords.answers.push_back(test_support::WrongPasswordPassingCheckByte(*encrypted));
        } else {
            passwords.answers.push_back(answer);
        }
    }
    if (row.provider) {
        sandbox.Archive().SetPasswordProvider(&passwords);
    }

    const int result = row.operation == Operation::ExtractAll
                           ? sandbox.Archive().ExtractAll()
                           : sandbox.Archive().ExtractEntry("b.txt");
    EXPECT_EQ(result, row.messages.empty() ? 1 : 0);
    EXPECT_EQ(passwords.asks, row.asks);
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), row.files);
    EXPECT_EQ(sandbox.Messages(), row.messages);
}

INSTANTIATE_TEST_SUITE_P(Rows, EncryptedEntriesTest, testing::ValuesIn(Rows()),
                         test_support::RowName());

// One answer comes in several forms (the typed text in more than one code page): a form that
// passes the check byte over data that fails does not stand for the answer while another form
// opens the entry.
TEST(EncryptedEntries, RightFormAfterAFormPassingTheCheckByteExtracts) {
    ArchiveSandbox sandbox;
    const ZipEntry entry = Encrypted("a.txt", kA, 8);
    sandbox.WriteArchive({.entries = {entry}});
    sandbox.SetOutputDir(sandbox.OutputDir());
    class TwoForms final : public archive::PasswordProvider {
      public:
        explicit TwoForms(std::string first) : m_first(std::move(first)) {}
        std::optional<std::vector<std::string>> AskPassword(const archive::ShownName&,
                                                            bool) override {
            ++asks;
            return std::vector<std::string>{m_first, kPassword};
        }
        int asks = 0;

      private:
        std::string m_first;
    } passwords(test_support::WrongPasswordPassingCheckByte(entry));
    sandbox.Archive().SetPasswordProvider(&passwords);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(passwords.asks, 1);
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), (std::map<std::string, std::string>{{"a.txt", kA}}));
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

// The password that an entry's check byte took over damaged data is kept as one that opened an
// entry: the next encrypted entry is not asked for it again.
TEST(EncryptedEntries, PasswordOfADamagedEntryIsKept) {
    ArchiveSandbox sandbox;
    ZipEntry damaged = Encrypted("a.txt", kA, 0);
    damaged.flippedByte = 100;
    sandbox.WriteArchive({.entries = {damaged, Encrypted("b.txt", kB, 8)}});
    sandbox.SetOutputDir(sandbox.OutputDir());
    ScriptedPasswords passwords;
    passwords.answers = {kPassword, kPassword};
    sandbox.Archive().SetPasswordProvider(&passwords);

    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt"), 0);
    EXPECT_EQ(sandbox.Archive().ExtractEntry("b.txt"), 1);
    EXPECT_EQ(passwords.asks, (std::vector<Ask>{{"a.txt", false}}));
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), (std::map<std::string, std::string>{{"b.txt", kB}}));
    EXPECT_EQ(sandbox.Messages(), (std::vector{kReadingZip, kRequestError}));
}

// The password is kept for the open archive only: a second operation does not ask again, and
// pointing the object at an archive, even the same one, forgets it.
TEST(EncryptedEntries, PasswordLastsUntilThePathIsSetAgain) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {Encrypted("a.txt", kA, 8)}});
    sandbox.SetOutputDir(sandbox.OutputDir());
    ScriptedPasswords passwords;
    passwords.answers = {kPassword, kPassword};
    sandbox.Archive().SetPasswordProvider(&passwords);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt"), 1);
    EXPECT_EQ(passwords.asks.size(), 1u);

    sandbox.Archive().ForgetPassword();
    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt"), 1);
    EXPECT_EQ(passwords.asks.size(), 2u);

    const std::u16string path(sandbox.Archive().GetPath());
    sandbox.Archive().SetPath(path.c_str());
    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt"), 0);  // the queue is empty: declined
    EXPECT_EQ(passwords.asks.size(), 3u);
    EXPECT_EQ(sandbox.Messages(), (std::vector{kOpenEntry, kRequestError}));
}

// A known password that does not open another entry (archives may use one password per entry)
// is no answer of the person's: the first question for that entry is a plain one.
TEST(EncryptedEntries, KnownPasswordThatFailsAsksAfresh) {
    ArchiveSandbox sandbox;
    ZipEntry other = Encrypted("b.txt", kB, 8);
    other.password = "other";
    sandbox.WriteArchive({.entries = {Encrypted("a.txt", kA, 8), other}});
    sandbox.SetOutputDir(sandbox.OutputDir());
    ScriptedPasswords passwords;
    passwords.answers = {kPassword, "other"};
    sandbox.Archive().SetPasswordProvider(&passwords);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(passwords.asks, (std::vector<Ask>{{"a.txt", false}, {"b.txt", false}}));
    EXPECT_EQ(FilesIn(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"a.txt", kA}, {"b.txt", kB}}));
}

}  // namespace
