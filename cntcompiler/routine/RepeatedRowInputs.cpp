/*
 * Compares three rows and a modifier with the copies kept from the last call, and replaces the
 * copies only when something differs.
 */
#include "cntcompiler/routine/RepeatedRowInputs.h"

#include <algorithm>

namespace pellok {

bool RepeatedRowInputs::Repeat(std::span<const std::uint8_t> colours,
                               std::span<const std::uint8_t> jacquard,
                               std::span<const std::uint8_t> kinds, int modifier) {
    const std::array<std::span<const std::uint8_t>, 3> rows{colours, jacquard, kinds};
    // Without m_held, a first call with empty rows and modifier 0 would pass as a repeat.
    bool repeats = m_held && modifier == m_modifier;
    for (std::size_t at = 0; at < rows.size() && repeats; ++at) {
        repeats = std::ranges::equal(rows[at], m_rows[at]);
    }
    if (!repeats) {
        for (std::size_t at = 0; at < rows.size(); ++at) {
            m_rows[at].assign(rows[at].begin(), rows[at].end());
        }
        m_modifier = modifier;
        m_held = true;
    }
    return repeats;
}

}  // namespace pellok
