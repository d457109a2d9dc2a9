#pragma once

// A window: a command target bound to a Qt widget. Frames and views own the widgets they create;
// a CWnd that merely wraps a dialog control does not. Every operation on a window whose widget is
// gone (or was never made) does nothing and returns the empty result.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/cmd_target.h"
#include "framework/geometry.h"

class QWidget;

namespace framework {

// Window styles used by the program's windows and templates.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;

// The creation parameters a window's pre-creation hook may change.
struct CREATESTRUCT {
    std::uint32_t style = 0;
    std::u16string lpszClass;
    std::u16string lpszName;
};

class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override;

    // Binds this object to `widget` without taking ownership.
    void Attach(QWidget* widget);
    QWidget* Detach();
    QWidget* GetSafeHwnd() const;

    void SetWindowText(std::u16string_view text);
    std::u16string GetWindowText() const;

    // SW_SHOW or SW_HIDE.
    void ShowWindow(int command);
    // Paints pending changes at once.
    void UpdateWindow();
    bool IsWindowVisible() const;
    void SetFocus();
    // The name screen readers say for the window.
    void SetAccessibleName(std::u16string_view name);

    // The window's own area, origin at its top left corner.
    Rect GetClientRect() const;
    void ClientToScreen(Point* point) const;
    void ScreenToClient(Point* point) const;

    // Centres the window over `alternateOwner`, or over the screen when there is none.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Delivers `id` as the window would receive it from a menu: routed from this target on.
    // Returns true when a handler ran.
    virtual bool SendCommand(CommandId id);

    // Expires when this object is destroyed, so that code which runs a command can tell whether
    // the window survived it.
    std::weak_ptr<const void> GetLifeToken() const { return m_life; }

  private:
    QPointer<QWidget> m_widget;
    std::shared_ptr<const char> m_life = std::make_shared<const char>('\0');
};

}  // namespace framework
