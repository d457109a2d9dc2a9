#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

framework::AcceleratorResource MainAccelerators() {
    using framework::FCONTROL;
    using framework::FVIRTKEY;
    // The keys desktop programs give their File menu's Open, Close and Exit.
    return {{
        {FVIRTKEY | FCONTROL, 'O', framework::ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'W', framework::ID_FILE_CLOSE},
        {FVIRTKEY | FCONTROL, 'Q', framework::ID_APP_EXIT},
    }};
}

}  // namespace shell::resources
