// Writes (to the file named, else to standard output) every text the program shows as a C++ source
// that lupdate reads: one QT_TRANSLATE_NOOP per text, in the program's context. The target
// update_translations runs it and then lupdate, which adds new texts to the catalogues and keeps
// their translations.

#include <cstdio>
#include <string>

#include "framework/translation.h"
#include "platform/text_utf.h"
#include "shell/translatable_texts.h"

int main(int argc, char** argv) {
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by dunmere-list-texts for lupdate; not compiled.\n");
    for (const std::u16string& text : shell::TranslatableTexts()) {
        std::string escaped;
        for (const char c : platform::Utf16ToUtf8(text)) {
            switch (c) {
                case '\n':
                    escaped += "\\n";
                    break;
                case '"':
                case '\\':
                    escaped += '\\';
                    escaped += c;
                    break;
                default:
                    escaped += c;
            }
        }
        std::fprintf(out, "QT_TRANSLATE_NOOP(\"%s\", \"%s\");\n", framework::kTextContext,
                     escaped.c_str());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
