#pragma once

// The answer of "answer password TEXT" and "answer password cancel": the next Password dialog
// gets TEXT typed into its edit box, then OK; or Cancel. The text is never printed: the
// dialog's field lines come before the answer is typed, and a masked edit reports no text.

#include <string_view>

#include "framework/testing/scripted_modal_host.h"

namespace driver {

framework::testing::ScriptedModalHost::DialogAnswer ParsePasswordAnswer(std::string_view argument);

}  // namespace driver
