#pragma once

// The bytes behind a text that the read-only box shows, and how to turn a stretch of them into
// wide characters. A long text (a viewed file) stays as its bytes and is converted a stretch at
// a time, as the box needs it, so that showing it costs what one screen costs. No Qt here.
//
// The box cuts the bytes only where a conversion can restart and give what a conversion of the
// whole text gives there: after a line feed or carriage return (which no code page the program
// reads uses inside a longer character), and between the whole characters that a conversion
// returns when its room runs out.

#include <cstddef>
#include <memory>
#include <span>

#include "framework/shared_text.h"

namespace framework {

class TextSource {
  public:
    // What one conversion used and made.
    struct Converted {
        std::size_t consumed = 0;  // bytes, a whole number of characters
        std::size_t written = 0;   // wide characters
    };

    virtual ~TextSource() = default;

    // The text's bytes, without any terminator.
    virtual std::span<const char> Bytes() const = 0;
    // 1 when a line feed is the byte 0x0A, 2 when the text is UTF-16 (the unit 0x000A).
    virtual int UnitBytes() const { return 1; }
    // For UnitBytes() == 2: whether a unit's bytes are swapped from the host's order.
    virtual bool SwappedUnits() const { return false; }
    // Whether bytes other than a line feed or carriage return may decode to a character that
    // also ends a line (U+2029, U+FDD0, U+FDD1), as UTF-8 can. The box then looks for them.
    virtual bool MayDecodeWideLineEnds() const { return false; }

    // Converts the bytes [from, to) into at most `capacity` wide characters at `dest`. `from`
    // is where a character starts; conversion stops at `to` or before the first character that
    // does not fit. A `to` at the end of the text converts the end as the whole text's
    // conversion does.
    virtual Converted Convert(std::size_t from, std::size_t to, char16_t* dest,
                              std::size_t capacity) const = 0;
};

// A text that is already UTF-16: a SharedText (in the host's order), or UTF-16 bytes in either
// order that `owner` keeps alive.
class Utf16TextSource final : public TextSource {
  public:
    explicit Utf16TextSource(SharedText text);
    Utf16TextSource(std::span<const char> bytes, bool swapped, std::shared_ptr<const void> owner);

    std::span<const char> Bytes() const override { return m_bytes; }
    int UnitBytes() const override { return 2; }
    bool SwappedUnits() const override { return m_swapped; }
    Converted Convert(std::size_t from, std::size_t to, char16_t* dest,
                      std::size_t capacity) const override;

  private:
    SharedText m_text;
    std::shared_ptr<const void> m_owner;
    std::span<const char> m_bytes;
    bool m_swapped = false;
};

}  // namespace framework
