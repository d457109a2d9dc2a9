#pragma once

// A typed password as the bytes an archiver may have written it in.

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The typed password as the names' code page writes it, then as GBK, Big5 and UTF-8 write it:
// names of plain ASCII, for one, say nothing of the code page the archiver wrote the password
// in. Each distinct form once; `typed` is wiped.
std::vector<std::string> PasswordForms(std::u16string& typed, std::int32_t nameCodePage);

}  // namespace shell
