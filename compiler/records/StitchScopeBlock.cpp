/*
 * Keeps a fixed table of needle ranges keyed by knitting system, where an entry with system 0 is
 * free. Add fills the first free entry, so a block filled by Add alone stays packed from the
 * start, and lookups return a system's ranges in table order. Sorting reorders the table in place
 * and so changes which range GetValue and GetNth find first.
 */
#include "compiler/records/StitchScopeBlock.h"

#include <algorithm>

namespace compile {

void tagStitchScopeBlock::Clear() {
    m_entries = {};
}

// An entry added with system 0 still counts as free, so the next Add overwrites it.
void tagStitchScopeBlock::Add(std::uint16_t system, std::uint16_t from, std::uint16_t to,
                              std::uint16_t value) {
    const auto free = std::ranges::find_if(m_entries, &tagStitchScope::IsFree);
    if (free != m_entries.end()) {
        *free = {.system = system, .from = from, .to = to, .value = value};
    }
}

// Needs from <= to: a range stored as 20 to 10 matches no needle.
bool tagStitchScopeBlock::Contains(std::uint16_t system, std::uint16_t needle) const {
    return std::ranges::any_of(m_entries, [&](const tagStitchScope& entry) {
        return entry.system == system && entry.from <= needle && needle <= entry.to;
    });
}

std::uint16_t tagStitchScopeBlock::GetValue(std::uint16_t system) const {
    const std::optional<tagStitchScope> first = GetNth(system, 0);
    return first ? first->value : 0;
}

std::optional<tagStitchScope> tagStitchScopeBlock::GetNth(std::uint16_t system,
                                                          std::size_t index) const {
    for (const tagStitchScope& entry : m_entries) {
        // The short circuit lowers index only on entries of this system, so index 1 passes over
        // one match and returns the second.
        if (entry.system == system && index-- == 0) {
            return entry;
        }
    }
    return std::nullopt;
}

void tagStitchScopeBlock::SwapKeys(std::uint16_t a, std::uint16_t b) {
    for (tagStitchScope& entry : m_entries) {
        if (entry.IsFree()) {
            return;
        }
        // The else keeps an entry just moved from a to b from being moved straight back.
        if (entry.system == a) {
            entry.system = b;
        } else if (entry.system == b) {
            entry.system = a;
        }
    }
}

std::size_t tagStitchScopeBlock::CountKey(std::uint16_t system) const {
    return static_cast<std::size_t>(std::ranges::count(m_entries, system, &tagStitchScope::system));
}

std::size_t tagStitchScopeBlock::CountUsed() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(m_entries, [](const tagStitchScope& e) { return !e.IsFree(); }));
}

void tagStitchScopeBlock::MergeFrom(const tagStitchScopeBlock& other, std::uint16_t system,
                                    std::uint16_t defaultValue) {
    for (const tagStitchScope& entry : other.m_entries) {
        if (entry.system != system || Contains(system, entry.from) || Contains(system, entry.to)) {
            continue;
        }
        // Later ranges are tested against those added here too, so a range listed twice in other
        // is added once.
        Add(system, entry.from, entry.to, entry.value != 0 ? entry.value : defaultValue);
    }
}

void tagStitchScopeBlock::NormalizeDescending() {
    for (tagStitchScope& entry : m_entries) {
        if (!entry.IsFree() && entry.from < entry.to) {
            std::swap(entry.from, entry.to);
        }
    }
}

void tagStitchScopeBlock::SortKey(std::uint16_t system, bool descending) {
    const auto bySystem = [](const tagStitchScope& x, const tagStitchScope& y) {
        return x.system > y.system;
    };
    // Descending order puts system 0 last, which keeps the used entries packed; equal_range needs
    // this same order.
    std::stable_sort(m_entries.begin(), m_entries.end(), bySystem);
    const auto [first, last] = std::equal_range(m_entries.begin(), m_entries.end(),
                                                tagStitchScope{.system = system}, bySystem);
    std::stable_sort(first, last, [descending](const tagStitchScope& x, const tagStitchScope& y) {
        return descending ? x.from > y.from : x.from < y.from;
    });
}

void tagStitchScopeBlock::SortAll(bool descending) {
    for (std::uint16_t system = 1; system <= 4; ++system) {
        SortKey(system, descending);
    }
    // Turned only after sorting, so the order follows the original from: 1-10 and 20-30 end as
    // 30-20, 10-1.
    if (descending) {
        NormalizeDescending();
    }
}

}  // namespace compile
