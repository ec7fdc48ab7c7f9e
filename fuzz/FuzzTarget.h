#pragma once

#include <cstddef>
#include <cstdint>

// The entry point of every fuzz target, called by libFuzzer or, in normal
// builds, by the standalone main for each seed file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
