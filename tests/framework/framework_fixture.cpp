/*
 * Gives each framework test the same surroundings: an empty registry folder, one fixed set of
 * resources and a scripted host for dialogs. The folder is chosen once for the process, before
 * main, and emptied before and after each test. The resources are built on first use and then
 * shared. Tests depend on the ids, texts and control order set here, so a change in a template can
 * break checks elsewhere.
 */
#include "tests/framework/framework_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <cstdlib>

#include "framework/command_ids.h"
#include "platform/text_utf.h"
#include "tests/support/temp_dir.h"

namespace framework_test {

namespace {

// The registry folder of every test of this process, named in the settings while the process
// still has one thread.
class RegistryFolder {
  public:
    // The last argument replaces a value already in the environment, so the tests do not work in a
    // registry folder set outside.
    RegistryFolder() { ::setenv("DUNMERE_REGISTRY_DIR", m_dir.Path().c_str(), 1); }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

  private:
    test_support::TempDir m_dir;
};

const RegistryFolder kRegistryFolder;

// Removes the contents but keeps the folder, which the environment variable goes on naming. With
// the error code, a missing folder gives an empty loop instead of an exception.
void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

using framework::ControlKind;
using framework::DialogControl;
using framework::DialogTemplate;
using framework::MenuItemResource;

std::string StripPng(int width) {
    static const QRgb palette[] = {qRgb(200, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 200),
                                   qRgb(200, 200, 0), qRgb(0, 200, 200)};
    QImage image(width, 16, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < 16; ++y) {
            // One colour for each 16-pixel tile, starting over after five: column 35 lies in tile
            // 35 / 16 = 2 and is blue.
            image.setPixel(x, y, palette[(x / 16) % 5]);
        }
    }
    for (int x = 0; x < width; x += 16) {
        // A white pixel in the top left corner marks where each tile begins, so a tile cut out at
        // the wrong offset can be noticed.
        image.setPixel(x, 0, qRgb(255, 255, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Copies by length, so zero bytes inside the PNG data survive.
    return bytes.toStdString();
}

namespace {

DialogControl Control(int id, ControlKind kind, std::u16string text, int x, int y, int cx, int cy,
                      std::uint32_t style = 0) {
    DialogControl control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.rect = {x, y, cx, cy};
    control.style = style;
    return control;
}

framework::ResourceModule MakeResources() {
    framework::ResourceModule module;
    // The parts are found by position, so the empty ones must stay: without one of those newlines
    // "Test Document" would move from part 6 to part 5.
    module.strings[kMainResource] = u"Test\n\nTest\n\n\nTest.Document\nTest Document";
    module.strings[framework::AFX_IDS_APP_TITLE] = u"Test App";
    module.strings[kGreetingString] = u"File open failure!";
    module.strings[57669] = u"Main Memory";

    module.menus[kMainResource].items = {MenuItemResource::Popup(
        u"File",
        {MenuItemResource::Command(57601, u"Open..."), MenuItemResource::Command(57602, u"Close"),
         MenuItemResource::Separator(), MenuItemResource::Command(57616, u"Recent files", true),
         MenuItemResource::Separator(), MenuItemResource::Command(32773, u"About..."),
         MenuItemResource::Command(57665, u"Exit")})};
    module.menus[kRowMenu].items = {
        MenuItemResource::Popup(u"Row", {MenuItemResource::Command(32775, u"Extract..."),
                                         MenuItemResource::Command(32774, u"View..."),
                                         MenuItemResource::Command(32780, u"Property...")})};

    // The widths are multiples of the 16-pixel tile: 80 gives five tiles, 32 gives two, and the
    // icon's 16 gives one.
    module.bitmaps[kStripBitmap].data = StripPng(80);
    module.bitmaps[kRowBitmap].data = StripPng(32);
    module.icons[128].images = {StripPng(16)};

    DialogTemplate chooser;
    chooser.title = u"Save";
    chooser.rect = {0, 0, 143, 131};
    chooser.fontName = u"System";
    chooser.fontSize = 10;
    // The sorted style is set on purpose: the tests show that InsertString ignores it and
    // AddString follows it.
    const std::uint32_t comboStyle = framework::CBS_DROPDOWNLIST | framework::CBS_SORT |
                                     framework::WS_VSCROLL | framework::WS_TABSTOP;
    chooser.controls = {
        Control(1, ControlKind::DefaultPushButton, u"OK", 50, 74, 36, 12),
        Control(2, ControlKind::PushButton, u"Cancel", 94, 74, 36, 12),
        Control(framework::IDC_STATIC, ControlKind::StaticText, u"Folder:", 4, 26, 31, 10),
        Control(1000, ControlKind::ComboDropDownList, u"", 40, 24, 90, 70, comboStyle),
        Control(framework::IDC_STATIC, ControlKind::StaticText, u"Location:", 4, 44, 31, 10),
        Control(1001, ControlKind::ComboDropDownList, u"", 40, 42, 90, 70, comboStyle),
    };
    // Index 5 is the location list, the last entry above. This index and the tests' field
    // positions must change along with the order of the controls.
    chooser.controls[5].initialItems = {u"Main Memory"};
    module.dialogs[kChooserDialog] = chooser;

    DialogTemplate text;
    text.title = u"View";
    text.rect = {0, 0, 162, 162};
    text.fontName = u"System";
    text.fontSize = 10;
    // The edit starts with "draft" so that a test can see the first exchange replace it with the
    // empty member.
    text.controls = {
        Control(1013, ControlKind::MultiLineReadOnlyEdit, u"", 4, 20, 130, 100),
        Control(1020, ControlKind::Edit, u"draft", 4, 125, 130, 12, framework::WS_TABSTOP),
        Control(framework::IDC_STATIC, ControlKind::StaticText, u"View", 2, 1, 49, 9),
    };
    module.dialogs[kTextDialog] = text;

    DialogTemplate about;
    about.title = u"About Test";
    about.rect = {0, 0, 182, 170};
    about.fontName = u"System";
    about.fontSize = 8;
    // This template has no push buttons, so OK in the caption is the button that closes it.
    about.exStyle = framework::WS_EX_CAPTIONOKBTN;
    about.controls = {
        Control(framework::IDC_STATIC, ControlKind::Icon, u"", 6, 8, 20, 20),
        Control(framework::IDC_STATIC, ControlKind::StaticText, u"Test\nVersion 1", 32, 6, 108, 22),
    };
    // Entry 0 is the icon control; 128 is the icon stored in the module above.
    about.controls[0].iconId = 128;
    module.dialogs[kCaptionOkDialog] = about;
    return module;
}

}  // namespace

const framework::ResourceModule& TestResources() {
    // A local static is built on the first call, and each later call returns the same module.
    static const framework::ResourceModule module = MakeResources();
    return module;
}

// Emptied here as well as at the end, so nothing left behind earlier can reach this test.
FrameworkTest::FrameworkTest() : m_resources(TestResources()), m_hostGuard(m_host) {
    EmptyFolder(RegistryDir());
}

FrameworkTest::~FrameworkTest() {
    // Comes first, so widgets waiting for deletion go while the host and the resources, members of
    // this class, still exist, and the folder is emptied after them.
    FlushDeletes();
    EmptyFolder(RegistryDir());
}

const std::filesystem::path& FrameworkTest::RegistryDir() {
    return kRegistryFolder.Path();
}

void FrameworkTest::FlushDeletes() {
    // Objects given to deleteLater normally wait for an event loop, which many tests never run.
    // The null receiver means the pending deletions of all objects in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

}  // namespace framework_test
