#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>

namespace sketchkit {

// The colours of an 8-bit picture's indexes: its colour table made opaque,
// black where the table has no entry.
class VEK_EXPORT PaletteLookup {
public:
    explicit PaletteLookup(const QImage& picture);

    const std::array<QRgb, 256>& colours() const { return m_colours; }
    // The colours of `count` indexes, one pixel each.
    void lookUp(const std::uint8_t* indexes, QRgb* pixels, int count) const;
    // The same, two pixels side by side each.
    void lookUpTwice(const std::uint8_t* indexes, QRgb* pixels, int count) const;

private:
    static constexpr std::size_t kGroup = 16;
    using BytePlane = std::array<std::uint8_t, kGroup>;
    // The table again, a byte of every colour at a time: byte b of the
    // sixteen colours from index 16 g up is m_planes[g][b]. Sixteen indexes
    // of one such group are looked up by a byte shuffle for each of blue,
    // green and red (every colour is opaque).
    using GroupPlanes = std::array<BytePlane, 3>;

    // The lookup of `Width` pixels an index the processor runs fastest.
    template <int Width>
    void lookUpWidest(const std::uint8_t* indexes, QRgb* pixels, int count) const;
    template <int Width>
    void lookUpEach(const std::uint8_t* indexes, QRgb* pixels, int count) const;
    // Byte shuffles came with SSSE3; the caller checks that the processor
    // has them.
    template <int Width>
    __attribute__((target("ssse3"))) void lookUpByGroups(const std::uint8_t* indexes, QRgb* pixels,
                                                         int count) const;

    // Sixty-four indexes of one group are looked up as sixteen colours at
    // a time, the group's sixteen colours one register that each index picks
    // a lane of. Needs AVX-512 (F and BW); the caller checks.
    static constexpr int kWideGroup = 64;
    template <int Width>
    __attribute__((target("avx512f,avx512bw"))) void lookUpByWideGroups(const std::uint8_t* indexes,
                                                                        QRgb* pixels,
                                                                        int count) const;

    std::array<QRgb, 256> m_colours;
    std::array<GroupPlanes, 256 / kGroup> m_planes;
};

}  // namespace sketchkit
