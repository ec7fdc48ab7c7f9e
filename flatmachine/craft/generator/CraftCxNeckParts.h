#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;
struct tagCraftCxRowMarks;

// The two shoulders of a cut neck rearranged for knitting. One V lifts the
// right shoulder whole above the left one, joined in their last row. The
// v-neck split
// cuts them into bands stacked alternately, a left band below each right
// one, with the cotton rows above them interleaved in pairs; the v-neck
// intarsia opens them into two intarsia areas with carriers of their own.
// The rows above the neck parts move up to make room.
class CraftCxNeckParts {
public:
    // `top`: the rows the top stage reached, before the waste rows.
    CraftCxNeckParts(CraftCxRun& run, int top);

    // The rows `Draw` adds above the piece: 0 when no rearrangement applies.
    int Estimate(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    // Rearranges the parts above `rows` drawn rows and returns the rows added
    // (row marks word 0). Clip rows above a neck base follow their bands; the
    // split value may be lowered to the rows the neck region has.
    int Draw(tagCraftCxSideState& left, tagCraftCxSideState& right, tagCraftCxRowMarks& marks,
             int rows) const;

private:
    struct Frame;

    Frame FrameOf(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    bool Splits() const;
    bool MakesIntarsia(const Frame& f) const;
    // One V: the s of the split less the cotton and joining rows.
    int OneVRows(const Frame& f) const;
    int DrawOneV(const Frame& f, const tagCraftCxSideState& left, const tagCraftCxSideState& right,
                 tagCraftCxRowMarks& marks, int rows) const;
    // The rows q and q' where the lifted right part meets the left part.
    void JoinOneV(const Frame& f, const tagCraftCxSideState& left, const tagCraftCxSideState& right,
                  int q, int rightRows) const;
    int RightNeckRows() const;
    int DrawIntarsia(const Frame& f, tagCraftCxSideState& left, tagCraftCxSideState& right,
                     tagCraftCxRowMarks& marks, int rows) const;
    // The s - `above` rows under the block `above` rows below T - TB become
    // the two intarsia areas.
    void OpenIntarsiaRegion(const Frame& f, int above) const;
    // Rows first to last: the left part's knitting takes `leftYarn`, the
    // right part's `rightYarn` in the intarsia canvas.
    void FillIntarsia(const Frame& f, int first, int last, int leftYarn, int rightYarn) const;
    void FollowIntarsiaClips(tagCraftCxSideState& left, tagCraftCxSideState& right) const;
    int DrawSplit(const Frame& f, tagCraftCxSideState& left, tagCraftCxSideState& right,
                  tagCraftCxRowMarks& marks, int rows) const;
    void InterleaveCotton(const Frame& f) const;
    void MoveClipRows(const Frame& f, tagCraftCxSideState& left, tagCraftCxSideState& right,
                      int band) const;
    // Returns the row whose line the row marks keep.
    int CutBands(const Frame& f, int band) const;
    int CutPairs(const Frame& f) const;
    void MarkBelowBands(const Frame& f, int row, int rightColumn) const;
    // Rows first to last over columns [left, right) `up` rows higher; the
    // function line's rows move without clearing, and with `carrier` they
    // take that carrier at their new place.
    void LiftPart(int first, int last, int left, int right, int up, int carrier = 0) const;
    int Setting(int key) const;

    CraftCxRun& m_run;
    int m_top;
};

}  // namespace velmar
