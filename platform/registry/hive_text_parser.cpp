/*
 * Turns .reg text into a HiveDocument in one pass over its lines. ParseAll hands a line to
 * ParseSection, which selects the current key, or to ParseValue, which stores into that key, so a
 * value needs a section before it. ParseHexData draws its continuation lines from the same
 * LineReader, which keeps the line count right for both. The first fault ends the parse, and Run
 * then reports a line and a message in place of a document.
 */
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ascii_fold.h"
#include "platform/registry/hive_text.h"
#include "platform/registry/key_path.h"
#include "platform/registry/registry.h"

namespace platform::registry {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The text's lines with their 1-based numbers, a trailing CR removed from each.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool Next(std::string_view& line) {
        // The position may equal the size once, which yields the empty piece after a final line
        // break: "a\n" gives "a" and then "". The step to `end + 1` then goes past the size and
        // ends the reading.
        if (m_pos > m_text.size()) {
            return false;
        }
        auto end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos) {
            end = m_text.size();
        }
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_pos = end + 1;
        ++m_number;
        return true;
    }

    std::size_t Number() const { return m_number; }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_number = 0;
};

struct Fault {
    std::string what;
};

// Reads a quoted string with the \\ and \" escapes starting at s[0] == '"'; consumes it from
// `s` and returns its contents, or a fault.
bool ReadQuoted(std::string_view& s, std::string& out, Fault& fault) {
    out.clear();
    std::size_t i = 1;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            // Leaves in `s` only what follows the closing quote, so that the caller can look for
            // '=' or for stray text. On a fault `s` stays as it was.
            s.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            // A backslash at the end of the text or before any other character is a fault. A path
            // written with single backslashes is therefore refused, not read wrongly.
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
                fault.what = "unknown escape in a quoted string";
                return false;
            }
            out.push_back(s[i + 1]);
            i += 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    fault.what = "unterminated quoted string";
    return false;
}

bool ParseHexNumber(std::string_view digits, std::uint32_t& value) {
    // Eight hex digits fill 32 bits exactly, so the conversion below cannot overflow.
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // the end has to be compared too: "1g" would otherwise read as 1. It skips no spaces and takes
    // no "0x".
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc{} && end == digits.data() + digits.size();
}

// "aa,bb,cc" (spaces allowed around the bytes, an empty list allowed).
bool ParseHexBytes(std::string_view list, std::string& out, Fault& fault) {
    out.clear();
    list = Trim(list);
    if (list.empty()) {
        return true;
    }
    while (true) {
        const auto comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        std::uint32_t byte = 0;
        // Two digits at most keep the number within one byte. An empty item, as in "01,,02" or
        // after a trailing comma, fails in ParseHexNumber.
        if (item.size() > 2 || !ParseHexNumber(item, byte)) {
            fault.what = "bad byte in a hex list";
            return false;
        }
        out.push_back(static_cast<char>(byte));
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

// Good for one text only: Run uses up the lines and moves the document out. It holds views of the
// text and the root name, so both must outlive it.
class Parser {
  public:
    Parser(std::string_view text, std::string_view rootName) : m_lines(text), m_root(rootName) {}

    HiveParseResult Run() {
        HiveParseResult result;
        Fault fault;
        if (ParseAll(fault)) {
            result.document = std::move(m_document);
        } else {
            // The number of the line read last. For a bad byte in a continued hex list that is the
            // list's last line, because the bytes are parsed only after the pieces are joined.
            result.errorLine = m_lines.Number();
            result.error = std::move(fault.what);
        }
        return result;
    }

  private:
    bool ParseAll(Fault& fault) {
        std::string_view line;
        bool sawHeader = false;
        while (m_lines.Next(line)) {
            if (m_lines.Number() == 1 && line.starts_with(kByteOrderMark)) {
                line.remove_prefix(kByteOrderMark.size());
            }
            line = Trim(line);
            if (line.empty()) {
                continue;
            }
            if (!sawHeader) {
                // Blank lines may come before the header, but a comment may not, since ';' is
                // looked at only further down.
                if (line != kHeader4 && line != kHeader5) {
                    fault.what = "the file does not start with REGEDIT4";
                    return false;
                }
                sawHeader = true;
                continue;
            }
            if (line.front() == ';') {
                continue;
            }
            const bool ok = line.front() == '[' ? ParseSection(line, fault)
                            : (line.front() == '"' || line.front() == '@') ? ParseValue(line, fault)
                                                                           : Unknown(fault);
            if (!ok) {
                return false;
            }
        }
        // A text of nothing but blank lines arrives here without a header and gives an empty
        // document.
        return true;
    }

    static bool Unknown(Fault& fault) {
        fault.what = "a line that is neither a key nor a value";
        return false;
    }

    bool ParseSection(std::string_view line, Fault& fault) {
        // A lone "[" fails here as well, so the line has at least two characters when `size() - 2`
        // is taken.
        if (line.back() != ']') {
            fault.what = "a key line without its closing ']'";
            return false;
        }
        std::string_view name = line.substr(1, line.size() - 2);
        if (name.starts_with('-')) {
            fault.what = "a key deletion, which belongs to a patch file";
            return false;
        }
        // The root must be the whole name or be followed by a backslash; otherwise
        // "HKEY_CURRENT_USERS" would pass as a key under "HKEY_CURRENT_USER".
        if (name.size() < m_root.size() ||
            !EqualsNoCaseAscii(name.substr(0, m_root.size()), m_root) ||
            (name.size() > m_root.size() && name[m_root.size()] != '\\')) {
            fault.what = "a key outside " + std::string(m_root);
            return false;
        }
        // Drops the root and the backslash after it. For the root's own section there is no
        // backslash: the name has 17 characters and 18 would be dropped, so the minimum keeps the
        // count in range and leaves the empty path.
        name.remove_prefix(std::min(name.size(), m_root.size() + 1));
        if (!IsValidKeyPath(name)) {
            fault.what = "a key name with an empty component";
            return false;
        }
        // Kept by position: adding keys may move the ones already read.
        m_currentKey = m_document.FindOrAddKeyIndex(name);
        // Keeps one value index for each key position. A section that names an earlier key again
        // finds that key's index already filled, so its values merge with the ones read before.
        if (m_currentKey >= m_valueIndexes.size()) {
            m_valueIndexes.resize(m_currentKey + 1);
        }
        m_inSection = true;
        return true;
    }

    bool ParseValue(std::string_view line, Fault& fault) {
        if (!m_inSection) {
            fault.what = "a value before the first key";
            return false;
        }
        HiveValue value;
        // '@' leaves the name empty, which is how the default value is held; a quoted empty name
        // comes to the same.
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else if (!ReadQuoted(line, value.name, fault)) {
            return false;
        }
        line = Trim(line);
        if (!line.starts_with('=')) {
            fault.what = "a value name without '='";
            return false;
        }
        line = Trim(line.substr(1));
        if (!ParseData(line, value, fault)) {
            return false;
        }
        SetValue(std::move(value));
        return true;
    }

    // HiveKey::SetValue through an index of the key's value names: a later value of the same
    // name replaces the earlier one in place, and a key of many values costs no search each.
    void SetValue(HiveValue value) {
        HiveKey& key = m_document.KeyAt(m_currentKey);
        auto& index = m_valueIndexes[m_currentKey];
        // The size is taken before the push, so it is the position the new value will get. With
        // "File1" and then "FILE1", the second finds the slot of the first and replaces its type
        // and data, while the spelling "File1" stays. The positions hold only as long as nothing
        // removes or reorders values during the parse.
        const auto [slot, added] = index.try_emplace(FoldedAscii(value.name), key.values.size());
        if (added) {
            key.values.push_back(std::move(value));
            return;
        }
        HiveValue& held = key.values[slot->second];
        held.type = value.type;
        held.data = std::move(value.data);
    }

    bool ParseData(std::string_view data, HiveValue& value, Fault& fault) {
        if (data.starts_with('"')) {
            value.type = kRegSz;
            if (!ReadQuoted(data, value.data, fault)) {
                return false;
            }
            if (!Trim(data).empty()) {
                fault.what = "text after a quoted string";
                return false;
            }
            return true;
        }
        if (data.starts_with("dword:")) {
            std::uint32_t number = 0;
            if (!ParseHexNumber(data.substr(6), number)) {
                fault.what = "a dword that is not 1 to 8 hex digits";
                return false;
            }
            value.type = kRegDword;
            value.data.clear();
            // The lowest byte goes first, whatever the host's byte order: dword:00000104 is stored
            // as 04 01 00 00. DwordOf in the writer reverses this.
            for (int shift = 0; shift < 32; shift += 8) {
                value.data.push_back(static_cast<char>((number >> shift) & 0xFF));
            }
            return true;
        }
        if (data.starts_with("hex")) {
            return ParseHexData(data.substr(3), value, fault);
        }
        if (data == "-") {
            fault.what = "a value deletion, which belongs to a patch file";
            return false;
        }
        fault.what = "a value of unknown form";
        return false;
    }

    // After "hex": ":" or "(N):", then the byte list, continued on the next lines while a
    // line ends in '\'.
    bool ParseHexData(std::string_view rest, HiveValue& value, Fault& fault) {
        // Plain "hex:" keeps this type, and hex(N) overwrites it below. Any N is accepted with any
        // number of bytes, so hex(4) may hold a dword that is not four bytes long.
        value.type = kRegBinary;
        if (rest.starts_with('(')) {
            const auto close = rest.find(')');
            if (close == std::string_view::npos ||
                !ParseHexNumber(rest.substr(1, close - 1), value.type)) {
                fault.what = "a bad type in hex(N)";
                return false;
            }
            rest.remove_prefix(close + 1);
        }
        if (!rest.starts_with(':')) {
            fault.what = "hex data without ':'";
            return false;
        }
        rest.remove_prefix(1);
        std::string list;
        std::string_view piece = Trim(rest);
        // Each piece is trimmed first, so spaces after the backslash do no harm, and "01,\"
        // followed by "  02" joins to "01,02". Continuation lines bypass ParseAll: a comment among
        // them is taken as list text and a blank line ends the list.
        while (piece.ends_with('\\')) {
            list.append(piece.substr(0, piece.size() - 1));
            std::string_view next;
            if (!m_lines.Next(next)) {
                fault.what = "a hex list continued past the end of the file";
                return false;
            }
            piece = Trim(next);
        }
        list.append(piece);
        if (!ParseHexBytes(list, value.data, fault)) {
            return false;
        }
        // A string stored as bytes carries its terminator; the document holds strings without.
        if (value.type == kRegSz && !value.data.empty() && value.data.back() == '\0') {
            // Only one NUL is taken off: 61,00 becomes "a", while 61,00,00 keeps a NUL that
            // belongs to the string.
            value.data.pop_back();
        }
        return true;
    }

    LineReader m_lines;
    std::string_view m_root;
    HiveDocument m_document;
    std::size_t m_currentKey = 0;
    // By key position: the key's value names, folded, and their positions.
    std::vector<std::unordered_map<std::string, std::size_t>> m_valueIndexes;
    // Tells whether m_currentKey means anything yet, as its initial 0 is also the position of the
    // first key.
    bool m_inSection = false;
};

}  // namespace

HiveParseResult ParseHiveText(std::string_view text, std::string_view rootName) {
    return Parser(text, rootName).Run();
}

}  // namespace platform::registry
