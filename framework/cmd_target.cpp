/*
 * Answers each command message from the target's own map alone; passing it further along a route
 * is left to overrides of OnCmdMsg.
 */
#include "framework/cmd_target.h"

#include "framework/wait_cursor.h"

namespace framework {

bool CCmdTarget::OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) {
    return OnOwnCmdMsg(id, kind, cmdUI);
}

bool CCmdTarget::OnOwnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) {
    switch (kind) {
        case CmdMsg::Command:
            return m_messageMap.Execute(id);
        case CmdMsg::UpdateState:
            return m_messageMap.Update(cmdUI);
        case CmdMsg::QueryHandler:
            return m_messageMap.HasCommand(id);
    }
    return false;
}

void CCmdTarget::BeginWaitCursor() {
    // The qualifier is needed: an unqualified call would find this member and recurse endlessly.
    framework::BeginWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    framework::EndWaitCursor();
}

}  // namespace framework
