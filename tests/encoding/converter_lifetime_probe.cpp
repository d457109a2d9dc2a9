/*
 * Runs one GBK conversion from a static object's constructor and again from its destructor,
 * keeping the first result for ConversionAtStartup and printing the second to stderr.
 */
#include "tests/encoding/converter_lifetime_probe.h"

#include <array>
#include <cstdio>

// This include places the converter's lifetime guard ahead of the probe below.
#include "encoding/code_page_converter.h"
#include "tests/support/text_dump.h"

namespace encoding_test {
namespace {

// "中文" in GBK.
ProbeConversion ConvertGbk() {
    std::array<char16_t, 8> dest{};
    // With this fill, a unit counted in the result but never written shows as '#', where a zero
    // could pass for the terminator.
    dest.fill(u'#');
    ProbeConversion conversion;
    conversion.result = encoding::BytesToWide(dest.data(), "\xD6\xD0\xCE\xC4", 8, 936);
    // Two hanzi and the terminator give 3; a result outside 1 to 8 leaves the text empty, so the
    // copy stays within dest.
    if (conversion.result > 0 && conversion.result <= 8) {
        conversion.text.assign(dest.data(), static_cast<std::size_t>(conversion.result));
    }
    return conversion;
}

class Probe {
  public:
    Probe() : m_atStartup(ConvertGbk()) {}
    ~Probe() {
        const ProbeConversion atExit = ConvertGbk();
        std::fprintf(stderr, "probe converted at exit: %d units %s\n", atExit.result,
                     test_support::HexUnits(atExit.text).c_str());
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    const ProbeConversion& AtStartup() const { return m_atStartup; }

  private:
    ProbeConversion m_atStartup;
};

// Statics of one unit are destroyed in reverse order, so this goes before the guard defined above
// it.
const Probe s_probe;

}  // namespace

ProbeConversion ConversionAtStartup() {
    return s_probe.AtStartup();
}

}  // namespace encoding_test
