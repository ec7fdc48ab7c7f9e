#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace compile {

// Which yarns a compile expands, and into which yarn: four tables of 128
// bytes, indexed by yarn colour. The compiler reads the record in place.
struct tagYarnExpand {
    static constexpr std::size_t kYarns = 128;

    std::array<std::uint8_t, kYarns> used{};
    std::array<std::uint8_t, kYarns> expand{};
    std::array<std::uint8_t, kYarns> extra1{};
    std::array<std::uint8_t, kYarns> extra2{};

    // A yarn not yet in use is expanded into yarn 19 - k; one in use keeps
    // the expansion chosen for it. A yarn beyond the table is ignored.
    void MarkYarn(std::size_t yarn) {
        if (yarn >= kYarns || used[yarn] != 0) {
            return;
        }
        used[yarn] = 1;
        expand[yarn] = static_cast<std::uint8_t>(19 - yarn);
        extra1[yarn] = 0;
        extra2[yarn] = 0;
    }

    void ClearYarn(std::size_t yarn) {
        if (yarn >= kYarns) {
            return;
        }
        used[yarn] = expand[yarn] = extra1[yarn] = extra2[yarn] = 0;
    }

    bool operator==(const tagYarnExpand&) const = default;
};

static_assert(sizeof(tagYarnExpand) == 4 * tagYarnExpand::kYarns);
static_assert(std::is_standard_layout_v<tagYarnExpand> &&
              std::is_trivially_copyable_v<tagYarnExpand>);

}  // namespace compile
