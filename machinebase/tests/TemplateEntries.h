/*
 * Turns a list of BitmapInfoTag into plain values that a test can compare with == and that
 * GoogleTest prints readably when they differ.
 */
#pragma once

// The bitmaps a template operation hands back, as view types and cells.

#include "machinebase/MachineRecords.h"
#include "machinebase/tests/EditMachine.h"

#include <QString>

#include <list>
#include <ostream>
#include <vector>

namespace templatetest {

struct Entry {
    QString viewType;
    edittest::Cells cells;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry.
inline void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.viewType.toStdString() << ':';
    for (const std::string& row : entry.cells) {
        *out << ' ' << row;
    }
}

// Keeps the order of the list, so expectations depend on it. Each pBitmap must be set, as it is
// dereferenced unchecked.
inline std::vector<Entry> entriesOf(const std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    std::vector<Entry> entries;
    for (const stitchbed::BitmapInfoTag& bitmap : bitmaps) {
        entries.push_back({bitmap.strViewType, vektest::textOfCanvas(*bitmap.pBitmap)});
    }
    return entries;
}

}  // namespace templatetest
