#pragma once

#include <QString>

#include <array>

namespace velmar {

// Machine 0 of the machine database holds what every machine falls back to:
// its colour items and bars, its function lines and its work parameters.
inline constexpr int kDefaultMachineId = 0;

// The description of one flat machine. The sixteen numbers are stored in
// pattern documents in this order.
struct tagFlatMachineInfo {
    enum Field {
        SystemKind = 0,  // 0 "System 2", 1 "System 1+1", 2 "System 3", 3 "System 4", 4 "System 2+2"
        PullBoard = 1,
        MachineKind = 2,  // 1 simple, 2 base
        BedWidth = 3,
        NeedlesPerInch = 4,
        SafeNeedles = 5,
        Jacquard = 6,
        KnittingSystems = 7,
        SmallHead = 8,  // 0 big head, 1 small head
        Gloves = 9,
    };
    static constexpr int FieldCount = 16;

    std::array<int, FieldCount> values{};
    QString note;

    tagFlatMachineInfo() { Reset(); }

    void Reset() {
        values.fill(0);
        values[MachineKind] = 2;
        note.clear();
    }

    int& operator[](Field field) { return values[field]; }
    int operator[](Field field) const { return values[field]; }

    bool operator==(const tagFlatMachineInfo&) const = default;
};

}  // namespace velmar
