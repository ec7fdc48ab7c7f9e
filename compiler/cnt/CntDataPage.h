#pragma once

#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// One page of the CNT part: one carriage pass of up to four knitting systems,
// as the 580-byte image the machine reads.
namespace compile {

inline constexpr std::size_t CntPageBytes = 580;

// The word slot of a system's bed among the eight per-bed words; a system
// outside 1-4 gives slot 0.
VEK_EXPORT std::size_t GetBedSlot(int system, bool front);

// The slot of a selection word among the sixteen; none for a system outside
// 1-4. Selector 1 comes first in each pair.
VEK_EXPORT std::optional<std::size_t> GetSelectSlot(int system, bool front, int selector);

class VEK_EXPORT tagCntDataPage {
public:
    using Image = std::array<std::uint8_t, CntPageBytes>;

    tagCntDataPage() = default;
    explicit tagCntDataPage(std::span<const std::uint8_t, CntPageBytes> image);

    const Image& image() const { return m_image; }

    std::uint16_t GetWord(std::size_t index) const;
    void SetWord(std::size_t index, std::uint16_t value);

    std::uint32_t GetYarnMask(int system) const;
    void SetYarnMask(int system, std::uint32_t mask);
    std::uint16_t GetActionKind(int system, bool front) const;
    void SetActionKind(int system, bool front, std::uint16_t kind);
    std::uint16_t GetCamCode(int system, bool front) const;
    // An existing code 1 is kept when the new code is 3.
    void SetCamCode(int system, bool front, std::uint16_t code);
    std::uint16_t GetSelectWord(int system, bool front, int selector) const;
    void SetSelectWord(int system, bool front, int selector, std::uint16_t bits);

    // No yarn, no action kind, no cam code and no selection word on either bed.
    bool IsSystemEmpty(int system) const;

private:
    std::uint32_t GetDword(std::size_t index) const;
    void SetDword(std::size_t index, std::uint32_t value);

    Image m_image{};
};

}  // namespace compile
