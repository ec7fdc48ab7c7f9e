#pragma once

#include "flatmachine/craft/generator/CraftCxBottom.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"

namespace velmar {

class CraftCxRun;

// How a generation ended.
enum class CraftCxGenerateResult {
    Drawn,    // the whole piece, or its bottom when the left body has no rows
    Stopped,  // a block found no room; the rows before it stay drawn
};

// The driver of one generation: draws the piece from the bottom up, stage
// after stage, advancing the rows drawn between them. The stages that only
// the final pattern has run last.
class CraftCxGenerator {
public:
    explicit CraftCxGenerator(CraftCxRun& run) : m_run(run) {}

    CraftCxGenerateResult Generate();

    const tagCraftCxSideState& LeftState() const { return m_left; }
    const tagCraftCxRowMarks& RowMarks() const { return m_marks; }
    const CraftCxBottomState& Bottom() const { return m_bottom; }
    // The row count after the top.
    int TopRow() const { return m_topRow; }

private:
    enum class Next { Go, Stop, Finish };

    Next DrawBottom();
    void BuildBodyRibbing();
    bool DrawBody();
    bool DrawNeck();
    bool DrawTop();
    bool DrawWasteAbove();
    bool DrawFinal();
    bool DrawNeckParts();
    bool DrawCNeckSplit();
    bool DrawVNeckIntarsia();
    bool DrawClipConvension();
    void DrawDisplayCenter();
    bool DrawKnitKindRows();
    bool LiftBody(int rows);
    void MarkTransferRows();
    void MarkOneSystemRows();

    CraftCxRun& m_run;
    tagCraftCxSideState m_left;
    tagCraftCxSideState m_right;
    tagCraftCxRowMarks m_marks;
    CraftCxBottomState m_bottom;
    int m_bodyRow = 0;
    int m_topRow = 0;
};

}  // namespace velmar
