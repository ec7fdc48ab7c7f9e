#pragma once

#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace compile {

// One density range of a knitting system: needles `from` to `to` knit with
// density number `value`. System 0 marks a free entry.
struct tagStitchScope {
    std::uint16_t system = 0;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
    std::uint16_t value = 0;

    bool IsFree() const { return system == 0; }

    friend bool operator==(const tagStitchScope&, const tagStitchScope&) = default;
};

// The density ranges of a page, per knitting system. Free entries are found
// from the start; once sorted, the used entries stand before the free ones.
class VEK_EXPORT tagStitchScopeBlock {
public:
    static constexpr std::size_t Capacity = 32;

    void Clear();
    // Writes the first free entry; a full block stays as it is.
    void Add(std::uint16_t system, std::uint16_t from, std::uint16_t to, std::uint16_t value);
    bool Contains(std::uint16_t system, std::uint16_t needle) const;
    // The value of the system's first range; 0 when it has none.
    std::uint16_t GetValue(std::uint16_t system) const;
    // The system's range `index` (from 0), when it has that many.
    std::optional<tagStitchScope> GetNth(std::uint16_t system, std::size_t index) const;
    // Exchanges systems a and b in the entries before the first free one.
    void SwapKeys(std::uint16_t a, std::uint16_t b);
    std::size_t CountKey(std::uint16_t system) const;
    std::size_t CountUsed() const;
    // Adds each range of `system` in `other` whose ends both lie outside every
    // range of `system` held here, with its value or `defaultValue` for 0.
    void MergeFrom(const tagStitchScopeBlock& other, std::uint16_t system,
                   std::uint16_t defaultValue);
    // Every used range runs from its larger needle to its smaller one.
    void NormalizeDescending();
    // Orders the entries by system, largest first and the free ones last,
    // then the ranges of `system` by their first needle.
    void SortKey(std::uint16_t system, bool descending);
    void SortAll(bool descending);

    const std::array<tagStitchScope, Capacity>& entries() const { return m_entries; }

    friend bool operator==(const tagStitchScopeBlock&, const tagStitchScopeBlock&) = default;

private:
    std::array<tagStitchScope, Capacity> m_entries{};
};
static_assert(sizeof(tagStitchScopeBlock) == 256);

// The density ranges of one finished page, as the core keeps them per page.
using tagStitchScopeGroup = tagStitchScopeBlock;

}  // namespace compile
