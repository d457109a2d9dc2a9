#pragma once

// The text of a viewed file as the View-file dialog's box reads it: the file stays mapped, the
// code page and the text's bytes are decided once (encoding/display_text.h), and the box
// converts the stretches it shows, each exactly as the whole text's conversion would.

#include <memory>
#include <optional>
#include <span>

#include "encoding/display_text.h"
#include "framework/text_source.h"
#include "platform/mapped_file.h"

namespace shell {

class ViewedText final : public framework::TextSource {
  public:
    // `mapped` must have a NUL readable after its bytes (MappedFile::OpenTerminated).
    ViewedText(platform::MappedFile mapped, encoding::DetectionWindow window);

    const encoding::DisplayTextPlan& Plan() const { return m_plan; }

    std::span<const char> Bytes() const override { return m_text; }
    int UnitBytes() const override { return encoding::DisplayTextUnitBytes(m_plan); }
    bool SwappedUnits() const override { return encoding::DisplayTextUnitsSwapped(m_plan); }
    bool MayDecodeWideLineEnds() const override {
        return encoding::DisplayTextMayHoldWideLineEnds(m_plan);
    }
    Converted Convert(std::size_t from, std::size_t to, char16_t* dest,
                      std::size_t capacity) const override;

  private:
    platform::MappedFile m_mapped;
    std::span<const char> m_bytes;
    encoding::DisplayTextPlan m_plan;
    std::span<const char> m_text;
};

}  // namespace shell
