#include "platform/program_path.h"

namespace platform {

// Placeholder until the lookup lands.
std::u16string ProgramPath() {
    return {};
}
void SetProgramPath(std::u16string_view) {}

}  // namespace platform
