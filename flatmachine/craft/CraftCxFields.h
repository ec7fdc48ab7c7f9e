#pragma once

namespace velmar {

// Converts the densities between their units.
inline constexpr double kCentimetresPerInch = 2.54;

// The numbers of one garment craft bill, at their defaults. A list field holds
// the position of its entry, -1 for none; a check box field holds 0 or 1.
// The densities are in the unit the DensityMode setting chooses.
struct tagCraftCxFields {
    // Neck kinds and sides, as their lists place them.
    enum Neck { VNeck = 0, DummyTuck = 1, DummyShift = 2, CircleNeck = 3, Sleeve = 4 };
    enum Piece { WholePiece = 0, LeftSide = 1, RightSide = 2 };
    // The knit kind that draws its narrowings with intarsia codes.
    static constexpr int kDoubleSideIntarsia = 1;
    static constexpr int kNoRibbingSide = 6;

    int StartNeedles = 120;
    int NeedlesOffset = 0;
    int Rubbishs = 40;
    int Ribbings = 10;
    int RibbingKind = -1;
    int KnitKind = -1;
    int RibbingSide = -1;
    int JoinLycar = 0;
    int LycarCount = 0;
    int NeckKind = Sleeve;
    int Side = WholePiece;
    int MiddleNeedles = 0;
    int LeftNeedles = 0;
    int RightNeedles = 0;
    int NeckOffset = 0;
    int SymmetryBody = 1;
    int SymmetryNeck = 1;
    int KeepKnit = 0;
    int KeepIntarsia = 0;
    int KnitCenterCol = 0;
    int KnitCenterRow = 1;
    int MarginHorzUp = 4;
    int MarginHorzDown = 2;
    int MarginVert = 4;
    int FrontFall = 0;
    int BackRevolution = 0;
    int VNeckSplit = 0;
    int VNeckSplitValue = 2;
    int CNeckSplit = 0;
    int VNeckIntarsia = 0;
    int TakeMiddlePin = 0;
    int DisplayCenter = 0;
    int MiddleMark = 0;
    int MiddleMarkValue = 0;
    int MarkSize = 0;
    int MarkKind = 0;
    int PullBoard = 1;
    double DensityVert = 0.0;
    double DensityHorz = 0.0;

    // A v neck or a circle neck is cut into the piece.
    bool IsNeckCut() const { return NeckKind == VNeck || NeckKind == CircleNeck; }
    bool IsDummyNeck() const { return NeckKind == DummyTuck || NeckKind == DummyShift; }
    bool IsNoNeck() const { return NeckKind == Sleeve || NeckKind == -1; }
    bool IsSidePiece() const { return Side == LeftSide || Side == RightSide; }
    bool HasNeckParts() const { return IsNeckCut() && !IsSidePiece(); }
    bool IsLeftSide() const { return Side == LeftSide; }
    bool IsRightSide() const { return Side == RightSide; }
    bool IsWholePiece() const { return IsDummyNeck() || IsNoNeck() || IsSidePiece(); }
    // Neither "Common Knit", "Common Knit(2)" nor none.
    bool IsSpecialKnit() const { return KnitKind != 0 && KnitKind != 7 && KnitKind != -1; }
    bool IsDoubleSideIntarsia() const { return KnitKind == kDoubleSideIntarsia; }
    bool KeepsDoubleSideIntarsia() const { return IsDoubleSideIntarsia() && KeepIntarsia != 0; }
};

}  // namespace velmar
