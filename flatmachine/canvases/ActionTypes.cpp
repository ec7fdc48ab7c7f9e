// What each colour index of a knit canvas asks of the machine, as one action
// word, for the flat machine's checks and conversions.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/canvases/ActionBits.h"

namespace velmar {
namespace {

// Turns a colour index into an action word by searching a fixed table of index ranges.
// CVelmarType::GetActionType returns the word of the range that holds the colour, and passes a
// colour outside all of them to the user-micro test, so a caller gets a word for any 8-bit index.
struct ActionRun {
    std::uint8_t first;
    std::uint8_t last;
    std::uint32_t action;
};

// Colours in no run take the default rule.
constexpr ActionRun kActionRuns[] = {
    {0, 0, 0x0},
    {1, 1, 0x1},
    {2, 2, 0x2},
    {3, 3, 0x3},
    {4, 4, 0x4},
    {5, 5, 0x8},
    {6, 6, 0x9},
    {7, 7, 0x6},
    {8, 8, 0x11},
    {9, 9, 0x12},
    {10, 10, 0x13},
    {11, 11, 0x21},
    {12, 12, 0x22},
    {13, 13, 0x23},
    {14, 14, 0xC},
    {15, 15, 0x40},
    {16, 16, 0x20000000},
    {17, 17, 0x40},
    {18, 18, 0x1200},
    {19, 19, 0x1800},
    {20, 20, 0x1001},
    {21, 27, 0x10001},
    {28, 28, 0x1201},
    {29, 29, 0x1101},
    {30, 30, 0x2001},
    {31, 37, 0x20001},
    {38, 38, 0x2202},
    {39, 39, 0x1100},
    {40, 40, 0x2002},
    {41, 47, 0x10002},
    {48, 48, 0x1801},
    {49, 49, 0x1401},
    {50, 50, 0x1002},
    {51, 57, 0x22002},
    {58, 58, 0x2802},
    {59, 59, 0x400},
    {60, 60, 0x9001},
    {61, 67, 0x19001},
    {68, 68, 0x1003},
    {69, 69, 0x2003},
    {70, 70, 0x2001},
    {71, 77, 0x29001},
    {78, 78, 0x1003},
    {79, 79, 0x2003},
    {80, 80, 0x6002},
    {81, 87, 0x16002},
    {88, 89, 0x29001},
    {90, 90, 0x1002},
    {91, 97, 0x26002},
    {98, 99, 0x29001},
    {100, 100, 0x1000},
    {101, 104, 0x19001},
    {105, 108, 0x26002},
    {109, 109, 0x16002},
    {110, 110, 0x2000},
    {111, 111, 0x81},
    {112, 112, 0x82},
    {113, 115, 0x16002},
    {116, 116, 0x20081},
    {117, 117, 0x10081},
    {118, 118, 0x20082},
    {119, 119, 0x10082},
    {184, 184, 0x200001},
    {185, 185, 0x100002},
    {186, 186, 0x200004},
    {187, 187, 0x100008},
    {188, 190, 0x10000000},
    {191, 194, 0x13001},
    {195, 198, 0x23001},
    {199, 199, 0x0},
    {228, 230, 0x19001},
    {231, 233, 0x29001},
    {234, 236, 0x16002},
    {237, 239, 0x26002},
    {244, 244, 0x24},
    {245, 245, 0x28},
    {246, 246, 0x29},
    {247, 247, 0x26},
    {248, 248, 0x2C},
    {249, 249, 0x40},
    {250, 251, 0x10000040},
    {255, 255, 0x0},
};

}  // namespace

std::uint32_t CVelmarType::GetActionType(std::uint8_t colour) {
    for (const ActionRun& run : kActionRuns) {
        // Both ends belong to a run: colour 25 lies in 21 to 27 and gives 0x10001, FrontStitch
        // with one of the TransferByBed bits. The runs do not overlap; a new one must keep to
        // that, as the first match wins.
        if (colour >= run.first && colour <= run.last) {
            return run.action;
        }
    }
    // Reached for the gaps between the runs, such as 120 to 183 or 252 to 254. Colours 0, 199 and
    // 255 do not get here: their runs give the word 0, which IsUndefined does not count as
    // undefined.
    return compile::CCompileAssist::IsUserMicroColor(colour) ? action::UserMicro
                                                             : action::Undefined;
}

}  // namespace velmar
