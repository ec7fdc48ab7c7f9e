#pragma once

#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

// Checks of the finished CNT pages against their PAT lines, made once every
// page is written. Each reads the pages of a whole CNT file (header first)
// that CntPagesOf counts.
namespace pellok::pagechecks {

// Told the index (from 0) of each page as a check reaches it.
using PageProgress = std::function<void(std::size_t page)>;

// Whether some page racks with racking byte 0x81 or 0xC1, which the
// collision check looks at.
bool HasRackedPage(std::span<const std::uint8_t> cnt);

// A needle of the front bed and the one it faces on the back bed both act.
struct Collision {
    int row = 0;     // the system's knit row
    int column = 0;  // the front needle, from 1
};

// The first collision on a racked page (racking byte 0x81, or 0xC1 to the
// left), system by system; a system with a PAT line on one bed only is not
// looked at. Needle j of the front faces needle j + racking of the back.
std::optional<Collision> FindNeedleCollision(std::span<const std::uint8_t> cnt,
                                             const cntfile::PatFileView& pat,
                                             const PageProgress& progress = {});

// The PAT lines the pages name advance in small steps: a page starts on
// the last line of the page before or the one after it, and spans at most
// six more. Answers the first system's knit row of the first page that
// breaks this; pages without lines do not count.
std::optional<int> FindPatLineJump(std::span<const std::uint8_t> cnt,
                                   const PageProgress& progress = {});

}  // namespace pellok::pagechecks
