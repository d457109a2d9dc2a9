/*
 * Turns stretches of a mapped file into displayable text. The constructor settles one conversion
 * plan from the bytes, and each later conversion reuses it.
 */
#include "shell/dialogs/viewed_text.h"

namespace shell {

ViewedText::ViewedText(platform::MappedFile mapped, encoding::DetectionWindow window)
    : m_mapped(std::move(mapped)) {
    // Read from the member, since `mapped` has already been moved from here.
    const std::span<const unsigned char> bytes = m_mapped.Bytes();
    m_bytes = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    m_plan = encoding::PlanDisplayText(m_bytes, window);
    m_text = m_bytes.subspan(m_plan.begin, m_plan.length);
}

framework::TextSource::Converted ViewedText::Convert(std::size_t from, std::size_t to,
                                                     char16_t* dest, std::size_t capacity) const {
    const encoding::DisplayTextPart part =
        encoding::ConvertDisplayTextPart(m_plan, m_bytes, from, to, dest, capacity);
    return {part.consumed, part.written};
}

}  // namespace shell
