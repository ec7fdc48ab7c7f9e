/*
 * Picks one of two fixed button lists, with the image size and resource number that go with it.
 */
#include "app/frame/ToolBarChoice.h"

#include <array>

namespace tarvex {
namespace {

// The stated size must match the list: missing entries would be filled with 0 and read as
// separators at the end.
constexpr std::array<std::uint16_t, 30> kPlainButtons{
    57600, 57601, 57603, 0,     57643, 57644, 0,     57635, 57634, 57637,
    0,     32872, 32895, 32896, 34102, 34125, 0,     32908, 34116, 34091,
    34188, 0,     32892, 32893, 32894, 0,     34095, 34096, 34101, 34185};

constexpr std::array<std::uint16_t, 49> kObjectButtons{
    57600, 57601, 57603, 0,     57643, 57644, 0,     57635, 57634, 57637, 0,     32850, 32851,
    32852, 0,     32853, 32854, 32855, 0,     32856, 32857, 32858, 0,     32889, 32890, 0,
    32868, 32869, 32870, 32871, 0,     32872, 32895, 32896, 34102, 0,     32908, 34116, 34091,
    34188, 0,     32892, 32893, 32894, 0,     34095, 34096, 34101, 34185};

}  // namespace

ToolBarLayout chooseMainToolBar(int objectCommands, int largeIcons) {
    const int size = largeIcons != 0 ? 24 : 16;
    if (objectCommands != 0) {
        // The span points into an array that lasts as long as the program, so the layout can be
        // copied and kept.
        return {largeIcons != 0 ? 128 : 177, size, kObjectButtons};
    }
    return {largeIcons != 0 ? 185 : 183, size, kPlainButtons};
}

}  // namespace tarvex
