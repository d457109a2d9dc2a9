/*
 * Builds the message that ends a Test from the report's counts and damaged names, and tells the
 * caller which of the two outcomes it describes.
 */
#include "view/test_report_text.h"

#include "encoding/code_page_converter.h"
#include "framework/resource_module.h"
#include "view/desktop_handover.h"
#include "view/resource_ids.h"

namespace {

// The names a damaged-files box lists at most, one a line.
constexpr std::size_t kNamesShown = 10;

}  // namespace

namespace view {

std::u16string TestReportText(const archive::TestReport& report, bool& damaged) {
    damaged = !report.damaged.empty();
    if (!damaged) {
        return FormatText(framework::LoadString(ids::IDS_TEST_NO_ERRORS).value_or(u""),
                          {report.tested});
    }
    std::u16string text = FormatText(framework::LoadString(ids::IDS_TEST_DAMAGED).value_or(u""),
                                     {report.damaged.size(), report.tested});
    // With 12 damaged entries the count above is still 12, but ten names follow.
    for (std::size_t i = 0; i < report.damaged.size() && i < kNamesShown; ++i) {
        text += u'\n';
        // Names are stored as bytes, so each is decoded by the code page kept with it.
        text += encoding::NameBytesToWide(report.damaged[i].bytes, report.damaged[i].codePage);
    }
    return text;
}

}  // namespace view
