#pragma once

#include "compiler/core/ClosingStages.h"
#include "compiler/core/ColorPasses.h"
#include "compiler/core/ConvertingStage.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/EconomyBlocks.h"
#include "compiler/core/FirstChecks.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "compiler/driver/StartPages.h"
#include "compiler/progress/ProgressDlg.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/rows/ColorRows.h"
#include "compiler/rows/GlovesRows.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/MarkerRows.h"
#include "compiler/rows/PlainRows.h"
#include "compiler/rows/StructureRows.h"
#include "compiler/rows/VNeckRows.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

namespace compile {

// The compile engine: everything one compile of one pattern document works
// on. A core is made for one compile and thrown away after it. It builds its
// parts, each owning its state, and hands each the parts it reads; the state
// they share is CoreState. The stages read the bound document buffer set
// (knit canvas in slot 6, function lines in slot 9, yarn table in slot 10,
// UWD block in slot 11), the machine record and the compile options; rows
// count from the bottom of the canvas.
class VEK_EXPORT CCompileCore final : public PageEmitter {
public:
    CCompileCore();
    ~CCompileCore() override;
    CCompileCore(const CCompileCore&) = delete;
    CCompileCore& operator=(const CCompileCore&) = delete;

    // --- Entry ---------------------------------------------------------------

    // The Converting stage: expands every macro colour of the knit canvas
    // below the end mark, a user micro colour into the rows of its UWD item
    // and a run of package colours into the rows of its package, and writes the
    // expanded knit, intarsia, jacquard and function-line canvases into
    // slots 6 to 9 of `output`; up to 10 more passes expand what the first
    // produced. A pattern without macro colours leaves `output` empty. A
    // failure is shown once; the first pass failing gives false with
    // `output` released, a later pass failing keeps the last complete one.
    bool Convert(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                 const tagMachineCompileParameter& options, tagHcdBufferInfo& output);
    // Compiles the bound pattern into the CNT, PAT, PRM, SET, row-map,
    // scope, gloves-chain and marked-row parts of `documentSet`, under the
    // progress window, and shows the report. `converted`: the document was
    // expanded by the Converting stage. A failure is shown; it gives false
    // and leaves none of those parts in the set.
    bool Compile(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                 const tagMachineCompileParameter& options, bool converted);

    // Binds the state to the records (CoreState::Bind).
    void BindRecords(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                     const tagMachineCompileParameter& options, bool converted);
    // The progress window of the compile; opening an open one keeps it.
    void OpenProgress();
    void CloseProgress();
    const CProgressDlg* Progress() const { return m_state.m_pProgress.get(); }

    // --- Parts -------------------------------------------------------------

    // The parts, for the tests of one stage.
    CoreState& State() { return m_state; }
    YarnTables& Yarns() { return m_yarns; }
    PassFrames& Frames() { return m_frames; }
    const PassFrames& Frames() const { return m_frames; }
    PageList& Pages() { return m_pages; }
    const PageList& Pages() const { return m_pages; }
    KnitRowPlanner& Planner() { return m_planner; }
    const KnitRowPlanner& Planner() const { return m_planner; }
    StitchPasses& Stitching() { return m_stitches; }
    ColorPasses& Coloring() { return m_colorPasses; }
    RowActionTracker& RowActions() { return m_rowActions; }
    EconomyBlocks& Economy() { return m_economy; }
    ConvertingStage& Converting() { return m_converting; }
    ClosingStages& Closing() { return m_closing; }
    StartPages& Start() { return m_startPages; }
    PlainRows& Plain() { return m_plain; }
    StructureRows& Structure() { return m_structure; }
    ColorRows& Colors() { return m_colorRows; }
    IntarsiaRows& Intarsia() { return m_intarsia; }
    GlovesRows& Gloves() { return m_gloves; }
    MarkerRows& Markers() { return m_markers; }

    // --- The whole compile ----------------------------------------------------

    // The whole compile of the bound records: the first checks, the start
    // pages, every row under the end row pass by pass, the closing stages,
    // the part writers and the report. Throws the compile error that ends it.
    void CompileRow();
    // Its three steps, in this order: the checks and tables before the
    // first row; the start pages and every canvas row under the end row;
    // the stages over the finished page list, the part writers and the
    // report.
    void RunFirstStages();
    void CompileRows();
    void RunEndStages();
    // Some emitted page has a system with a front PAT line: the compile
    // knits something.
    bool AnyPageKnits() const;

    // The first stages in RunFirstStages' fixed order, and the checks of each
    // pass; each lives on its part.
    std::uint32_t MeasurePattern() { return m_firstChecks.MeasurePattern(); }
    std::uint32_t CheckEndPoint() { return m_firstChecks.CheckEndPoint(); }
    void InitYarnTables() { m_yarns.InitYarnTables(); }
    void CheckTrianglesAndUwdItems() { m_firstChecks.CheckTrianglesAndUwdItems(); }
    void CheckKnitMode2() { m_firstChecks.CheckKnitMode2(); }
    void CheckItemOptions() { m_firstChecks.CheckItemOptions(); }
    void CheckRowTriangles(std::span<const std::uint8_t> row) {
        m_firstChecks.CheckRowTriangles(row);
    }
    int FindBoneError(std::span<std::uint8_t> row) { return m_firstChecks.FindBoneError(row); }
    void CheckEconomy1Row() { m_economy.CheckEconomy1Row(); }
    void CheckEconomy2Row() { m_economy.CheckEconomy2Row(); }

    // The row handlers, by weave mode: 21 to 71, the intarsia modes, and the
    // V-neck weave-mode bytes 91, 191 and 192.
    void CompileRowColors() { m_colorRows.CompileRowColors(); }
    void CompileRowIntarsia() { m_intarsia.CompileRowIntarsia(); }
    void CompileRow181() { m_intarsia.CompileRow181(); }
    void CompileRow182() { m_intarsia.CompileRow182(); }
    void CompileRow91() { m_vNeck.CompileRow91(); }
    void CompileRow191() { m_vNeck.CompileRow191(); }
    void CompileRow192() { m_vNeck.CompileRow192(); }

    // What a system does on the current page, in the stages' fixed order.
    void AssembleRowActions(int system) { m_rowActions.AssembleRowActions(system); }
    // Completes the current page from the function lines of its rows,
    // appends it and starts the next one. With `final` it marks the last
    // page of the part.
    void EmitPage(bool final) override;

    // The stages RunEndStages calls in its fixed order, each on the part that
    // owns it.
    void CloseEconomyBlocks() { m_economy.CloseEconomyBlocks(); }
    // Each carrier would only be compared with itself, so with eight
    // carriers there is nothing to find.
    void TrackYarnCarriers() {}
    void InitSetPart() { m_closing.InitSetPart(); }
    void WarnDangerNeedles() { m_closing.WarnDangerNeedles(); }
    void HandleYarnsLeftOut() { m_closing.HandleYarnsLeftOut(); }
    void MatchYarnCarrierPositions() { m_closing.MatchYarnCarrierPositions(); }
    void TrimNeedleMargins() { m_closing.TrimNeedleMargins(); }
    void WarnYarnsNotReset() { m_closing.WarnYarnsNotReset(); }
    void WarnNipRowTooLow() { m_closing.WarnNipRowTooLow(); }
    void MarkTrailingPages() { m_closing.MarkTrailingPages(); }
    void MarkCarrierStartPages() { m_closing.MarkCarrierStartPages(); }
    void CheckNeedles() { m_closing.CheckNeedles(); }
    void ListMarkedRowPages() { m_closing.ListMarkedRowPages(); }
    void CheckRows() { m_closing.CheckRows(); }
    void OptimizeSystems() { m_closing.OptimizeSystems(); }
    void CheckSimpleActions() { m_closing.CheckSimpleActions(); }
    void ConvertCamCode3To1() { m_closing.ConvertCamCode3To1(); }
    void EstimateKnitTimes(std::uint32_t& high, std::uint32_t& middle, std::uint32_t& low) {
        m_closing.EstimateKnitTimes(high, middle, low);
    }
    void AppendPatSequenceLines() { m_closing.AppendPatSequenceLines(); }
    void InsertPatHeaderLine() { m_closing.InsertPatHeaderLine(); }
    void WritePrmPart() { m_closing.WritePrmPart(); }
    void WriteScopePart() { m_closing.WriteScopePart(); }
    void WriteGlovesChainPart() { m_closing.WriteGlovesChainPart(); }
    void WriteRowMapPart() { m_closing.WriteRowMapPart(); }
    void WriteCntPart() { m_closing.WriteCntPart(); }
    void ShowCompileReport() { m_closing.ShowCompileReport(); }

    // First and last needle with a non-zero code in a PAT line; -1 for both
    // when it selects none.
    static void GetPlanNeedleRange(std::span<const std::uint8_t> plan, std::int32_t& first,
                                   std::int32_t& last);

private:
    // The row loop of the driver.
    void AllocWorkArrays();
    // Rows under the end row that function line 1 item 7 marks, when the
    // compile leaves them out of the rows it shows.
    std::uint32_t CountMarkedRows() const;
    void CompileCanvasRow();
    // The passes the row's UWD item asks for; 0 when no needle of the row
    // has a user micro colour.
    void CountUwdPasses();
    void CompilePass();
    // The colours that follow the pass: the row's next UWD pass, else the
    // next canvas row as its own first UWD pass shows it, else none.
    void FillNextColors();
    // `colours` with every user micro colour replaced by its flag in row
    // `uwdRow` of UWD item `item`; with `microOnly` every other colour is 0.
    void ResolveUwdColors(std::span<std::uint8_t> colours, int item, int uwdRow,
                          bool microOnly) const;
    void RunRowHandler();
    // Drops what a failed compile wrote into the parts it makes.
    void ReleaseCompiledParts();

    std::int32_t m_nRowWidth = 0;

    // The parts, each handed the parts it reads; the core stands for the
    // page emission of those that close a page.
    CoreState m_state;
    YarnTables m_yarns{m_state};
    PageList m_pages{m_state, m_yarns};
    RowActionTracker m_rowActions{m_state, m_pages};
    KnitRowPlanner m_planner{m_state, m_pages, m_yarns, *this, m_rowActions};
    StitchPasses m_stitches{m_state, m_pages, m_yarns, *this, m_rowActions, m_planner};
    StartPages m_startPages{m_state, m_pages, m_planner};
    PassFrames m_frames{m_state, m_pages, *this, m_planner, m_stitches};
    ColorPasses m_colorPasses{m_state,      m_pages,   m_yarns,   *this,
                              m_rowActions, m_planner, m_stitches};
    GlovesRows m_gloves{m_state, m_pages, m_planner.m_pPassColors};
    EconomyBlocks m_economy{m_state, m_pages, m_yarns, *this};
    FirstChecks m_firstChecks{m_state, m_gloves};
    ConvertingStage m_converting{m_state, m_firstChecks};
    ClosingStages m_closing{m_state, m_pages, m_yarns, m_gloves, m_economy};
    PlainRows m_plain{m_state, m_pages, m_yarns, m_planner, m_stitches, m_frames};
    ColorRows m_colorRows{m_state,    m_pages,       m_yarns, m_planner,
                          m_stitches, m_colorPasses, m_frames};
    IntarsiaRows m_intarsia{m_state,   m_pages,    m_yarns,       *this,
                            m_planner, m_stitches, m_colorPasses, m_frames};
    MarkerRows m_markers{m_state,   m_pages,    m_yarns,       m_colorRows, m_intarsia, *this,
                         m_planner, m_stitches, m_colorPasses, m_frames,    m_plain};
    VNeckRows m_vNeck{m_state,   m_pages,    m_yarns,       m_intarsia, *this,
                      m_planner, m_stitches, m_colorPasses, m_frames};
    StructureRows m_structure{m_state,  m_pages, m_yarns,   m_planner, m_stitches,
                              m_frames, m_plain, m_markers, m_intarsia};
};

}  // namespace compile
