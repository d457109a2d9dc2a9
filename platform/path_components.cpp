/*
 * Cuts device and host paths into components by their text alone, so symbolic links are not
 * followed. Device paths are first cut at a NUL and then split at both slashes, while host paths
 * split at '/' alone, so a backslash stays part of a host name. Both go through one splitter,
 * whose views point into the caller's string, which must outlive them. NormalizedHostPath rebuilds
 * a string from those components.
 */
#include "platform/path_components.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {
namespace {

// Works as a stack: "a/./b/../c" pushes "a" and "b", pops "b" and ends as "a", "c". A ".." that
// finds the stack empty is dropped, so "../x" gives "x".
template <typename Ch>
std::vector<std::basic_string_view<Ch>> SplitNormalized(std::basic_string_view<Ch> path,
                                                        bool slashOnly) {
    std::vector<std::basic_string_view<Ch>> components;
    const auto isSeparator = [slashOnly](Ch c) {
        return c == Ch('/') || (!slashOnly && c == Ch('\\'));
    };
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
        std::size_t end = i;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        const auto part = path.substr(i, end - i);
        i = end;
        // The part is empty only when trailing separators ran `i` to the end of the path.
        if (part.empty() || (part.size() == 1 && part[0] == Ch('.'))) {
            continue;
        }
        if (part.size() == 2 && part[0] == Ch('.') && part[1] == Ch('.')) {
            if (!components.empty()) {
                components.pop_back();
            }
            continue;
        }
        components.push_back(part);
    }
    return components;
}

std::u16string_view UpToNul(std::u16string_view path) {
    const auto nul = path.find(u'\0');
    return nul == std::u16string_view::npos ? path : path.substr(0, nul);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            return std::string(buffer.data());
        }
        // Only ERANGE means the buffer was too small. After any other failure, such as a removed
        // working directory, relative paths are taken from the root.
        if (errno != ERANGE) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::vector<std::u16string_view> DeviceComponents(std::u16string_view devicePath) {
    return SplitNormalized(UpToNul(devicePath), false);
}

bool DevicePathEndsInDirectory(std::u16string_view devicePath) {
    const auto path = UpToNul(devicePath);
    if (path.empty() || path.back() == u'\\' || path.back() == u'/') {
        return true;
    }
    // Only a whole last component counts: "a\.." is a directory, "a\b.." is not.
    const auto cut = path.find_last_of(u"\\/");
    const auto last = cut == std::u16string_view::npos ? path : path.substr(cut + 1);
    return last == u"." || last == u"..";
}

bool IsPlainDeviceComponent(std::u16string_view component) {
    if (component.empty() || component == u"." || component == u"..") {
        return false;
    }
    return std::none_of(component.begin(), component.end(),
                        [](char16_t c) { return c == u'\\' || c == u'/' || c == u'\0'; });
}

std::optional<DeviceLeafSplit> SplitPlainLeaf(std::u16string_view devicePath) {
    std::size_t start = devicePath.size();  // just after the last separator
    while (start > 0 && devicePath[start - 1] != u'\\' && devicePath[start - 1] != u'/') {
        --start;
    }
    const DeviceLeafSplit split{devicePath.substr(0, start), devicePath.substr(start)};
    // The leaf check already refuses a NUL in the leaf, so only the directory part is searched
    // here. "\a\b" splits into "\a\" and "b"; "\a\" has an empty leaf and gives nullopt.
    if (split.directory.find(u'\0') != std::u16string_view::npos ||
        !IsPlainDeviceComponent(split.leaf)) {
        return std::nullopt;
    }
    return split;
}

std::vector<std::string_view> HostComponents(std::string_view hostPath) {
    return SplitNormalized(hostPath, true);
}

std::string NormalizedHostPath(std::string_view hostPath) {
    std::string absolute;
    if (hostPath.empty() || hostPath.front() != '/') {
        absolute = CurrentDirectory();
        absolute.push_back('/');
    }
    absolute.append(hostPath);
    std::string result;
    // The views point into `absolute`, which must stay unchanged during the loop. From "/home",
    // "../x" becomes "/home/../x" and ends as "/x".
    for (const auto part : HostComponents(absolute)) {
        result.push_back('/');
        result.append(part);
    }
    return result.empty() ? std::string("/") : result;
}

std::string JoinHostPath(std::string base, std::string_view name) {
    // An empty base also gets a slash, so the result starts at the root. `name` is appended as it
    // stands, without normalising.
    if (base.empty() || base.back() != '/') {
        base.push_back('/');
    }
    base.append(name);
    return base;
}

}  // namespace platform
