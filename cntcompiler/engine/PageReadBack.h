#pragma once

#include "cntcompiler/engine/CompileState.h"

#include <cstdint>
#include <span>

class QIODevice;

// Reads written pages and PAT lines back for the passes over the finished
// file set.
namespace pellok {

class PageReadBack {
public:
    explicit PageReadBack(CompileState& state);

    // The next 128 bytes of the CNT file into the page image. A file that
    // ends early leaves the rest of the image as it was and answers false.
    bool ReadPage(QIODevice& file);

    // The next bytes of the file into `buffer`; the same rule at the end.
    static bool ReadBytes(QIODevice& file, std::span<std::uint8_t> buffer);

private:
    CompileState& m_state;
};

}  // namespace pellok
