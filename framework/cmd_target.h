#pragma once

// Everything that can receive commands: the application, the document, windows. A target offers
// a command to its own message map and then to the targets it routes to; views route to their
// document, frames to their active view (and its document), themselves, then the application.

#include "framework/command_ids.h"
#include "framework/command_map.h"

namespace framework {

class CCmdUI;

// What a routed message asks for.
enum class CmdMsg {
    Command,       // run the handler
    UpdateState,   // run the state rule
    QueryHandler,  // only say whether a handler exists
};

class CCmdTarget {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Offers the message to this target and the ones it routes to; true when one took it.
    // For UpdateState, `cmdUI` is the state object; it is null otherwise.
    virtual bool OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI);

    // The application's wait cursor (nestable), shown while a handler works.
    void BeginWaitCursor();
    void EndWaitCursor();

  protected:
    // The target's own message map; derived classes fill it in their constructors.
    CommandMap& MessageMap() { return m_messageMap; }
    const CommandMap& MessageMap() const { return m_messageMap; }
    // This target's own entries only, without routing.
    bool OnOwnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI);

  private:
    CommandMap m_messageMap;
};

}  // namespace framework
