#pragma once

// A target's message map: which commands it handles and which command states it rules on.
// Entries are looked up in the order they were added; the first matching entry wins.

#include <functional>
#include <vector>

#include "framework/command_ids.h"

namespace framework {

class CCmdUI;

class CommandMap {
  public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(CommandId)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    void OnCommand(CommandId id, Handler handler);
    void OnCommandRange(CommandId first, CommandId last, RangeHandler handler);
    void OnUpdateCommandUI(CommandId id, UpdateHandler handler);

    bool HasCommand(CommandId id) const;
    bool HasStateRule(CommandId id) const;
    // Runs the first handler of `id`; false when there is none.
    bool Execute(CommandId id) const;
    // Runs the first state rule of `cmdUI->m_nID`; false when there is none.
    bool Update(CCmdUI* cmdUI) const;

  private:
    struct CommandEntry {
        CommandId first;
        CommandId last;
        RangeHandler handler;
    };
    struct UpdateEntry {
        CommandId first;
        CommandId last;
        UpdateHandler handler;
    };
    const CommandEntry* FindCommand(CommandId id) const;
    const UpdateEntry* FindUpdate(CommandId id) const;

    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

}  // namespace framework
