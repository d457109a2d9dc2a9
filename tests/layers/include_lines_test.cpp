// The include lines the check reads from a source text, and which of them name Qt.

#include "tests/layers/include_lines.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using layers::FindIncludes;
using layers::IncludeLine;
using test_support::PrintTo;

// One source text and the includes expected from it, in source order. An empty list means that
// nothing in the text may count as an include.
struct IncludeRow {
    const char* name;
    std::string source;
    std::vector<IncludeLine> expected;
};

class FindIncludesTest : public testing::TestWithParam<IncludeRow> {};

TEST_P(FindIncludesTest, Lines) {
    const std::vector<IncludeLine> found = FindIncludes(GetParam().source);
    // A differing count ends the test here, because the loop indexes both lists by the same i.
    ASSERT_EQ(found.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The fields are compared one by one, and the streamed index tells which include of the
        // row went wrong.
        EXPECT_EQ(found[i].line, GetParam().expected[i].line) << i;
        EXPECT_EQ(found[i].path, GetParam().expected[i].path) << i;
        EXPECT_EQ(found[i].angled, GetParam().expected[i].angled) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FindIncludesTest,
    testing::Values(IncludeRow{"QuotedAndAngled",
                               "#include \"archive/dos_date.h\"\n#include <QString>\n",
                               {{1, "archive/dos_date.h", false}, {2, "QString", true}}},
                    IncludeRow{"LineNumbersCountEveryLine",
                               "// about\n\nint x;\n#include \"a.h\"\r\n\n#include \"b.h\"",
                               {{4, "a.h", false}, {6, "b.h", false}}},
                    IncludeRow{"BlanksAroundTheHash",
                               "  #  include\t\"a/b.h\"  // why\n",
                               {{1, "a/b.h", false}}},
                    // The check errs on the side of reading too much: compiled-out includes count.
                    IncludeRow{"InsideAConditional",
                               "#if 0\n#include \"view/x.h\"\n#endif\n",
                               {{2, "view/x.h", false}}},
                    IncludeRow{"NotDirectives",
                               "// #include \"view/x.h\"\nconst char* s = \"#include <QString>\";\n"
                               "#define include \"view/x.h\"\n#include_next <x.h>\n",
                               {}},
                    IncludeRow{"MacroOrUnterminatedPath",
                               "#include HEADER\n#include \"a.h\n#include <b.h\n",
                               {}}),
    test_support::RowName());

struct QtRow {
    const char* name;
    const char* path;
    bool qt;
};

class IsQtHeaderTest : public testing::TestWithParam<QtRow> {};

// Paths are given bare, as FindIncludes returns them, without quotes or brackets.
TEST_P(IsQtHeaderTest, Header) {
    EXPECT_EQ(layers::IsQtHeader(GetParam().path), GetParam().qt);
}

// "QtWidgets/QWidget" passes by its "Qt" prefix, although its slash would rule it out as a class
// header. The false rows are near misses: "queue" and "quadmath.h" start with a small q, and
// "framework/geometry_qt.h" has its "qt" away from the front.
INSTANTIATE_TEST_SUITE_P(Headers, IsQtHeaderTest,
                         testing::Values(QtRow{"ClassHeader", "QString", true},
                                         QtRow{"ModuleHeader", "QtTest", true},
                                         QtRow{"HeaderInAModuleFolder", "QtWidgets/QWidget", true},
                                         QtRow{"StandardHeader", "queue", false},
                                         QtRow{"CompilerHeader", "quadmath.h", false},
                                         QtRow{"TestFramework", "gtest/gtest.h", false},
                                         QtRow{"TreeHeader", "framework/geometry_qt.h", false}),
                         test_support::RowName());

}  // namespace
