/*
 * Maps a machine type to its table of canvas sizes and a menu command to a size in that table.
 * Both lookups go through ownSizes, whose empty span means that the type has no table; the menu
 * then falls back to the flat machine's sizes, while the command lookup finds nothing.
 */
#include "drawing/dialogs/CanvasSizePresets.h"
#include "machinebase/MachineKinds.h"

#include <algorithm>
#include <array>

namespace sketchkit {
namespace {

constexpr int kSizedMachine4 = 4;
constexpr int kSizedMachine5 = 5;
constexpr int kMachine5Rows = 500;

constexpr CanvasSizePreset kFlatMachineSizes[] = {
    {32774, {512, 512}},   {32776, {512, 1024}},  {32779, {512, 2048}},
    {32781, {1024, 1024}}, {32783, {1024, 2048}}, {32785, {2048, 2048}},
};

constexpr CanvasSizePreset kMachine4Sizes[] = {
    {32816, {100, 100}}, {32815, {100, 200}}, {32817, {200, 200}},
    {32818, {200, 400}}, {32819, {200, 600}}, {32820, {400, 800}},
};

constexpr int kMachine5FirstCommand = 32795;
constexpr int kMachine5Columns[] = {56,  72,  84,  96,  108, 120, 132,
                                    144, 156, 168, 176, 200, 220, 240};

// Pairs the widths with consecutive commands at compile time: the fourth, 96, gets 32798 and the
// last, 240, gets 32808. Inserting a width therefore shifts the commands after it.
constexpr auto kMachine5Sizes = [] {
    std::array<CanvasSizePreset, std::size(kMachine5Columns)> sizes{};
    for (std::size_t at = 0; at < sizes.size(); ++at) {
        sizes[at] = {kMachine5FirstCommand + static_cast<int>(at),
                     {kMachine5Columns[at], kMachine5Rows}};
    }
    return sizes;
}();

// The sizes of a machine type that has its own, none for the others.
std::span<const CanvasSizePreset> ownSizes(int machineType) {
    switch (machineType) {
        case kFlatMachine:
            return kFlatMachineSizes;
        case kSizedMachine4:
            return kMachine4Sizes;
        case kSizedMachine5:
            return kMachine5Sizes;
        default:
            return {};
    }
}

}  // namespace

QString CanvasSizePreset::Text() const {
    return u"%1*%2"_qs.arg(size.width()).arg(size.height());
}

std::span<const CanvasSizePreset> CanvasSizeMenu(int machineType) {
    const std::span<const CanvasSizePreset> own = ownSizes(machineType);
    return own.empty() ? std::span<const CanvasSizePreset>(kFlatMachineSizes) : own;
}

std::optional<QSize> CanvasSizeOf(int machineType, int command) {
    // Searched without the menu's fallback: 32776 gives 512 by 1024 on the flat machine, but
    // nothing on a type without a table.
    const std::span<const CanvasSizePreset> own = ownSizes(machineType);
    const auto found = std::ranges::find(own, command, &CanvasSizePreset::command);
    if (found == own.end()) {
        return std::nullopt;
    }
    return found->size;
}

}  // namespace sketchkit
