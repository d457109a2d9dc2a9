#pragma once

// The words of a desktop command line, split the way the desktop's C runtime splits one for a
// program's argv: blanks (space, tab) separate words; double quotes group blanks into a word and
// are removed; backslashes are literal except before a double quote, where 2n backslashes give
// n and open or close a quote, and 2n + 1 give n and a literal quote. Inside quotes, two double
// quotes in a row give one. So ".\unzip.ini" is the single word .\unzip.ini.

#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

std::vector<std::string> CommandLineWords(std::string_view commandLine);

}  // namespace platform::desktop
