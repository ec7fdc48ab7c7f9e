#pragma once

#include <cstdint>

// The function-line items, by type id (the function line) and sub index (the
// item within it), as the machine's function-line table numbers them.
namespace cntfile::funcline {

struct ItemId {
    std::uint8_t typeId;
    std::uint8_t subIndex;

    friend constexpr bool operator==(ItemId, ItemId) = default;
};

// Row control: the economizer repeats of a row.
inline constexpr ItemId kEconomizer1{1, 1};
// Row control: the economizer repeats of the second level.
inline constexpr ItemId kEconomizer2{1, 2};
// Row control: the first row of a package definition, and its kind.
inline constexpr ItemId kPackageDefinition{1, 3};
// Row control: the key of a package row.
inline constexpr ItemId kPackageKey{1, 4};
// Row control: the step of a package row.
inline constexpr ItemId kPackageStep{1, 5};
// Row control: the shift of a package row.
inline constexpr ItemId kPackageShift{1, 6};
// Row control: a row that the conversion inserted.
inline constexpr ItemId kInsertedRow{1, 7};
// The user-micro group of a row.
inline constexpr ItemId kUserMicroGroup{2, 1};
// The micro system value of a row.
inline constexpr ItemId kMicroSystemValue{2, 2};
// The narrowing mark of a row.
inline constexpr ItemId kNarrowingMark{3, 1};
// The micro end row: the last row of a pass.
inline constexpr ItemId kMicroEndRow{4, 1};
// The knit code of a row.
inline constexpr ItemId kKnitCode{5, 1};
// Link stitches by tuck.
inline constexpr ItemId kLinkByTuck{6, 1};
// Link stitches on the back bed.
inline constexpr ItemId kLinkOnBack{6, 2};
// The stitch density of a row.
inline constexpr ItemId kDensity{7, 1};
// The second stitch density of a row.
inline constexpr ItemId kSecondDensity{7, 2};
// The density segments of a row.
inline constexpr ItemId kDensitySegments{7, 3};
// The racking direction of a row (1: to the left).
inline constexpr ItemId kRackingDirection{8, 1};
// The needles a row racks by (100 reads as 0).
inline constexpr ItemId kRackingNeedles{8, 2};
// The racking fraction of a row.
inline constexpr ItemId kRackingFraction{8, 3};
// The racking offset of a row.
inline constexpr ItemId kRackingOffset{8, 4};
// The racking speed of a row.
inline constexpr ItemId kRackingSpeed{8, 5};
// The stitch density of system 1 to 4.
inline constexpr ItemId kSystem1Density{9, 1};
inline constexpr ItemId kSystem2Density{10, 1};
inline constexpr ItemId kSystem3Density{11, 1};
inline constexpr ItemId kSystem4Density{12, 1};
// The second stitch density of system 1 to 4.
inline constexpr ItemId kSystem1SecondDensity{9, 2};
inline constexpr ItemId kSystem2SecondDensity{10, 2};
inline constexpr ItemId kSystem3SecondDensity{11, 2};
inline constexpr ItemId kSystem4SecondDensity{12, 2};
// The knitting speed of a row.
inline constexpr ItemId kKnittingSpeed{13, 1};
// The weave mode of a row.
inline constexpr ItemId kWeaveMode{14, 1};
// The second weave mode of a row.
inline constexpr ItemId kWeaveMode2{14, 2};
// The third weave mode of a row.
inline constexpr ItemId kWeaveMode3{14, 3};
// The weave value of a row.
inline constexpr ItemId kWeaveValue{14, 4};
// The yarn carrier a row knits with.
inline constexpr ItemId kCarrier{15, 1};
// The second yarn carrier of a row.
inline constexpr ItemId kCarrierB{15, 2};
// The third yarn carrier of a row.
inline constexpr ItemId kCarrierC{15, 3};
// The direction in which the compile knits a row first.
inline constexpr ItemId kYarnDirection{15, 4};
// The carrier option of a row.
inline constexpr ItemId kCarrierOption{15, 5};
// The carrier position of a row.
inline constexpr ItemId kCarrierPosition{15, 6};
// The system a row asks for.
inline constexpr ItemId kFixedSystem{15, 7};
// The first split carrier of a row.
inline constexpr ItemId kSplitCarrierA{16, 1};
// The second split carrier of a row.
inline constexpr ItemId kSplitCarrierB{16, 2};
// The split option of a row.
inline constexpr ItemId kSplitOption{16, 3};
// The third carrier stop of a row.
inline constexpr ItemId kCarrierStop3{16, 6};
// The take-out side of a row's carriers.
inline constexpr ItemId kTakeOutSide{17, 1};
// The expansion setting of a row.
inline constexpr ItemId kExpansion{17, 2};
// The carrier mark of a row.
inline constexpr ItemId kCarrierMark{17, 3};
// The second carrier taken out.
inline constexpr ItemId kCarrierOut2{17, 4};
// The third carrier taken out.
inline constexpr ItemId kCarrierOut3{17, 5};
// The fourth carrier taken out.
inline constexpr ItemId kCarrierOut4{17, 6};
// The comb action of a row.
inline constexpr ItemId kCombAction{17, 7};
// The main take-down roller.
inline constexpr ItemId kMainRoller{18, 1};
// The sub take-down roller.
inline constexpr ItemId kSubRoller{18, 2};
// The roller switch.
inline constexpr ItemId kRollerSwitch{18, 3};
// The roller switch of transfer rows.
inline constexpr ItemId kSecondRollerSwitch{18, 4};
// The roller delay (on a gloves machine the gloves step).
inline constexpr ItemId kRollerDelay{18, 5};
// The page group of a row.
inline constexpr ItemId kPageGroup{19, 1};
// A marked page.
inline constexpr ItemId kMarkedPage{19, 2};
// The pattern's end point: the last row that is knitted.
inline constexpr ItemId kEndMark{20, 1};
// Separate systems.
inline constexpr ItemId kSeparateSystems{21, 1};
// Separate transition.
inline constexpr ItemId kSeparateTransition{22, 1};
// Transfer and return.
inline constexpr ItemId kTransferAndReturn{22, 2};
// The jacquard backing mode.
inline constexpr ItemId kBackingMode{23, 1};
// The jacquard backing value.
inline constexpr ItemId kBackingValue{23, 2};

// An item whose line or sub index is known at run time only.
constexpr ItemId ItemOf(std::uint32_t typeId, std::uint32_t subIndex) {
    return {static_cast<std::uint8_t>(typeId), static_cast<std::uint8_t>(subIndex)};
}

}  // namespace cntfile::funcline
