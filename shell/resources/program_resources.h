#pragma once

// The program's resources as one module, for installing into the framework.

#include "framework/resource_module.h"

namespace shell {

// Built on first use and kept, unchanged, until the program ends.
const framework::ResourceModule& ProgramResources();

}  // namespace shell
