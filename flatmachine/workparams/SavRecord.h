#pragma once

#include "compiler/workparams/WorkParams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The work-parameter record of a controller (.SAV), 3452 bytes. The plug-in
// reads and writes only the start needle, the stitch values, the four byte
// tables (as 16-bit words) and yarn stops 0-15 and 64-79; every other byte
// is carried through from the record last loaded.
namespace velmar {

class SavRecord {
public:
    static constexpr std::size_t kBytes = 3452;
    static constexpr std::uint32_t kMagic = 0x50415044;  // the bytes D, P, A, P
    static constexpr std::uint16_t kWithWorkParams = 1;

    // A record of its own: magic, kind 1 and size set, every other byte 0.
    SavRecord();

    // The first kBytes bytes of a file; none when it is shorter or its magic
    // or size field is another.
    static std::optional<SavRecord> FromFile(std::span<const std::uint8_t> file);

    // Whether the kind says that the work parameters are present.
    bool HoldsWorkParams() const;
    // The record's fields into `params`; yarn stops outside 0-15 and 64-79
    // stay.
    void TakeInto(compile::tagWorkParamData& params) const;
    // `params` into the record's fields.
    void PutFrom(const compile::tagWorkParamData& params);

    std::span<const std::uint8_t, kBytes> Bytes() const { return m_bytes; }

private:
    explicit SavRecord(std::span<const std::uint8_t, kBytes> bytes);

    std::array<std::uint8_t, kBytes> m_bytes{};
};

}  // namespace velmar
