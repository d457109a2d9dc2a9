#pragma once

// An in-memory directory tree behind the workspace's DirectoryServices: entries with the
// attributes a test gives them, deletions that can be refused, and a log of every call. It lets
// a test give an entry flags the host cannot produce (none at all) and count enumerations.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "workspace/directory_services.h"

namespace workspace_test {

class FakeDirectoryTree final : public workspace::DirectoryServices {
  public:
    // Adds an entry under its full device path ("\W\s\c"). A directory holds children; anything
    // else is a file, whatever its flags.
    void AddFile(const std::u16string& path, std::uint32_t attributes = 0x20);
    void AddDirectory(const std::u16string& path, std::uint32_t attributes = 0x10);
    // Deleting or removing this entry fails; it stays.
    void Refuse(const std::u16string& path);

    bool Exists(const std::u16string& path) const;
    // Every path still present, sorted.
    std::vector<std::u16string> Paths() const;

    // "find PATTERN", "delete PATH" and "remove PATH" in call order, with "ok"/"fail".
    const std::vector<std::string>& Log() const { return m_log; }
    int Enumerations() const { return m_enumerations; }

    std::vector<platform::FindData> FindAll(std::u16string_view pattern) override;
    bool DeleteFile(std::u16string_view path) override;
    bool RemoveDirectory(std::u16string_view path) override;

  private:
    struct Node {
        std::uint32_t attributes = 0;
        bool directory = false;
    };
    std::map<std::u16string, Node> m_nodes;
    std::set<std::u16string> m_refused;
    std::vector<std::string> m_log;
    int m_enumerations = 0;
};

// The clearing as first described: enumerate, act on the first entry only, enumerate again
// after every deletion. The one-pass clearing must leave the same tree and make the same
// deletions in the same order.
void ClearByRestarting(workspace::DirectoryServices& services, const std::u16string& path);

}  // namespace workspace_test
