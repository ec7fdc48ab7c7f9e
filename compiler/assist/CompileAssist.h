#pragma once

#include "compiler/assist/ColorAction.h"
#include "compiler/assist/FuncLineItemNames.h"
#include "compiler/records/GlovesConfigurationChain.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// One range of an old-to-new conversion of function-line columns. A map ends
// with a record whose sourceWidth or targetWidth is 0.
struct tagFuncMap {
    std::uint32_t sourceWidth;
    std::uint32_t targetWidth;
    std::uint32_t sourceStart;
    std::uint32_t sourceEnd;  // exclusive
    std::uint32_t targetStart;

    friend bool operator==(const tagFuncMap&, const tagFuncMap&) = default;
};

// A (UWD type, index) or (function-line function, item) pair. An order ends
// with the pair (0, 0).
struct tagUwdTypeOrder {
    std::uint32_t type;
    std::uint32_t index;

    friend bool operator==(const tagUwdTypeOrder&, const tagUwdTypeOrder&) = default;
};

// The function-line canvas: functions 1 to 23, columns 0 to 105.
inline constexpr std::uint32_t FuncLineFunctions = 23;
inline constexpr std::uint32_t FuncLineColumns = 106;
// The column before item 1 of functions 1 to 23.
inline constexpr std::array<std::uint32_t, FuncLineFunctions> FuncLineBases{
    0, 8, 11, 14, 17, 20, 23, 27, 34, 38, 42, 46, 50, 53, 58, 66, 74, 82, 90, 94, 97, 100, 103};

// The UWD block: 64 items of 64 rows. A row holds one flag byte per user
// micro colour, then the value bytes of the UWD types 1 to 23.
inline constexpr int UwdItems = 64;
inline constexpr int UwdItemRows = 64;
inline constexpr std::size_t UwdFlagBytes = 64;
inline constexpr std::size_t UwdValueBytes = 48;
inline constexpr std::size_t UwdRowBytes = UwdFlagBytes + UwdValueBytes;
inline constexpr std::size_t UwdItemBytes = UwdItemRows * UwdRowBytes;
inline constexpr std::size_t UwdBlockBytes = UwdItems * UwdItemBytes;
inline constexpr std::uint32_t UwdTypes = 23;

// User micro colour c has flag byte c - FirstUserMicroColor of a UWD row.
inline constexpr std::uint8_t FirstUserMicroColor = 120;
inline constexpr std::uint8_t LastUserMicroColor = 183;
static_assert(LastUserMicroColor - FirstUserMicroColor + 1 == UwdFlagBytes);

// The colours of the built-in package.
inline constexpr std::uint8_t FirstFixedPackageColor = 191;
inline constexpr std::uint8_t LastFixedPackageColor = 198;

// The fixed rules that tie the system's numbering schemes together: yarn
// carriers and their colours, colour counterparts, the function-line layout,
// the UWD layout and the colour-action table.
class VEK_EXPORT CCompileAssist {
public:
    CCompileAssist() = delete;

    // --- Yarns and colours ---------------------------------------------------

    // Carriers 1-8, 9-16, 17-24, 25-32 are the colours 1-8, 11-18, 21-28,
    // 31-38; 0 stays 0. Larger numbers continue the rule, wrapped to 8 bits.
    static std::uint8_t Yarn2ColorNo(std::uint8_t yarn);
    // What Color2YarnNo gives a colour that is no carrier.
    static constexpr std::uint8_t kNotACarrier = 255;
    // The carrier (1-32) of a yarn colour; 0 for 0 and kNotACarrier for any
    // other colour.
    static std::uint8_t Color2YarnNo(std::uint8_t colour);
    // Compares the groups a / 8 and b / 8; true but for six pairs of groups.
    static bool IsYarnLeft(std::uint8_t a, std::uint8_t b);
    static bool IsYarnRight(std::uint8_t a, std::uint8_t b);

    // The partner a colour becomes in the 1x1 conversion, else the colour.
    // The pairs go one way only.
    static std::uint8_t Get1x1ConversionColor(std::uint8_t colour);
    // The other bed's counterpart of a colour, else the colour.
    static std::uint8_t GetF2BColor(std::uint8_t colour);

    // Colours 120 to 183; colour c has flag byte c - 120 in a UWD row.
    static bool IsUserMicroColor(std::uint8_t colour);
    // Colours 191 to 198.
    static bool IsFixedPackageColor(std::uint8_t colour);

    // --- Function line ---------------------------------------------------------

    // The column of item `item` (from 1) of function `function` (1-23); 0 for
    // function or item 0, a function above 23, or a column beyond the line.
    // An item past its function's own items is not refused: it names a column
    // of a later function.
    // Inline: a row reads tens of items, each named by a constant.
    static constexpr std::uint32_t GetFuncOffset(std::uint32_t function, std::uint32_t item) {
        if (function == 0 || function > FuncLineFunctions || item == 0) {
            return 0;
        }
        const std::uint32_t base = FuncLineBases[function - 1];
        // Against the columns left, so that no item wraps around to a small column.
        return item < FuncLineColumns - base ? base + item : 0;
    }
    static constexpr std::uint32_t GetFuncOffset(funcline::ItemId item) {
        return GetFuncOffset(item.typeId, item.subIndex);
    }

    // The conversion of the old 119-column function line, and of the 16-column
    // one (which converts nothing); each ends with its terminating record.
    static std::span<const tagFuncMap> GetFuncMap();
    static std::span<const tagFuncMap> GetFunc16Map();

    // The byte an option value stands for. No option has a byte of its own,
    // so the answer is always 0.
    static std::uint8_t GetOptionValue(std::uint32_t function, std::uint32_t item,
                                       std::uint32_t value);

    // --- UWD ----------------------------------------------------------------

    // The value byte (0-47) of index `index` (from 1) of UWD type `type`; 0
    // for index 0, a type outside 1-23 or without values, or an offset past
    // the last value byte.
    static std::uint32_t GetUwdOffset(std::uint32_t type, std::uint32_t index);
    static std::uint32_t GetUwdOffset(funcline::ItemId item) {
        return GetUwdOffset(item.typeId, item.subIndex);
    }

    // The 48 value bytes in storage order, and the 60 package values as
    // (function, item) pairs; each ends with its terminating pair.
    static std::span<const tagUwdTypeOrder> GetUwdTypeOrder();
    static std::span<const tagUwdTypeOrder> GetPackageTypeOrder();

    // The readers below take a UWD block, whole or cut short, and never read
    // past it: a byte it does not hold reads as 0.

    // Value byte `valueByte` (0-47) of row `row` (0-63) of item `item` (1-64);
    // 0 when any of them is out of range.
    static std::uint8_t GetUwdValue(int item, int valueByte, std::span<const std::uint8_t> data,
                                    int row);
    // The flag byte of a user micro colour in row `row` of item `item`; 0 when
    // the colour is no user micro colour or item or row is out of range.
    static std::uint8_t GetUwdColor(int item, std::uint8_t microColor,
                                    std::span<const std::uint8_t> data, int row);
    // 1 + the last row of the item that holds any flag; 0 when none does or
    // the item is outside 1-64.
    static int GetUwdHeight(int item, std::span<const std::uint8_t> data);
    // The yarn number of the item's first row whose flag for the colour
    // knits on the side asked for (flags 6 and 7 on both beds, 1, 4 and 8 on
    // the front, 2, 5 and 9 on the back). 0 when no row does, or when the
    // rows end before one does; the colour unchanged when it is no user
    // micro colour or the item is outside 1-64.
    static std::uint8_t GetUwdYarnNumber(int item, std::uint8_t colour,
                                         std::span<const std::uint8_t> data, bool front);

    // --- Colour actions ------------------------------------------------------

    // Clears the table and stores the action of every colour. `variant`
    // changes the action kind of eight colours; the system's callers pass false.
    static void InitColorAction(ColorActionTable& table, bool variant);

    // --- Gloves --------------------------------------------------------------

    // Yarns 1-3 and 4-6 stand at places 3, 2, 1; every other yarn at 0.
    static std::uint8_t GetGlovesYarnPlace(std::uint8_t yarn);
    // Yarns 1-3 and 7 are colour 8, yarns 4-6 and 8 colour 9; others 0.
    static std::uint8_t GetGlovesYarnColor(std::uint8_t yarn);
    static std::uint8_t GetGlovesHookPlace() { return 8; }
    static std::uint8_t GetGlovesNipPlace() { return 4; }
    // The gloves configuration file a compile reads when its options name
    // none: the flat-machine plug-in's KG.CFG in the per-user CfgFiles.
    static QString GetDefaultGlovesConfigurationFile();
    // Reads the actions of step `step` ("Step_n", keys "Action_0" to
    // "Action_31") into `out`, which the caller has cleared. False when the
    // file, its "Header" section or the step's section is missing. Only a
    // file of version 256 fills actions.
    static bool GetGlovesConfigurationChainStep(const QString& path, std::uint8_t step,
                                                tagGlovesConfigurationChainStep& out);
    // Parses one action value of up to eleven "|" fields into `out`: the
    // first part's code, flag A and expression, the second part's, the
    // third part's code and two expressions, then flag B of the first and
    // second parts. An empty field leaves its target alone. False, with
    // `out` unchanged, for a version other than 256.
    static bool GetGlovesConfigurationChainAction(std::uint32_t version, const QString& value,
                                                  tagGlovesConfigurationChainAction& out);
};

}  // namespace compile
