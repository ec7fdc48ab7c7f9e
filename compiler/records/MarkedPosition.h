#pragma once

#include <cstdint>

namespace compile {

// A position that may instead hold one of three markers: -100 for "not set"
// and the two special places -40 and -70. The second value travels with it
// (the gloves rows keep a hook's state there).
struct tagMarkedPosition {
    static constexpr std::int32_t ResetMark = -100;
    static constexpr std::int32_t Marker40 = -40;
    static constexpr std::int32_t Marker70 = -70;

    std::int32_t position = ResetMark;
    std::int32_t state = 0;

    void Reset() { *this = {}; }
    void SetMarker40() { position = Marker40; }
    void SetMarker70() { position = Marker70; }
    bool IsReset() const { return position == ResetMark; }
    bool IsMarker40() const { return position == Marker40; }
    bool IsMarker70() const { return position == Marker70; }
    bool IsMarker() const { return IsReset() || IsMarker40() || IsMarker70(); }

    friend bool operator==(const tagMarkedPosition&, const tagMarkedPosition&) = default;
};

}  // namespace compile
