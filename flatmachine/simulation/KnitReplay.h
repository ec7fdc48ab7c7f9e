#pragma once

#include "cntformat/CntRecords.h"
#include "cntformat/SideFiles.h"
#include "flatmachine/simulation/LinkIndex.h"
#include "flatmachine/simulation/NeedleColumns.h"
#include "flatmachine/simulation/SimulateKnitLine.h"
#include "flatmachine/simulation/SimulateRecords.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velmar {

// What the replay takes of the machine and of the simulation's options.
struct KnitReplayMachine {
    int systems = 2;        // knitting systems; 1 replays 2
    int machineNeedle = 0;  // the largest jump of a carrier from one line to the next
    int yarnStopMode = 0;   // 0: every stop yarnStopFix needles away; 1: yarnStopTable
    int yarnStopFix = 4;
    // 8 grades x 8 carriers x 2 directions: byte (grade - 1) x 16 + carrier x 2
    // + direction, direction 1 for an upward pass.
    std::array<std::uint8_t, 128> yarnStopTable{};
};

// The yarn stop file beside a CNT file: its path, and its bytes when it
// could be read.
struct YtxFile {
    QString path;
    std::optional<cntfile::Bytes> bytes;
};

// The YTX file beside `cntPath` (a path ending in ".CNT", case ignored, with
// at least one character before it); no path otherwise.
YtxFile OpenYtxBeside(const QString& cntPath);

// What the replay runs over.
struct KnitDataSource {
    std::span<const cntfile::tagPellokCntPage> pages;
    const QImage* pat = nullptr;  // the PAT canvas, 8-bit indexed
    YtxFile ytx;                  // read on three- and four-system machines
};

enum class KnitLoadStatus {
    Loaded,
    NoPages,        // the machine file has no pages
    NoPatCanvas,    // no 8-bit PAT canvas
    PatTooWide,     // more needles than a link word can name
    SystemCount,    // the machine's system count is outside 1 to 4
    YtxUnreadable,  // a page's yarn stops are in a YTX record the file cannot give
};

struct KnitLoadResult {
    KnitLoadStatus status = KnitLoadStatus::Loaded;
    int page = 0;  // for YtxUnreadable: the page (from 1) that needed the record
};

// What the user is told of a load that failed: the file or the count at
// fault. `systems` is the machine's count as it was given to the replay.
QString KnitLoadFailureText(const KnitLoadResult& result, const YtxFile& ytx, int systems);

// Told the number (from 1) of each page as its replay starts, and the
// progress text for it.
using ReplayProgress = std::function<void(int page, const QString& text)>;

// The knitting simulation's replay of a compiled machine file: every
// non-empty system of every page is knitted over the needle beds, and the
// beds as they stand after each such pass are kept as a line.
class KnitReplay {
public:
    // PAT lines wider than this cannot be linked: a link word holds 12 bits
    // of position.
    static constexpr int MaxWidth = LinkPositionMask + 1 - 32;
    static constexpr int Margin = 16;  // spare positions on each side of the pattern
    // A transfer at quarter-pitch code 1 raises the all knit conflict too.
    static constexpr bool CheckQuarterOnTransfer = true;

    explicit KnitReplay(const KnitReplayMachine& machine) : m_machine(machine) {}

    // Replays the pages. On a failure part-way the lines made so far stay.
    KnitLoadResult LoadKnitData(const KnitDataSource& source, const ReplayProgress& progress);

    const std::vector<tagSimulateKnitLine>& Lines() const { return m_lines; }
    bool ConflictFound() const { return m_conflictFound; }
    bool ErrorFound() const { return m_errorFound; }
    int Systems() const { return m_systems; }
    std::uint16_t Width() const { return m_width; }
    std::uint16_t NeedleCount() const { return m_needleCount; }

    // The needles between the end of a carrier's run and its stop; never below 2.
    int StopDistance(int carrier, int grade, bool upward) const;

private:
    struct BedSweep;
    struct Pass;

    void SetUp(const QImage& pat);
    void ReplayPage(const cntfile::tagPellokCntPage& page, int n,
                    std::optional<cntfile::tagPellokCntPage>& previous,
                    std::optional<cntfile::tagPellokSysPage>& remembered, KnitLoadResult& result);
    void DeriveShifts(tagSimulateKnitLine& line, const cntfile::tagPellokSysPage& sys,
                      const cntfile::tagPellokCntPage& previous, bool& mayBePrevious) const;

    bool ReplayPass(bool upward, tagSimulateKnitLine& line, const cntfile::tagPellokCntPage& page,
                    const cntfile::tagPellokSysPage& sys, int system);
    void SelectRow(std::vector<std::uint8_t>& selection, std::uint16_t patLine, std::uint16_t mask1,
                   std::uint16_t mask2) const;
    static void FilterSelection(std::span<std::uint8_t> selection, std::uint16_t mask1,
                                std::uint16_t mask2);
    void ReadPageRanges(const cntfile::tagPellokCntPage& page, std::uint32_t carriers, int system);
    bool ReadYtxRanges(std::size_t record, std::uint32_t carriers, int system);
    void ReadRangeEntries(const cntfile::tagYtxRecord& record, std::uint32_t carriers, int system);
    void AdjustRanges(bool upward);
    bool Selected(int position) const;
    void DeselectOutsideRanges();
    BedSweep Sweep(const std::vector<std::uint8_t>& selection, int offset) const;
    void MarkRangeEnds();

    static std::array<std::array<std::uint8_t, 32>, 2> PassActions(
        const cntfile::tagPellokSysPage& sys, std::uint32_t carriers, bool frontHoldsKick);
    template <int Bed>
    void SweepOneBed(Pass& pass, int from, int to, int shift);
    template <int Bed>
    void KnitRun(Pass& pass, int b, int end, int step);
    template <int Bed>
    void LinkRun(Pass& pass, int b, int end, int step);
    template <int Bed>
    void LinkRunThroughIndex(Pass& pass, int b, int end, int step);
    // PassNeedle and MakeLoop are inlined into the sweeps, which call them
    // for every needle outside a knitting run.
    template <int Bed>
    [[gnu::always_inline]] inline void PassNeedle(Pass& pass, int b, int c);
    void NoteYarns(Pass& pass, int b);
    void NoteRangeEnds(const Pass& pass);
    static int DecideAction(bool second, int cam, bool otherHit, int otherCam,
                            std::uint32_t carriers, bool frontHoldsKick);
    template <int Bed>
    [[gnu::always_inline]] inline void MakeLoop(Pass& pass, int b, int c, int code);
    void Transfer(Pass& pass, int bed, int b, int c);
    void Pick(Pass& pass, int bed, int b, int c);
    void MoveLoop(int bed, int b, int c);
    template <int Bed>
    void FacingCheck(Pass& pass, int b, int c);
    void TransferConflictCheck(Pass& pass, int bed, int b);
    void Link(int bed, int b, bool descending);
    void ClearLoop(int bed, int b) {
        Needle(b).ClearLoop(bed);
        m_links.Unlink(m_needles.Links(), bed, b);
    }

    void CommitLine(tagSimulateKnitLine& line);
    void MarkFalls();
    void MarkBadPins();
    void CloseNeedles();

    std::uint32_t NextStitchNo() { return ++m_stitchCounter; }
    bool InRange(int position) const { return position >= 0 && position < m_needleCount; }
    NeedleRef Needle(int position) { return {m_needles, static_cast<std::size_t>(position)}; }

    KnitReplayMachine m_machine;
    int m_systems = 2;
    std::uint16_t m_width = 0;
    std::uint16_t m_needleCount = 0;
    const QImage* m_pat = nullptr;
    const YtxFile* m_ytx = nullptr;
    std::vector<std::uint8_t> m_frontSelection;
    std::vector<std::uint8_t> m_backSelection;
    NeedleColumns m_needles;
    LinkIndex m_links;
    std::array<tagSimulateYarnRange, SimulateCarriers> m_ranges{};
    int m_rangeCount = 0;
    // The carriers' stops of the latest line each worked in, and the end
    // stops the fall test compares with.
    std::array<std::int16_t, SimulateCarriers> m_startStops{};
    std::array<std::int16_t, SimulateCarriers> m_endStops{};
    std::array<std::int16_t, SimulateCarriers> m_previousEndStops{};
    std::array<std::int16_t, SimulateCarriers> m_firstNeedles{};  // of the line being closed
    int m_lastLinkPos = 0;
    int m_lastLinkBed = 0;
    std::uint32_t m_stitchCounter = 0;
    bool m_conflictFound = false;
    bool m_errorFound = false;
    tagSimulateKnitLine m_workLine;
    std::vector<tagSimulateKnitLine> m_lines;
};

}  // namespace velmar
