#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The entry point of every fuzz target, called by libFuzzer or, in normal
// builds, by the standalone main for each seed file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vekfuzz {

// A property that must hold for every input: a failure stops the run, and
// libFuzzer keeps the input as a finding.
inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace vekfuzz
