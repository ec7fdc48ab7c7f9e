#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/WriteFailures.h"
#include "cntformat/SideFiles.h"

#include <array>
#include <cstdint>
#include <vector>

// The economy loops: runs of rows that the machine repeats instead of
// reading them again. Option column 1 marks the small loop, column 2 the
// big one that encloses it; each loop covers whole page pairs, starting on
// an odd page and ending on an even one with every carrier back where it
// started, and becomes one PRM record when it closes.
namespace pellok {

class EconomyLoops {
public:
    EconomyLoops(CCntEngine& engine, const ProgramMessages& messages,
                 const WriteFailures& failures);
    EconomyLoops(const EconomyLoops&) = delete;
    EconomyLoops& operator=(const EconomyLoops&) = delete;

    // Closes the loops that end below `row` and opens those it begins,
    // before the row is built. False after the message of a failure.
    bool Check(int row);
    // Closes the loops still open after the last row; `shownRow` is that
    // row's number as the user sees it.
    bool CloseOpenLoops(int shownRow);

    // The PRM records in the order the loops closed.
    const std::vector<cntfile::tagPrmData>& Records() const { return m_records; }

private:
    enum Kind : std::uint16_t { Small = 0, Big = 1 };

    struct OpenLoop {
        int value = 0;  // 0: none open
        int startPage = 0;
        std::uint16_t leftMask = 0;
    };

    struct Messages {
        const MessagePair& evenStart;
        const MessagePair& oddEnd;
        const MessagePair& carriers;
    };

    // Steps of one loop kind at `row` with its column value `value`; sets
    // `flushAsked` when the loop closed without another opening.
    bool Step(Kind kind, int row, int value, bool& flushAsked);
    bool Open(Kind kind, int row, int value);
    // Whether a small loop crosses the big loop's boundary below `row`.
    bool SmallLoopCrosses(int row) const;
    void Record(Kind kind, const OpenLoop& loop);
    bool Fail(const MessagePair& message, int shownRow) const;

    CCntEngine& m_engine;
    CompileState& m_state;
    const ProgramMessages& m_messages;
    const WriteFailures& m_failures;
    std::array<OpenLoop, 2> m_open{};
    std::vector<cntfile::tagPrmData> m_records;
};

}  // namespace pellok
