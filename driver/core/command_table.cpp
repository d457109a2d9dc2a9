/*
 * Keeps handlers in a map by line name, where the first registration wins, and end checks in the
 * order they were added.
 */
#include "driver/core/command_table.h"

#include <utility>

namespace driver {

bool CommandTable::Add(std::string name, CommandHandler handler) {
    return m_handlers.try_emplace(std::move(name), std::move(handler)).second;
}

const CommandHandler* CommandTable::Find(std::string_view name) const {
    const auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

void CommandTable::AddEndCheck(EndCheck check) {
    m_endChecks.push_back(std::move(check));
}

}  // namespace driver
