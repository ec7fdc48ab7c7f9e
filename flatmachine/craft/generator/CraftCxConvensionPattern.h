#pragma once

#include <cstdint>

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// The techniques that work off a clip row's bound-off needles, by the
// ConvensionMode setting.
enum CraftCxConvensionTechnique {
    ConvensionSingle1 = 0,
    ConvensionSingle2 = 1,
    ConvensionSingle3 = 2,
    ConvensionDouble1 = 3,
    ConvensionDouble2 = 4,
    ConvensionSkip = 5,
    ConvensionMainFall = 6,
};

// Where a block of convension rows goes. Level k of the block is line
// H - baseRow - k; the bound-off needles are the `ClipNeedles` columns from
// `baseColumn` rightwards on the left side and left of it on the right side.
struct CraftCxConvensionPlace {
    int baseRow = 0;
    int baseColumn = 0;
    bool right = false;
    int carrier = 0;
    // The bound-off needles are emptied above the block.
    bool clear = false;
    // Every line at level 0 or above goes `drawLift` levels higher; the
    // clearing starts `drawLift + clearLift` levels above the block.
    int drawLift = 0;
    int clearLift = 0;
};

// The block heights of a side's clip and the codes of each technique.
class CraftCxConvension {
public:
    explicit CraftCxConvension(const CraftCxRun& run);

    int Mode() const { return m_mode; }
    // 1 when the side binds off at least ConvensionNeedle needles.
    int ReachesConvensionNeedle(const tagCraftCxSideState& side) const;
    // The rows of the side's block; without `withFall` the rows of the fall
    // stitches are left out. 0 for a side without a clip row and for an
    // unknown technique.
    int GetConvensionRows(const tagCraftCxSideState& side, bool withFall) const;
    // The modes that mark the needle just outside the bound-off ones.
    bool MarksKnit() const;

    // Draws the technique's codes into the knit canvas and its sections and
    // carrier into the function line.
    void DrawConvensionPattern(const tagCraftCxSideState& side,
                               const CraftCxConvensionPlace& place) const;

private:
    class Writer;

    void DrawSingle1(const Writer& w, int n, bool fall) const;
    void DrawSingle2(const Writer& w, int n, bool fall) const;
    void DrawSingle3(const Writer& w, int n, bool fall, bool twin) const;
    void DrawDouble1(const Writer& w, int n) const;
    void DrawSkip(const Writer& w, int n, bool fall) const;
    void DrawMainFall(const Writer& w, int n) const;

    const CraftCxRun& m_run;
    int m_mode;
    int m_convensionNeedle;
};

}  // namespace velmar
