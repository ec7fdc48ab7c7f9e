#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The rows a jacquard row's work rows are read from, kept from the row
// before. A motif's rows often repeat the row below them, and a row that
// repeats the one before reads the same work rows again.
namespace pellok {

class RepeatedRowInputs {
public:
    // Whether these are the rows and modifier of the last call; they are kept
    // for the next one either way.
    bool Repeat(std::span<const std::uint8_t> colours, std::span<const std::uint8_t> jacquard,
                std::span<const std::uint8_t> kinds, int modifier);

private:
    bool m_held = false;
    int m_modifier = 0;
    std::array<std::vector<std::uint8_t>, 3> m_rows;
};

}  // namespace pellok
