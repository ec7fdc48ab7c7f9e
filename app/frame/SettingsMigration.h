#pragma once

namespace tarvex {

// Brings settings written by older versions up to level 2 (Main key 40
// "ParamVer"): level 0 switches on Velmar key 57, levels 0 and 1 put the
// CompressSeparate keys 13 to 32 back to their defaults. Level 2 or more is
// left alone, so only the first start of a new version changes anything.
void MigrateSettings();

}  // namespace tarvex
