/*
 * Stores command handlers and state rules as inclusive id ranges and runs the first one that
 * covers an id. Both lists are searched linearly, so an entry added earlier hides later ones that
 * overlap it. A false result tells the caller that no entry matched, not that a handler failed.
 */
#include "framework/command_map.h"

#include <algorithm>

#include "framework/cmd_ui.h"

namespace framework {

void CommandMap::OnCommand(CommandId id, Handler handler) {
    // A single command becomes a range of one id, and the wrapper drops the id its handler does
    // not take.
    m_commands.push_back({id, id, [h = std::move(handler)](CommandId) { h(); }});
}

void CommandMap::OnCommandRange(CommandId first, CommandId last, RangeHandler handler) {
    m_commands.push_back({first, last, std::move(handler)});
}

void CommandMap::OnUpdateCommandUI(CommandId id, UpdateHandler handler) {
    m_updates.push_back({id, id, std::move(handler)});
}

// The pointer leads into the vector, so adding another entry may invalidate it.
const CommandMap::CommandEntry* CommandMap::FindCommand(CommandId id) const {
    // Both ends count: a range from 57616 to 57619 covers four ids.
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [id](const auto& e) { return id >= e.first && id <= e.last; });
    return it == m_commands.end() ? nullptr : &*it;
}

const CommandMap::UpdateEntry* CommandMap::FindUpdate(CommandId id) const {
    const auto it = std::find_if(m_updates.begin(), m_updates.end(),
                                 [id](const auto& e) { return id >= e.first && id <= e.last; });
    return it == m_updates.end() ? nullptr : &*it;
}

bool CommandMap::HasCommand(CommandId id) const {
    return FindCommand(id) != nullptr;
}

bool CommandMap::HasStateRule(CommandId id) const {
    return FindUpdate(id) != nullptr;
}

bool CommandMap::Execute(CommandId id) const {
    const CommandEntry* entry = FindCommand(id);
    if (entry == nullptr) {
        return false;
    }
    // A copy, so that a handler which destroys the map's owner does not run a dead function.
    const RangeHandler handler = entry->handler;
    handler(id);
    return true;
}

bool CommandMap::Update(CCmdUI* cmdUI) const {
    if (cmdUI == nullptr) {
        return false;
    }
    const UpdateEntry* entry = FindUpdate(cmdUI->m_nID);
    if (entry == nullptr) {
        return false;
    }
    // Copied for the same reason as in Execute.
    const UpdateHandler handler = entry->handler;
    handler(cmdUI);
    return true;
}

}  // namespace framework
