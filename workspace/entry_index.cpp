#include "workspace/entry_index.h"

#include "archive/dos_date.h"
#include "archive/entry_names.h"
#include "archive/entry_renames.h"
#include "platform/settings.h"

namespace workspace {

std::optional<EntryRecordIndex> EntryRecordIndex::Build(const char16_t* archivePath) {
    // The same open, names and records as a lookup by name, so every name finds what such a
    // lookup would find: a walk that stops early at an unreadable record stops here too.
    const std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(archivePath);
    if (!walked) {
        return std::nullopt;
    }
    return Of(*walked);
}

EntryRecordIndex EntryRecordIndex::Of(const archive::CentralDirectory& walked) {
    EntryRecordIndex index;
    index.m_codePage = platform::AnsiCodePage();
    // Sized once for every entry: growing by doubling would hold each buffer twice over while
    // it moves. Base names are no longer than the stored names.
    index.m_entries.reserve(walked.size());
    index.m_names.reserve(walked.NameBytes());
    index.ReserveSlots(walked.size());
    // Entries sharing a base name are found by the names their placeholders were given.
    const archive::EntryRenames renames = archive::EntryRenames::Of(walked, index.m_codePage);
    std::string name;
    std::string form;
    std::string stored;
    for (std::size_t position = 0; position < walked.size(); ++position) {
        const archive::CentralDirectory::Entry& entry = walked[position];
        // A terminated copy, which the base-name rule rewrites in place.
        name.assign(walked.OwnNameOf(entry));
        name.push_back('\0');
        // An entry that says its name is UTF-8 is read so, and met in its stored bytes and in
        // the bytes a listed name of it turns back into, as a lookup by name meets it.
        const std::uint32_t own =
            walked.HasOwnUtf8Name(entry) ? platform::kUtf8CodePage : index.m_codePage;
        const std::optional<std::string_view> base = archive::BaseNameOfEntryName(name, own);
        if (!base) {
            continue;
        }
        const std::optional<std::string_view> renamed = renames.NameOf(position);
        index.Add(renamed.value_or(*base), entry);
        if (own == index.m_codePage) {
            continue;
        }
        archive::LookupFormOf(renamed.value_or(*base), own, form);
        index.Add(form, entry);
        if (renamed) {
            continue;
        }
        // And its stored name cut by the archive's code page, as before entries had code
        // pages of their own.
        stored.assign(walked.NameOf(entry));
        stored.push_back('\0');
        if (const auto storedBase = archive::BaseNameOfEntryName(stored, index.m_codePage)) {
            index.Add(*storedBase, entry);
        }
    }
    return index;
}

void EntryRecordIndex::Add(std::string_view baseName,
                           const archive::CentralDirectory::Entry& entry) {
    const std::string folded = archive::FoldedName(baseName, m_codePage);
    if (!Fits(m_entries.size() + 1, m_slots.size())) {
        Grow();
    }
    const std::uint64_t hash = HashOf(folded);
    const std::size_t slot = SlotOf(folded, hash);
    // The first entry of a name wins, as the search in central-directory order finds it first;
    // entries sharing a base name come here under names of their own.
    if (m_slots[slot].entry != 0) {
        return;
    }
    const tm_unz date = archive::DecodeDosDateTime(entry.dosDate);
    m_entries.push_back(
        {static_cast<std::uint32_t>(m_names.size()),
         static_cast<std::uint32_t>(folded.size()),
         {entry.compressedSize, entry.uncompressedSize, static_cast<std::uint16_t>(date.tm_year),
          static_cast<std::uint8_t>(date.tm_mon), static_cast<std::uint8_t>(date.tm_mday)}});
    m_names.append(folded);
    m_slots[slot] = {static_cast<std::uint32_t>(m_entries.size()), TagOf(hash)};
}

std::size_t EntryRecordIndex::SlotOf(std::string_view folded, std::uint64_t hash) const {
    const std::uint32_t tag = TagOf(hash);
    std::size_t slot = HomeSlot(hash);
    for (;;) {
        const Slot& at = m_slots[slot];
        if (at.entry == 0 || (at.tag == tag && NameOf(m_entries[at.entry - 1]) == folded)) {
            return slot;
        }
        slot = slot + 1 == m_slots.size() ? 0 : slot + 1;
    }
}

void EntryRecordIndex::ReserveSlots(std::size_t entries) {
    std::size_t size = 64;
    if (!Fits(entries + 1, size)) {
        size = (4 * (entries + 1) + 2) / 3;
    }
    m_slots.assign(size, Slot{});
}

void EntryRecordIndex::Grow() {
    std::vector<Slot> slots(m_slots.empty() ? 64 : 2 * m_slots.size(), Slot{});
    m_slots.swap(slots);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string_view name = NameOf(m_entries[i]);
        const std::uint64_t hash = HashOf(name);
        m_slots[SlotOf(name, hash)] = {static_cast<std::uint32_t>(i + 1), TagOf(hash)};
    }
}

const EntryRecordIndex::Record* EntryRecordIndex::Find(std::string_view nameBytes) const {
    Run alone;
    return Find(nameBytes, alone);
}

const EntryRecordIndex::Record* EntryRecordIndex::Find(std::string_view nameBytes, Run& run) const {
    if (m_entries.empty()) {
        return nullptr;
    }
    const std::string folded =
        archive::FoldedName(archive::RequestBaseName(nameBytes, m_codePage), m_codePage);
    std::uint32_t found = 0;
    if (run.following && run.next < m_entries.size() && NameOf(m_entries[run.next]) == folded) {
        found = run.next + 1;
    } else {
        found = m_slots[SlotOf(folded, HashOf(folded))].entry;
        if (found == 0) {
            // A name of no entry leaves the run where it was: the next may follow on.
            return nullptr;
        }
    }
    run.following = found == run.next + 1;
    run.next = found;
    return &m_entries[found - 1].record;
}

}  // namespace workspace
