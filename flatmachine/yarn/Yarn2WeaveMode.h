#pragma once

#include <QImage>

#include <cstdint>
#include <map>

// Turning the carriers of function-line rows into weave modes.
namespace velmar {

struct tagYarn2WeaveMode {
    // The index of the first weave mode's choice; 0 is none.
    int weaveMode1 = 0;
    // The index of the second weave mode's choice, plus 100 for a reversed
    // jacquard.
    int weaveMode2 = 0;
    int weaveMode3 = 0;
};

// Carrier -> the weave modes its rows get.
using Yarn2WeaveModeMap = std::map<std::uint8_t, tagYarn2WeaveMode>;

// The code that item (14,1) holds for a first weave mode's index; 0 for no
// weave mode.
std::uint8_t GetWeaveModeCode(int weaveMode1);

// True when a first weave mode is a jacquard of 2 to 6 colours, whose second
// weave modes are the long list.
bool IsJacquardWeaveMode(int weaveMode1);

// The function-line column of item (14,1) and, from it, the columns a weave
// mode writes.
struct WeaveModeColumns {
    int first = 0;
    int mode2 = 0;
    int mode3 = 0;
    // The carrier item (15,1).
    int carrier = 0;
};
WeaveModeColumns FuncLineWeaveModeColumns();

// The rows `top` to `bottom` (not included) of the function line from the
// column of (14,1) to that of (15,1): rows whose carrier is in `modes` get
// its weave modes and no carrier; other rows keep their carrier and get no
// weave mode; every other column is 0. Null when it cannot be made.
QImage WeaveModeBlock(const QImage& funcLine, const WeaveModeColumns& columns, int top, int bottom,
                      const Yarn2WeaveModeMap& modes);

}  // namespace velmar
