/*
 * Gives the compile options one handle, OptionKey, over two groups of stored settings, and lists
 * which options belong to each option page and to the compile options dialog. A page hands its
 * list to the common page class, and the functions at the end walk such a list to export, import
 * or reset its options through the settings' own accessors. No values are kept here: the settings
 * hold them, so a page and the dialog that share an option work on the same stored number.
 * Exported pairs carry names, not positions, so an import does not depend on the order of the
 * list.
 */
#pragma once

#include "platform/archive/ValuePairs.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QString>

#include <array>
#include <span>

namespace platform {
class ArchiveWriter;
}

namespace velmar {

// One compile option: a key of the Velmar group, or of the SimulateKnit
// group for the yarn stop point.
struct OptionKey {
    // The group decides which settings accessors ReadOption, WriteOption and the others call. They
    // test for Velmar and treat anything else as SimulateKnit, so a third group would need a
    // branch in each of them.
    enum class Group { Velmar, SimulateKnit };

    // Has no default and comes first, so that {VelmarBrevane} alone names a whole option.
    int key;
    // Velmar by default, which lets the lists below give a bare key; an option of the other group
    // must name its group.
    Group group = Group::Velmar;

    // Compares key and group together, so the same number in the two groups makes two different
    // options.
    bool operator==(const OptionKey&) const = default;
    // One number per option, Velmar keys as themselves.
    constexpr int Id() const { return group == Group::Velmar ? key : kSimulateKnitIds + key; }

private:
    // Keeps the two groups apart in Id: key 5 gives 5 in the Velmar group and 1005 in
    // SimulateKnit. That holds only while Velmar keys stay below 1000. Being static, it leaves
    // OptionKey an aggregate, so the brace lists below still work.
    static constexpr int kSimulateKnitIds = 1000;
};

// Named here because it needs its group spelled out. It is the one entry in the lists below that
// lies outside the Velmar group.
inline constexpr OptionKey kYarnStopPoint{SimulateKnitYarnStopFix, OptionKey::Group::SimulateKnit};

// The keys of each compile option page and of the compile options dialog, in
// the order they are loaded, applied, exported and reset.
inline constexpr auto kAdvanceKeys = std::to_array<OptionKey>({{VelmarPreCheck},
                                                               {VelmarSaveExpand},
                                                               {VelmarBrevane},
                                                               {Velmar1x1Conversion},
                                                               {VelmarFBTransfer},
                                                               {Velmar191_198},
                                                               {VelmarCompileFinal},
                                                               {VelmarCntAlign},
                                                               {VelmarMergeKnitTransfer},
                                                               {VelmarSinkEnableTransition},
                                                               {VelmarCompileCnt},
                                                               {VelmarMergeDifferSpeed},
                                                               {VelmarThumbHeight},
                                                               {VelmarThumbWidth}});
// Mixes both groups, since its last entry is the yarn stop point. Code that walks this list must
// go through OptionKey and not pass the bare key to the Velmar accessors.
inline constexpr auto kAutomaticKeys = std::to_array<OptionKey>({{VelmarAutoYarnOut},
                                                                 {VelmarAutoYarnFollow},
                                                                 {VelmarVNeckIntarsia},
                                                                 {VelmarAutoYarnIn},
                                                                 {VelmarTieColor},
                                                                 {VelmarAutoPackagePage},
                                                                 {VelmarEnablePartialPackage},
                                                                 {VelmarTuckAutoConnection},
                                                                 {VelmarDisableTuck2},
                                                                 {VelmarAutoStar},
                                                                 {VelmarStitchScope},
                                                                 {VelmarReduceRocking},
                                                                 {VelmarPartKint},
                                                                 {VelmarFallMode},
                                                                 {VelmarWaySafeNeedle},
                                                                 {VelmarIntarsiaSafeNeedle},
                                                                 {VelmarVNeckSafeNeedle},
                                                                 kYarnStopPoint});
// Holds the options behind the rows of CCompileJacquard. The sequence differs from the rows, which
// is harmless because controls are found by option and not by position.
inline constexpr auto kJacquardKeys = std::to_array<OptionKey>({{VelmarJacquardTuckMode},
                                                                {VelmarJacquardTuckFall},
                                                                {VelmarJacquardTuckDistance},
                                                                {VelmarJacquardTuckInterval},
                                                                {VelmarJacquardTuckNumber},
                                                                {VelmarJacquardBackMode},
                                                                {VelmarJacquardSpeed},
                                                                {VelmarJacquardNew},
                                                                {VelmarJacquardTuckPosition},
                                                                {VelmarJacquardConnect},
                                                                {VelmarJacquardLycar},
                                                                {VelmarJacquardSingleSide}});
// Holds the options behind the rows of CCompileIntarsia. The in mode comes before the tuck/knit
// choice that depends on it.
inline constexpr auto kIntarsiaKeys = std::to_array<OptionKey>({{VelmarIntarsiaConnect},
                                                                {VelmarIntarsiaPlace},
                                                                {VelmarIntarsiaJacquardConnect},
                                                                {VelmarIntarsiaIn},
                                                                {VelmarIntarsiaSingle},
                                                                {VelmarIntarsiaInTuckKnit},
                                                                {VelmarIntarsiaFallInterval},
                                                                {VelmarIntarsiaFallTimes},
                                                                {VelmarYarnStayRows},
                                                                {VelmarIntarsiaInMinPin},
                                                                {VelmarIntarsiaInSection},
                                                                {VelmarIntarsiaJacquardSection},
                                                                {VelmarIntarsiaSpeed},
                                                                {VelmarIntarsiaDoubleYarn},
                                                                {VelmarIntarsiaDiamond}});
// Only the mode is listed: the expand flag and the needles belong to the machine, and
// CCompileExpand stores them itself in AfterApply.
inline constexpr auto kExpandKeys = std::to_array<OptionKey>({{VelmarExpandMode}});
// A selection of 23 options that also stand in the Advance, Automatic Processing and Jacquard
// lists. Resetting this list therefore changes what those pages show too. It is left out of
// kOptionPageKeys, so walking the pages meets each option once.
inline constexpr auto kCompileOptionsDlgKeys =
    std::to_array<OptionKey>({{VelmarPreCheck},
                              {VelmarSaveExpand},
                              {VelmarBrevane},
                              {Velmar1x1Conversion},
                              {VelmarFBTransfer},
                              {VelmarMergeKnitTransfer},
                              {Velmar191_198},
                              {VelmarAutoPackagePage},
                              {VelmarEnablePartialPackage},
                              {VelmarTuckAutoConnection},
                              {VelmarSinkEnableTransition},
                              {VelmarJacquardTuckMode},
                              {VelmarJacquardTuckDistance},
                              {VelmarJacquardTuckInterval},
                              {VelmarJacquardTuckNumber},
                              {VelmarJacquardBackMode},
                              {VelmarJacquardSpeed},
                              {VelmarJacquardNew},
                              {VelmarJacquardTuckPosition},
                              {VelmarJacquardConnect},
                              {VelmarJacquardLycar},
                              {VelmarIntarsiaSafeNeedle},
                              {VelmarVNeckSafeNeedle}});

// The pages' key lists, in page order: Advance, Automatic Processing,
// Jacquard, Intarsia, Expand Flag.
inline constexpr std::array<std::span<const OptionKey>, 5> kOptionPageKeys{
    kAdvanceKeys, kAutomaticKeys, kJacquardKeys, kIntarsiaKeys, kExpandKeys};

// Asks the settings on each call, so the result reflects the latest write and not the unapplied
// edits of an open page.
int ReadOption(OptionKey option);
// Writes whatever it is given, without a range check or a comparison with the old value;
// SerializeLoad makes that comparison itself before calling.
void WriteOption(OptionKey option, int value);
// The settings' name of the option; empty for a key without one.
QString OptionName(OptionKey option);

// Writes the pair (name, value) of every named option of `options`, in their
// order, with the stored values or those `valueOf` gives.
void SerializeStore(platform::ArchiveWriter& archive, std::span<const OptionKey> options);
// `valueOf` is called with the OptionKey, once for each named option and not at all for one
// without a name. A caller can so export values it holds but has not stored, while the overload
// above passes ReadOption to export the stored ones.
template <typename ValueOf>
void SerializeStore(platform::ArchiveWriter& archive, std::span<const OptionKey> options,
                    ValueOf valueOf) {
    for (const OptionKey option : options) {
        // An unnamed option is left out because SerializeLoad finds options by name and could not
        // match such a pair again.
        if (const QString name = OptionName(option); !name.isEmpty()) {
            platform::writeValuePair(archive, name, valueOf(option));
        }
    }
}
// Writes each option of `options` that `pairs` names with a value other
// than the stored one; names the pairs hold beyond those change nothing.
void SerializeLoad(const platform::ValuePairs& pairs, std::span<const OptionKey> options);
// Writes the default of every option of `options`.
void LoadDefaultOptions(std::span<const OptionKey> options);

}  // namespace velmar
