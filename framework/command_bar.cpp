/*
 * Builds the frame's command bar as a Qt tool bar and turns clicks on it into calls on the frame.
 * Create has to come first, because the methods that add widgets return false without one, and
 * AddBitmap has to precede the AddButtons call that uses its images. Each adding method appends to
 * m_entries in the order the widgets go on the bar. Tooltips, state updates, Items and the
 * simulated presses all walk that list, so its order and the bar's must stay the same.
 */
#include "framework/command_bar.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSizePolicy>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "framework/cmd_ui.h"
#include "framework/frame_wnd.h"
#include "framework/image_list.h"
#include "framework/menu_qt.h"
#include "framework/resource_module.h"
#include "framework/text_qt.h"

namespace framework {

// One item of the bar. Qt deletes the button along with the tool bar, and the QPointer then turns
// null, so code that walks the entries tests it first. Separators hold null from the start.
struct CCommandBar::Entry {
    ItemKind kind;
    CommandId id = 0;
    int image = -1;
    int popup = -1;  // menu buttons: the popup's position in the bar's menu
    QPointer<QToolButton> button;
};

namespace {

// The state object of one button: a rule's Enable reaches the button itself.
class ButtonCmdUI final : public CCmdUI {
  public:
    explicit ButtonCmdUI(QToolButton* button) : m_button(button) {}
    void Enable(bool on) override {
        // The base call records that a rule spoke. Without it, DoUpdate would go on to its handler
        // test and overwrite the state the rule chose.
        CCmdUI::Enable(on);
        if (m_button != nullptr) {
            m_button->setEnabled(on);
        }
    }

  private:
    QToolButton* m_button;
};

}  // namespace

CCommandBar::CCommandBar() : m_context(std::make_unique<QObject>()) {}

// Defined here because destroying m_entries needs the complete Entry, which the header only
// declares.
CCommandBar::~CCommandBar() = default;

QToolBar* CCommandBar::Widget() const {
    // The cast holds because Create attaches a QToolBar; attaching another kind of widget to this
    // object would break it.
    return static_cast<QToolBar*>(GetSafeHwnd());
}

bool CCommandBar::Create(CFrameWnd* frame) {
    // The last test refuses a second Create, which would put another bar in the frame and lose
    // track of the first.
    if (frame == nullptr || frame->Widget() == nullptr || Widget() != nullptr) {
        return false;
    }
    m_pFrame = frame;
    auto* bar = new QToolBar(frame->Widget());
    bar->setObjectName(QStringLiteral("CommandBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // A main window's context menu offers this action for hiding a tool bar. Kept invisible, it
    // gives the user no way there to lose the menu.
    bar->toggleViewAction()->setVisible(false);
    frame->Widget()->addToolBar(Qt::TopToolBarArea, bar);
    Attach(bar);
    return true;
}

void CCommandBar::SetOverflowName(std::u16string_view name) {
    // Qt's button that opens the items a narrow window has no room for; a screen reader would
    // otherwise find it nameless.
    if (QToolBar* bar = Widget()) {
        // The lookup relies on the object name Qt gives the button internally. If no child has
        // that name, nothing is set.
        if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
            more->setAccessibleName(ToQString(name));
            more->setToolTip(ToQString(name));
        }
    }
}

bool CCommandBar::InsertMenuBar(std::uint32_t menuId) {
    QToolBar* bar = Widget();
    auto menu = std::make_unique<CMenu>();
    if (bar == nullptr || !menu->LoadMenu(menuId)) {
        return false;
    }
    // Replaced only after the load succeeded, so a failed call leaves the earlier menu in place.
    m_menu = std::move(menu);
    for (int i = 0; i < m_menu->GetMenuItemCount(); ++i) {
        // Items that open no popup get no button, but i still counts them. With popups at
        // positions 0 and 2, the entries store 0 and 2, while OpenMenu(1) opens the second button.
        if (m_menu->GetSubMenu(i) == nullptr) {
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setText(MenuTextWithAccessKey(
            m_menu->GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION), m_menuAccessKeys));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* popup = new QMenu(button);
        button->setMenu(popup);
        // The states are asked for each time the menu opens, then the menu is shown afresh.
        QObject::connect(popup, &QMenu::aboutToShow, m_context.get(), [this, popup, i] {
            // The popup is looked up by position at each opening, so the handler follows the
            // current m_menu and holds no pointer into an earlier one.
            if (CMenu* source = m_menu ? m_menu->GetSubMenu(i) : nullptr) {
                m_pFrame->OnInitMenuPopup(source);
                FillQMenu(*popup, *source);
            }
        });
        QObject::connect(popup, &QMenu::triggered, m_context.get(), [this](QAction* action) {
            const CommandId id = action->data().toUInt();
            // An action without data reads as 0 and sends nothing.
            if (id != 0) {
                m_pFrame->SendCommand(id);
            }
        });
        bar->addWidget(button);
        m_entries.push_back({ItemKind::Menu, 0, -1, i, button});
    }
    ApplyToolTips();
    return true;
}

CMenu* CCommandBar::GetMenu() {
    return m_menu.get();
}

// All or nothing: m_images grows only when the strip yields at least `count` images, and surplus
// ones are dropped. If a first call adds 10 images and returns 0, the next returns 10, and its
// images are used as iBitmap 10 and up.
int CCommandBar::AddBitmap(std::uint32_t bitmapId, int count, int cx, int cy) {
    const BitmapResource* bitmap = FindBitmapResource(bitmapId);
    if (bitmap == nullptr || count <= 0) {
        return -1;
    }
    const QImage strip = QImage::fromData(reinterpret_cast<const uchar*>(bitmap->data.data()),
                                          static_cast<int>(bitmap->data.size()));
    if (strip.isNull() || strip.height() < cy) {
        return -1;
    }
    // Only the top cy rows are cut up; a taller bitmap loses the rest.
    std::vector<QPixmap> images =
        SplitImageStrip(strip.copy(0, 0, strip.width(), cy), cx, CLR_NONE);
    if (static_cast<int>(images.size()) < count) {
        return -1;
    }
    const int first = static_cast<int>(m_images.size());
    m_images.insert(m_images.end(), images.begin(), images.begin() + count);
    return first;
}

bool CCommandBar::AddButtons(std::span<const TBBUTTON> buttons) {
    QToolBar* bar = Widget();
    if (bar == nullptr) {
        return false;
    }
    // All entries are checked before any is added, so a bad image index leaves the bar unchanged.
    // With 5 images, index 4 passes and 5 fails; a separator's index is ignored.
    for (const TBBUTTON& entry : buttons) {
        if ((entry.fsStyle & TBSTYLE_SEP) == 0 &&
            (entry.iBitmap < 0 || static_cast<std::size_t>(entry.iBitmap) >= m_images.size())) {
            return false;
        }
    }
    for (const TBBUTTON& entry : buttons) {
        if ((entry.fsStyle & TBSTYLE_SEP) != 0) {
            bar->addSeparator();
            m_entries.push_back({ItemKind::Separator, 0, -1, -1, nullptr});
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setIcon(QIcon(m_images[static_cast<std::size_t>(entry.iBitmap)]));
        button->setEnabled((entry.fsState & TBSTATE_ENABLED) != 0);
        // Copied for the click handler, which runs long after the caller's span may be gone.
        const CommandId id = entry.idCommand;
        QObject::connect(button, &QToolButton::clicked, m_context.get(),
                         [this, id] { m_pFrame->SendCommand(id); });
        bar->addWidget(button);
        m_entries.push_back({ItemKind::Button, id, entry.iBitmap, -1, button});
    }
    ApplyToolTips();
    return true;
}

bool CCommandBar::AddAdornments(std::uint32_t flags) {
    QToolBar* bar = Widget();
    if (bar == nullptr) {
        return false;
    }
    // The adornments sit at the far end of the bar.
    auto* spacer = new QWidget(bar);
    // The expanding spacer takes the free width and pushes what follows to the far end. Buttons
    // added after this call would therefore land beyond the adornments.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    const auto add = [&](ItemKind kind, const QString& text, QStyle::StandardPixmap icon,
                         CommandId id) {
        auto* button = new QToolButton(bar);
        button->setText(text);
        button->setIcon(bar->style()->standardIcon(icon));
        bar->addWidget(button);
        m_entries.push_back({kind, id, -1, -1, button});
        return button;
    };
    if ((flags & CMDBAR_HELP) != 0) {
        add(ItemKind::Help, QStringLiteral("?"), QStyle::SP_TitleBarContextHelpButton, 0);
    }
    if ((flags & CMDBAR_OK) != 0) {
        QToolButton* ok = add(ItemKind::Ok, QStringLiteral("OK"), QStyle::SP_DialogOkButton, 1);
        QObject::connect(ok, &QToolButton::clicked, m_context.get(),
                         [this] { m_pFrame->SendCommand(1); });
    }
    QToolButton* close =
        add(ItemKind::Close, QStringLiteral("Close"), QStyle::SP_TitleBarCloseButton, 0);
    // Close calls the frame directly and sends no command, so its entry carries id 0.
    QObject::connect(close, &QToolButton::clicked, m_context.get(), [this] { m_pFrame->Close(); });
    return true;
}

bool CCommandBar::AddToolTips(int count, const char16_t* const* texts) {
    if (count < 0 || (count > 0 && texts == nullptr)) {
        return false;
    }
    m_tooltips.clear();
    for (int i = 0; i < count; ++i) {
        // A null text is stored as an empty one, so the texts after it keep their positions.
        m_tooltips.emplace_back(texts[i] != nullptr ? texts[i] : u"");
    }
    ApplyToolTips();
    return true;
}

void CCommandBar::SetBarStyle(std::uint32_t style) {
    m_barStyle = style;
    ApplyToolTips();
}

void CCommandBar::ApplyToolTips() {
    const bool shown = (m_barStyle & CBRS_TOOLTIPS) != 0;
    std::size_t next = 0;
    for (Entry& entry : m_entries) {
        if (entry.kind != ItemKind::Menu && entry.kind != ItemKind::Button) {
            continue;
        }
        // The index advances for menu and picture buttons only, and even when the widget is gone,
        // so later texts do not shift. With two menus, a separator and two buttons, the buttons
        // take texts 2 and 3.
        const std::size_t index = next++;
        if (entry.button == nullptr) {
            continue;
        }
        const bool has = shown && index < m_tooltips.size();
        entry.button->setToolTip(has ? ToQString(m_tooltips[index]) : QString());
        // A picture button says what it does through its tooltip's text, shown or not.
        if (entry.kind == ItemKind::Button && index < m_tooltips.size()) {
            entry.button->setAccessibleName(ToQString(m_tooltips[index]));
        }
    }
}

std::vector<CCommandBar::Item> CCommandBar::Items() const {
    std::vector<Item> items;
    for (const Entry& entry : m_entries) {
        Item item{entry.kind, 0, {}, -1, true, {}};
        item.id = entry.id;
        item.image = entry.image;
        if (entry.button != nullptr) {
            // isEnabled also reflects the parents: while the frame is disabled, its buttons report
            // disabled here.
            item.enabled = entry.button->isEnabled();
            item.tooltip = entry.button->toolTip().toStdU16String();
        }
        if (entry.kind == ItemKind::Menu && m_menu) {
            // Read from the menu, since the button's own text was altered to show an access key.
            item.text = m_menu->GetMenuString(static_cast<unsigned>(entry.popup), MF_BYPOSITION);
        } else if (entry.button != nullptr && entry.kind != ItemKind::Button) {
            item.text = entry.button->text().toStdU16String();
        }
        items.push_back(std::move(item));
    }
    return items;
}

void CCommandBar::UpdateButtonStates() {
    if (m_pFrame == nullptr) {
        return;
    }
    // A state rule may run code that destroys this bar. The token reveals that without touching
    // the object, and the loop must stop before it reads m_entries again.
    const std::weak_ptr<const void> life = GetLifeToken();
    for (const Entry& entry : m_entries) {
        if (entry.kind != ItemKind::Button || entry.button == nullptr) {
            continue;
        }
        ButtonCmdUI state(entry.button);
        state.m_nID = entry.id;
        // With true, a button that has neither a state rule nor a command handler along the route
        // is disabled.
        state.DoUpdate(*m_pFrame, true);
        if (life.expired()) {
            return;
        }
    }
}

bool CCommandBar::OpenMenu(int position) {
    int seen = 0;
    for (const Entry& entry : m_entries) {
        // The short circuit makes `seen` count menu entries only. For position 1, the first menu
        // compares 0 and is skipped, and the second compares 1 and opens. A negative or too large
        // position matches none.
        if (entry.kind != ItemKind::Menu || seen++ != position) {
            continue;
        }
        if (entry.button == nullptr) {
            return false;
        }
        // A local copy, because the menu runs its own event loop and a command chosen there may
        // destroy the entry.
        QPointer<QToolButton> button = entry.button;
        button->showMenu();
        return true;
    }
    return false;
}

// Goes through the widget's click, so it takes the same path as a real tap. The first button with
// the id wins, and the loop ends at once because the command may have destroyed the bar.
void CCommandBar::PressButton(CommandId id) {
    for (const Entry& entry : m_entries) {
        if (entry.kind == ItemKind::Button && entry.id == id && entry.button != nullptr) {
            // A disabled button takes no tap.
            QPointer<QToolButton> button = entry.button;
            button->click();
            return;
        }
    }
}

void CCommandBar::PressCloseButton() {
    for (const Entry& entry : m_entries) {
        if (entry.kind == ItemKind::Close && entry.button != nullptr) {
            QPointer<QToolButton> button = entry.button;
            // Closing may destroy the bar and m_entries, so nothing is read after this.
            button->click();
            return;
        }
    }
}

}  // namespace framework
