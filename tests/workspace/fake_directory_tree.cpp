/*
 * Keeps a directory tree in one map keyed by full path, where a child belongs to its parent only
 * through the text of its path. FindAll, DeleteFile and RemoveDirectory work on that map and write
 * to one shared log, so a test can compare the order of calls across all three. ClearByRestarting
 * uses nothing but the DirectoryServices interface, so it can run on this tree as a simple model
 * to hold another way of clearing against.
 */
#include "fake_directory_tree.h"

#include <algorithm>

#include "platform/bounded_string.h"
#include "platform/text_utf.h"

namespace workspace_test {

namespace {

// "\W\s\c" gives "\W\s", while "\W" and a path without a backslash both give an empty string.
std::u16string Parent(const std::u16string& path) {
    const auto slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Only a to z are folded; other characters compare by their code units.
std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return folded;
}

std::string Narrow(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

}  // namespace

// Adding a path again replaces its node. The parent is not checked: a child of an absent folder is
// stored, but FindAll on that folder finds nothing.
void FakeDirectoryTree::AddFile(const std::u16string& path, std::uint32_t attributes) {
    m_nodes[path] = Node{attributes, false};
}

// Being a directory is stored apart from the attributes, so one added with 0x11 or 0 still holds
// children here, while a caller of FindAll sees only the flags.
void FakeDirectoryTree::AddDirectory(const std::u16string& path, std::uint32_t attributes) {
    m_nodes[path] = Node{attributes, true};
}

void FakeDirectoryTree::Refuse(const std::u16string& path) {
    m_refused.insert(path);
}

bool FakeDirectoryTree::Exists(const std::u16string& path) const {
    return m_nodes.contains(path);
}

std::vector<std::u16string> FakeDirectoryTree::Paths() const {
    std::vector<std::u16string> paths;
    for (const auto& [path, node] : m_nodes) {
        paths.push_back(path);
    }
    return paths;
}

std::vector<platform::FindData> FakeDirectoryTree::FindAll(std::u16string_view pattern) {
    // Counted and logged before any check, so an enumeration that finds nothing counts too.
    ++m_enumerations;
    m_log.push_back("find " + Narrow(pattern));
    std::vector<platform::FindData> found;
    constexpr std::u16string_view kAll = u"\\*.*";
    if (!pattern.ends_with(kAll)) {
        return found;
    }
    // "\W\*.*" without its last four characters is "\W".
    const std::u16string dir(pattern.substr(0, pattern.size() - kAll.size()));
    const auto it = m_nodes.find(dir);
    if (it == m_nodes.end() || !it->second.directory) {
        return found;
    }
    for (const auto& [path, node] : m_nodes) {
        // The second condition matters for an empty dir: an empty path is its own parent, and
        // substr(1) on it would throw.
        if (Parent(path) == dir && path != dir) {
            platform::FindData entry;
            entry.dwFileAttributes = node.attributes;
            platform::CopyBounded(entry.cFileName,
                                  std::u16string_view(path).substr(dir.size() + 1));
            found.push_back(entry);
        }
    }
    // The platform's order: names sorted case-insensitively.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return Folded(platform::BoundedView(a.cFileName)) <
               Folded(platform::BoundedView(b.cFileName));
    });
    return found;
}

bool FakeDirectoryTree::DeleteFile(std::u16string_view path) {
    const std::u16string key(path);
    const auto it = m_nodes.find(key);
    const bool ok = it != m_nodes.end() && !it->second.directory && !m_refused.contains(key);
    if (ok) {
        m_nodes.erase(it);
    }
    m_log.push_back("delete " + Narrow(path) + (ok ? " ok" : " fail"));
    return ok;
}

bool FakeDirectoryTree::RemoveDirectory(std::u16string_view path) {
    const std::u16string key(path);
    const auto it = m_nodes.find(key);
    bool ok = it != m_nodes.end() && it->second.directory && !m_refused.contains(key);
    if (ok) {
        // As on the platform, a folder that still has a child cannot be removed; direct children
        // are enough to look for.
        ok = std::none_of(m_nodes.begin(), m_nodes.end(),
                          [&key](const auto& node) { return Parent(node.first) == key; });
    }
    if (ok) {
        m_nodes.erase(key);
    }
    m_log.push_back("remove " + Narrow(path) + (ok ? " ok" : " fail"));
    return ok;
}

// Each round either takes one entry away or returns, so the loop ends.
void ClearByRestarting(workspace::DirectoryServices& services, const std::u16string& path) {
    for (;;) {
        const auto entries = services.FindAll(path + u"\\*.*");
        if (entries.empty()) {
            return;
        }
        const platform::FindData& first = entries.front();
        const std::u16string child =
            path + u"\\" + std::u16string(platform::BoundedView(first.cFileName));
        // Any flag besides 0x10 makes the entry a file: 0x10 leaves 0 and is a folder, 0x12 leaves
        // 0x02 and is a file. An entry with no flags also leaves 0, so it is treated as a folder.
        if ((first.dwFileAttributes & ~0x10u) != 0) {
            if (!services.DeleteFile(child)) {
                return;
            }
        } else {
            // The call returns nothing, so a stop further down shows only in the next step: the
            // entry left behind makes removing the child fail.
            ClearByRestarting(services, child);
            if (!services.RemoveDirectory(child)) {
                return;
            }
        }
    }
}

}  // namespace workspace_test
