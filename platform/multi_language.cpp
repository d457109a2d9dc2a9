#include "platform/multi_language.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/any_bytes_conversion.h"
#include "platform/code_pages.h"
#include "platform/conversion_progress.h"
#include "platform/double_byte_table.h"
#include "platform/icu_conversion.h"

// Code pages: each row of the code page table with an ICU table converts through it
// (icu_conversion.h), long texts through a table read out of it (double_byte_table.h); 936 and
// 950 are opened with the service, the others when a text of theirs is first converted. Code
// page 1, UTF-8 and every other code page take any bytes and any wide text
// (any_bytes_conversion.h). Treating unknown code pages that way keeps every conversion
// terminated and ASCII intact rather than leaving the caller with nothing.

namespace platform {
namespace {

// Texts shorter than this go straight to ICU: reading the table out costs a few milliseconds
// once, which only a long text repays.
constexpr std::uint32_t kTableThreshold = 64 * 1024;

// One code page of the service: its converter, opened once, and the decoding table for long
// texts, read out when first needed.
class DoubleByteCodePage {
  public:
    explicit DoubleByteCodePage(ConverterHandle converter) : m_converter(std::move(converter)) {}

    ConversionProgress ToUnicode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                                 std::uint32_t capacity) {
        if (sourceSize >= kTableThreshold) {
            if (!m_tableRead) {
                m_table = DoubleByteTable::Build(m_converter.get());
                m_tableRead = true;
            }
            if (m_table) {
                return m_table->Decode(source, sourceSize, dest, capacity);
            }
        }
        return IcuToUnicode(m_converter.get(), source, sourceSize, dest, capacity);
    }

    ConversionProgress FromUnicode(const char16_t* source, std::uint32_t sourceSize, char* dest,
                                   std::uint32_t capacity) {
        return IcuFromUnicode(m_converter.get(), source, sourceSize, dest, capacity);
    }

  private:
    ConverterHandle m_converter;
    std::unique_ptr<DoubleByteTable> m_table;
    bool m_tableRead = false;
};

// The argument checks and size reporting that both directions share; `convert` converts a
// non-empty text whose buffers are known to be there.
template <typename Source, typename Dest, typename Convert>
long ConvertWithSizes(std::uint32_t* mode, const Source* source, std::uint32_t* sourceSize,
                      Dest* dest, std::uint32_t* destSize, Convert convert) {
    if (sourceSize == nullptr || destSize == nullptr) {
        return kInvalidArguments;
    }
    if ((source == nullptr && *sourceSize > 0) || (dest == nullptr && *destSize > 0)) {
        *sourceSize = 0;
        *destSize = 0;
        return kInvalidArguments;
    }
    // Every call is a fresh conversion, so there is no shift state to hand back.
    if (mode != nullptr) {
        *mode = 0;
    }
    if (*sourceSize == 0) {
        *destSize = 0;
        return kConverted;
    }
    const ConversionProgress progress = convert(source, *sourceSize, dest, *destSize);
    *sourceSize = progress.consumed;
    *destSize = progress.written;
    return progress.status;
}

class IcuMultiLanguage final : public MultiLanguage {
  public:
    IcuMultiLanguage(ConverterHandle gbk, ConverterHandle big5) {
        Slot(CodePageOf(936)).emplace(std::move(gbk));
        Slot(CodePageOf(950)).emplace(std::move(big5));
    }

    long ConvertStringToUnicode(std::uint32_t* mode, std::uint32_t codePage, const char* source,
                                std::uint32_t* sourceSize, char16_t* dest,
                                std::uint32_t* destSize) override {
        return ConvertWithSizes(
            mode, source, sourceSize, dest, destSize,
            [&](const char* from, std::uint32_t fromSize, char16_t* to, std::uint32_t room) {
                if (DoubleByteCodePage* chinese = CodePageFor(codePage)) {
                    return chinese->ToUnicode(from, fromSize, to, room);
                }
                return AnyBytesToUnicode(from, fromSize, to, room);
            });
    }

    long ConvertStringFromUnicode(std::uint32_t* mode, std::uint32_t codePage,
                                  const char16_t* source, std::uint32_t* sourceSize, char* dest,
                                  std::uint32_t* destSize) override {
        return ConvertWithSizes(
            mode, source, sourceSize, dest, destSize,
            [&](const char16_t* from, std::uint32_t fromSize, char* to, std::uint32_t room) {
                if (DoubleByteCodePage* chinese = CodePageFor(codePage)) {
                    return chinese->FromUnicode(from, fromSize, to, room);
                }
                return AnyUnicodeToBytes(from, fromSize, to, room);
            });
    }

  private:
    std::optional<DoubleByteCodePage>& Slot(const CodePageRow& row) {
        return m_codePages[static_cast<std::size_t>(&row - kCodePageRows.data())];
    }

    // The row's converter, opened on first use; null for a code page without an ICU table or
    // whose table ICU cannot open.
    DoubleByteCodePage* CodePageFor(std::uint32_t codePage) {
        const CodePageRow* row = FindCodePage(codePage);
        if (row == nullptr || row->icuTable == nullptr) {
            return nullptr;
        }
        std::optional<DoubleByteCodePage>& slot = Slot(*row);
        if (!slot) {
            ConverterHandle converter = OpenSubstitutingConverter(row->icuTable);
            if (!converter) {
                return nullptr;
            }
            slot.emplace(std::move(converter));
        }
        return &*slot;
    }

    std::array<std::optional<DoubleByteCodePage>, kCodePageRows.size()> m_codePages;
};

}  // namespace

std::unique_ptr<MultiLanguage> CreateMultiLanguage() {
    ConverterHandle gbk = OpenSubstitutingConverter(IcuTableName(936));
    ConverterHandle big5 = OpenSubstitutingConverter(IcuTableName(950));
    if (!gbk || !big5) {
        return nullptr;
    }
    return std::make_unique<IcuMultiLanguage>(std::move(gbk), std::move(big5));
}

}  // namespace platform
