#pragma once

#include "drawing/dialogs/Refusal.h"
#include "platform/support/Export.h"

#include <array>
#include <optional>

namespace sketchkit {

// The options of the mirror tools as their dialogs show and store them:
// groups HoriMirror and MirrorCopy.

// HoriMirror key 1: the mirrored copy is pasted instead of mirroring in place.
struct VEK_EXPORT VertMirrorOptions {
    int paste = 0;

    static VertMirrorOptions Load();
    void Save() const;
};

// HoriMirror keys 1 and 2: pasting, and the corner that anchors the pasted
// copy (0 left down, 1 right down, 2 left up, 3 right up). A point that names
// no corner is stored as 0.
struct VEK_EXPORT MirrorPasteOptions {
    static constexpr int kCorners = 4;

    int paste = 0;
    int point = 0;

    static MirrorPasteOptions Load();
    void Save() const;
};

// The horizontal mirror of a flat-machine document: whether colour pairs swap,
// the paste options, and the first 42 of the pairs.
struct VEK_EXPORT HoriMirrorOptions {
    static constexpr int kShownPairs = 42;
    // The keys of pair k's colours (from 0).
    static constexpr int LeftKey(int pair) { return 100 + pair; }
    static constexpr int RightKey(int pair) { return 200 + pair; }

    int enabled = 0;
    MirrorPasteOptions paste;
    std::array<int, kShownPairs> left{};
    std::array<int, kShownPairs> right{};

    static HoriMirrorOptions Load();
    // Every colour is a colour index, 0 to 255; a refusal names the key of
    // the first colour that is not, pair by pair.
    std::optional<Refusal<int>> Check() const;
    void Save() const;
};

// The horizontal mirror of any other document: the paste options, with the
// colour swap switched off.
struct VEK_EXPORT HoriMirror2Options {
    MirrorPasteOptions paste;

    static HoriMirror2Options Load();
    void Save() const;
};

// MirrorCopy: where the copy goes (0 left, 1 right, 2 top, 3 bottom) and the
// cells between it and the original.
struct VEK_EXPORT MirrorCopyOptions {
    enum class Field { Interval };

    int direction = 0;
    int interval = 0;

    static MirrorCopyOptions Load();
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

}  // namespace sketchkit
