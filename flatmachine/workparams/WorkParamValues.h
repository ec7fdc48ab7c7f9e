#pragma once

#include "compiler/workparams/WorkParams.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The flat machine's work parameters: the start needle, 32 stitch rows of 16
// values, the four 32-entry byte tables (rolls, sub rolls, roll switches,
// speeds) and the first 128 yarn stops of the compiler's record. Their
// 1282-byte form, which work files and pattern documents hold, is the
// record's first 1282 bytes.
namespace velmar {

inline constexpr int kStitchRows = 32;
inline constexpr int kStitchPositions = 16;
inline constexpr std::size_t kStitchValues = compile::OlderTableWords;
inline constexpr std::size_t kByteTableEntries = compile::OlderByteTableBytes;
inline constexpr std::size_t kYarnStopEntries = compile::OlderLastTableBytes;
inline constexpr std::size_t kWorkParamBytes = compile::OlderLayoutBytes;

// The byte tables in the order the record keeps them.
inline constexpr std::size_t kRollTable = 0;
inline constexpr std::size_t kSubRollTable = 1;
inline constexpr std::size_t kRollSwitchTable = 2;
inline constexpr std::size_t kSpeedTable = 3;

inline constexpr int kStitchMaximum = 650;
inline constexpr int kByteTableMaximum = 100;
inline constexpr std::uint16_t kDefaultStitch = 180;
inline constexpr std::uint8_t kDefaultByteValue = 40;

// The stitch table entry of row 0-31, carriage direction (0 right, 1 left),
// knitting system 1-4 and kind (background or foreground).
constexpr std::size_t StitchIndex(int row, int direction, int system, bool foreground) {
    return static_cast<std::size_t>(16 * row + direction + 2 * ((system - 1) % 2) +
                                    4 * (foreground ? 1 : 0) + 8 * (system >= 3 ? 1 : 0));
}

// The yarn stop that entry `entry` starts with: 2, 2, 4, 4, ..., 16, 16, 2, 2, ...
constexpr std::uint8_t DefaultYarnStop(std::size_t entry) {
    return static_cast<std::uint8_t>((entry / 2) % 8 * 2 + 2);
}

// Stitch values 180, byte tables 40, yarn stops as they start; the start
// needle stays.
void SetDefaultWorkParams(compile::tagWorkParamData& params);

// Copies what the machine keeps of a record: the start needle, the tables
// and yarn stops 0-127.
void TakeWorkParams(const compile::tagWorkParamData& from, compile::tagWorkParamData& to);

// The 1282-byte form.
std::vector<std::uint8_t> WorkParamBytes(const compile::tagWorkParamData& params);

// The byte count of the form whose stitch table has `stitchValues` values:
// 1282 for 512, 770 for 256 (32 rows of 8), 642 for 192 (24 rows of 8).
constexpr std::size_t OlderFormBytes(std::size_t stitchValues) {
    return 2 * stitchValues + 258;
}

// Reads a form of exactly 1282, 770 or 642 bytes into `params`. A shorter
// stitch table comes as rows of 8 values: the first four go to positions 0,
// 2, 4, 6 of their row, the last four to 1, 3, 5, 7; the other positions and
// the rows it does not reach keep their values. False, and `params`
// unchanged, for any other length.
bool TakeOlderForm(std::span<const std::uint8_t> bytes, compile::tagWorkParamData& params);

}  // namespace velmar
