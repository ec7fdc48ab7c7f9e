#pragma once

#include <array>
#include <cstddef>

namespace velmar {

// The `N` settings keys that follow each other from `first`: a page of the
// craft dialogs' advanced settings is mostly made of such runs.
template <std::size_t N>
constexpr std::array<int, N> CraftKeyRun(int first) {
    std::array<int, N> keys{};
    for (std::size_t i = 0; i < N; ++i) {
        keys[i] = first + static_cast<int>(i);
    }
    return keys;
}

}  // namespace velmar
