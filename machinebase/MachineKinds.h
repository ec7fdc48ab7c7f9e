#pragma once

// The kind a flat knitting machine reports from GetMachineType().
inline constexpr int kFlatMachine = 2;
