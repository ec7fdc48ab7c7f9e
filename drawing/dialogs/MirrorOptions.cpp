/*
 * Loads, checks and stores the options of the mirror tools under numbered settings keys. The
 * vertical mirror and both horizontal variants use the HoriMirror group and share its paste key,
 * so they see each other's choice; the mirror copy has its own group. Save() does not validate the
 * pairs or the interval, so Check() must pass first.
 */
#include "drawing/dialogs/MirrorOptions.h"

#include "drawing/dialogs/ToolSettingKeys.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MirrorSettings.h"

#include <cstddef>

namespace sketchkit {
namespace {

// HoriMirror keys.
constexpr int kEnabled = 0;
constexpr int kPaste = 1;
constexpr int kPoint = 2;

// MirrorCopy keys.
constexpr int kMirrorDirection = 0;
constexpr int kInterval = 1;

}  // namespace

VertMirrorOptions VertMirrorOptions::Load() {
    return {GetHoriMirrorParameters(kPaste)};
}

void VertMirrorOptions::Save() const {
    SetHoriMirrorParameters(kPaste, paste);
}

MirrorPasteOptions MirrorPasteOptions::Load() {
    return {.paste = GetHoriMirrorParameters(kPaste), .point = GetHoriMirrorParameters(kPoint)};
}

// A corner outside the list is stored as 0: the -1 of a combo box without a selection becomes the
// first corner.
void MirrorPasteOptions::Save() const {
    SetHoriMirrorParameters(kPaste, paste);
    SetHoriMirrorParameters(kPoint, point >= 0 && point < kCorners ? point : 0);
}

HoriMirrorOptions HoriMirrorOptions::Load() {
    HoriMirrorOptions options{.enabled = GetHoriMirrorParameters(kEnabled),
                              .paste = MirrorPasteOptions::Load()};
    for (int pair = 0; pair < kShownPairs; ++pair) {
        const auto at = static_cast<std::size_t>(pair);
        options.left[at] = GetHoriMirrorParameters(LeftKey(pair));
        options.right[at] = GetHoriMirrorParameters(RightKey(pair));
    }
    return options;
}

// Goes pair by pair, left before right, and reports the first bad value by its settings key. If
// right[0] and left[1] are both 300, RightKey(0) is reported. The pairs are checked even while the
// swap is disabled.
std::optional<Refusal<int>> HoriMirrorOptions::Check() const {
    for (int pair = 0; pair < kShownPairs; ++pair) {
        const auto at = static_cast<std::size_t>(pair);
        if (!isColorIndex(left[at])) {
            return Refusal<int>{LeftKey(pair), u"Invalid Data"_qs};
        }
        if (!isColorIndex(right[at])) {
            return Refusal<int>{RightKey(pair), u"Invalid Data"_qs};
        }
    }
    return std::nullopt;
}

void HoriMirrorOptions::Save() const {
    SetHoriMirrorParameters(kEnabled, enabled);
    paste.Save();
    // Writes the shown pairs and no others; keys of pairs from kShownPairs on keep their stored
    // values.
    for (int pair = 0; pair < kShownPairs; ++pair) {
        SetHoriMirrorParameters(LeftKey(pair), left[static_cast<std::size_t>(pair)]);
    }
    for (int pair = 0; pair < kShownPairs; ++pair) {
        SetHoriMirrorParameters(RightKey(pair), right[static_cast<std::size_t>(pair)]);
    }
}

HoriMirror2Options HoriMirror2Options::Load() {
    return {MirrorPasteOptions::Load()};
}

// Turns the swap off but leaves the stored pairs alone, so the table is still filled when a
// flat-machine document opens it later.
void HoriMirror2Options::Save() const {
    SetHoriMirrorParameters(kEnabled, 0);
    paste.Save();
}

MirrorCopyOptions MirrorCopyOptions::Load() {
    return {.direction = GetMirrorCopyParameters(kMirrorDirection),
            .interval = GetMirrorCopyParameters(kInterval)};
}

// An interval of 0 is accepted; -1 is the first value refused.
std::optional<Refusal<MirrorCopyOptions::Field>> MirrorCopyOptions::Check() const {
    if (interval < 0) {
        return Refusal<Field>{Field::Interval, u"please input interval"_qs};
    }
    return std::nullopt;
}

void MirrorCopyOptions::Save() const {
    SetMirrorCopyParameters(kMirrorDirection, direction);
    SetMirrorCopyParameters(kInterval, interval);
}

}  // namespace sketchkit
