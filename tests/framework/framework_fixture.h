#pragma once

// What every framework test stands on: its own resources, a scripted modal host, and a registry
// folder of its own, so that nothing reaches the user's settings or waits for a person.
//
// The registry folder is named in the settings once, before main runs: a test must not change
// the environment while Qt's threads (the message bus's among them) may read it. Each test
// finds the folder empty and leaves it empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"

namespace framework_test {

// Ids of the test resources.
inline constexpr std::uint32_t kMainResource = 128;  // menu, document string
inline constexpr std::uint32_t kRowMenu = 133;
inline constexpr std::uint32_t kStripBitmap = 128;  // 80 x 16, five images
inline constexpr std::uint32_t kRowBitmap = 139;    // 32 x 16, two images on white
inline constexpr std::uint32_t kChooserDialog = 134;
inline constexpr std::uint32_t kTextDialog = 140;
inline constexpr std::uint32_t kCaptionOkDialog = 100;
inline constexpr std::uint32_t kGreetingString = 57676;

// A menu 128 like the program's File menu, a row menu, strings, image strips and dialogs.
const framework::ResourceModule& TestResources();

// PNG bytes of a `width` x 16 strip: image i filled with colour i of a small palette, a white
// pixel in each top-left corner.
std::string StripPng(int width);

class FrameworkTest : public ::testing::Test {
  protected:
    FrameworkTest();
    ~FrameworkTest() override;

    // Deletes the Qt windows that closes left for later.
    static void FlushDeletes();
    // The process's registry folder, which DUNMERE_REGISTRY_DIR names.
    static const std::filesystem::path& RegistryDir();

    framework::ScopedResourceModule m_resources;
    framework::testing::ScriptedModalHost m_host;
    framework::ScopedModalHost m_hostGuard;
};

std::string Utf8(std::u16string_view text);

}  // namespace framework_test
