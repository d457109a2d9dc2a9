#pragma once

// Every English text the program shows, each once: those of its resources, of the archive
// operations' message boxes and of the view's and the shell's code. The catalogues of
// translations are made from this list and must translate all of it.

#include <string>
#include <vector>

namespace shell {

std::vector<std::u16string> TranslatableTexts();

}  // namespace shell
