#pragma once

// The frame's command bar: a tool bar holding the menu (one button per popup), image buttons cut
// from one bitmap strip, separators, and the adornments (the close button). Tooltips come from an
// array of texts, one per item in bar order (menu buttons, then buttons; separators and
// adornments take none), and show once the bar's style has the tooltips flag.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <QChar>
#include <QObject>
#include <QPixmap>

#include "framework/command_ids.h"
#include "framework/menu.h"
#include "framework/wnd.h"

class QToolBar;

namespace framework {

class CFrameWnd;

inline constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr std::uint8_t TBSTYLE_BUTTON = 0x00;
inline constexpr std::uint8_t TBSTYLE_SEP = 0x01;
inline constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
// Adornment flags; the close button is always added.
inline constexpr std::uint32_t CMDBAR_HELP = 0x0001;
inline constexpr std::uint32_t CMDBAR_OK = 0x0002;

struct TBBUTTON {
    int iBitmap = 0;
    CommandId idCommand = 0;
    std::uint8_t fsState = 0;
    std::uint8_t fsStyle = 0;
    std::uintptr_t dwData = 0;
    std::intptr_t iString = -1;
};

class CCommandBar : public CWnd {
  public:
    enum class ItemKind { Menu, Button, Separator, Close, Help, Ok };
    struct Item {
        ItemKind kind;
        CommandId id = 0;     // buttons
        std::u16string text;  // menu buttons: the popup's title
        int image = -1;       // buttons: index in the bar's images
        bool enabled = true;
        std::u16string tooltip;  // as shown: empty without the tooltips flag
    };

    CCommandBar();
    ~CCommandBar() override;

    // Makes the bar's widget in `frame`'s window.
    bool Create(CFrameWnd* frame);
    // The name of the button that shows the items a narrow window has no room for.
    void SetOverflowName(std::u16string_view name);
    QToolBar* Widget() const;

    // Loads menu `menuId` and puts one menu button per popup on the bar.
    bool InsertMenuBar(std::uint32_t menuId);
    // The bar's menu; null before InsertMenuBar.
    CMenu* GetMenu();

    // Adds `count` images of `cx` by `cy` pixels from bitmap `bitmapId`. Returns the index of the
    // first image added, -1 on failure.
    int AddBitmap(std::uint32_t bitmapId, int count, int cx = 16, int cy = 16);
    // Appends the buttons; false when one names an image the bar does not have.
    bool AddButtons(std::span<const TBBUTTON> buttons);
    // Adds the close button (and help or OK buttons when their flags are given).
    bool AddAdornments(std::uint32_t flags);
    // Sets the tooltip texts (copied), one per item in bar order.
    bool AddToolTips(int count, const char16_t* const* texts);

    std::uint32_t GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(std::uint32_t style);

    // What the bar shows, item by item.
    std::vector<Item> Items() const;

    // Requests every button's state through the frame's routing and applies it.
    void UpdateButtonStates();
    // Opens the menu of the bar's menu button `position` (0: the first), as a click on it does;
    // returns when the menu has closed. False when there is no such menu.
    bool OpenMenu(int position);
    // What a tap on a button or on the close button does.
    void PressButton(CommandId id);
    void PressCloseButton();

  private:
    struct Entry;
    void ApplyToolTips();

    CFrameWnd* m_pFrame = nullptr;
    // Receiver of the widgets' signals: when the bar goes, so do its connections.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<CMenu> m_menu;
    std::vector<QPixmap> m_images;
    std::vector<Entry> m_entries;
    std::vector<std::u16string> m_tooltips;
    // The access keys the menu buttons show, one each.
    std::set<QChar> m_menuAccessKeys;
    std::uint32_t m_barStyle = 0;
};

}  // namespace framework
