#pragma once

#include "compiler/workparams/WorkParams.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The plug-in's own work file (.WOK): the 1282-byte form of the work
// parameters. Older files hold a stitch table of 32 or 24 rows of 8 values
// (770 or 642 bytes), and any of the three forms may carry 12 bytes more,
// which are not read.
namespace velmar {

inline constexpr std::size_t kLongestWokFile = 1294;

// Takes the file into `params`; false, with `params` unchanged, when its
// length is none of 1282, 1294, 770, 782, 642 and 654 bytes.
bool ReadWokFile(std::span<const std::uint8_t> file, compile::tagWorkParamData& params);

// The file as written: always 1282 bytes.
std::vector<std::uint8_t> WokFileBytes(const compile::tagWorkParamData& params);

}  // namespace velmar
