#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/ConnectingPass.h"
#include "cntcompiler/routine/EconomyLoops.h"
#include "cntcompiler/routine/IntarsiaRows.h"
#include "cntcompiler/routine/JacquardRows.h"
#include "cntcompiler/routine/UserMicroRecord.h"
#include "cntcompiler/routine/WriteFailures.h"

#include <QIODevice>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The compile's row loop: every pattern row from the bottom, split into the
// sub-rows its user micros knit, each sub-row checked and built into PAT
// lines and CNT pages. Plain rows are built here, jacquard, intarsia and
// V-neck rows by their own builders.
namespace pellok {

class RowLoop {
public:
    // `userMicros` is the open user-micro file, or null without one.
    RowLoop(CCntEngine& engine, QIODevice* userMicros, const JacquardInputs& jacquardInputs,
            EconomyLoops& economy, ProgressSink& progress, const ProgramMessages& messages,
            const WriteFailures& failures);
    RowLoop(const RowLoop&) = delete;
    RowLoop& operator=(const RowLoop&) = delete;

    // Compiles the first `rowCount` rows. False after the message of the
    // first failure.
    bool Run(int rowCount);

    // The ordinary rows compiled before the failing row.
    int RowsDone() const { return m_rowsDone; }

    // The knit mode that option columns 54 and 55 choose; nothing for a
    // plain row.
    static std::optional<int> KnitModeOf(int mode, int subKind);

    // Option column values 11 to 18 name carriers 9 to 16.
    static int CarrierOfColumnValue(int value);

private:
    using Row = std::vector<std::uint8_t>;
    // First carrier x 256 + second, for knitting systems 1 to 3.
    using CarrierPairs = std::array<int, 3>;

    struct Micros {
        UserMicroRecord record;
        UserMicroRecord::SubRows subRows;
        int SubRowCount() const { return subRows.lines > 0 ? subRows.lines : 1; }
    };

    // The values one sub-row reads from the option bitmap.
    struct SubRowValues {
        int moveClear = 0;
        int nextMoveClear = 0;
        int oneByOne = 0;
        bool moreRows = true;
        CarrierPairs carriers{};
    };

    bool CompileRow(int row);
    bool CompileSubRow(int row, const Micros& micros, int subRow);
    const Micros& ReadMicros(int row);
    void ReadPatternRow(int row, std::span<std::uint8_t> colours) const;
    void PrepareColours(int row, const Micros& micros, int subRow);
    void SubstituteColours(int row);
    std::uint8_t Value(int column, int row, int overrideByte) const {
        return m_engine.Lookups().Value(column, row, overrideByte);
    }
    CarrierPairs CarriersOf(int row) const;
    bool KnitsWithoutCarrier(int moveClear) const;
    bool CarriersUsable(const CarrierPairs& carriers) const;

    bool BuildPlainRow(int row, const SubRowValues& values, bool connectionCleared);
    bool BuildJacquardRow(int row, const SubRowValues& values, int kind, int modifier,
                          bool connectionCleared);
    bool BuildIntarsiaRow(int row, const SubRowValues& values, int kind, bool connectionCleared);
    // A row of kind 81 or 191 after one of another kind starts on a fresh page.
    bool EnterKind(int kind);
    ConnectInputs ConnectionOf(int row, const SubRowValues& values, bool connectionCleared);
    // The pass that brings every loop to the bed the next sub-row needs.
    bool Connect(int row, const SubRowValues& values, std::span<const std::uint8_t> colours,
                 bool connectionCleared);

    bool YarnError(int row) const;
    bool RowWithoutCarrierError(int row) const;
    // The arrangement found no carrier for a knit line: its own message, then the row's.
    bool KnitLineYarnError(int row) const;

    CCntEngine& m_engine;
    CompileState& m_state;
    QIODevice* m_userMicros;
    EconomyLoops& m_economy;
    ProgressSink& m_progress;
    const ProgramMessages& m_messages;
    const WriteFailures& m_failures;
    JacquardRows m_jacquard;
    IntarsiaRows m_intarsia;
    int m_rowKind = 1;  // of the sub-row before; 1 a plain row
    int m_rowCount = 0;
    int m_rowsDone = 0;

    Micros m_micros;  // of the row being compiled
    int m_width = 0;
    Row m_rowColours;
    Row m_current;
    Row m_unsubstituted;
    Row m_substituted;  // before the crossings are rewritten
    Row m_full;
    Row m_next;
    Row m_bedPlan;
    Row m_needleState;
};

}  // namespace pellok
