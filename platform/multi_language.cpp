#include "platform/multi_language.h"

namespace platform {

// Placeholder until the ICU service lands: callers already handle a missing service.
std::unique_ptr<MultiLanguage> CreateMultiLanguage() {
    return nullptr;
}

}  // namespace platform
