#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// One body row of a package column: what the package knits there and how
// the row moves when the package is laid over a run.
struct VEK_EXPORT tagPackageAction {
    std::uint16_t rowOffset = 0;  // body row - the definition's first row
    std::uint8_t knit = 0;
    std::uint8_t intarsia = 0;
    std::uint8_t jacquard = 0;
    std::uint8_t key = 0;   // function line 1 item 4 of the body row
    std::uint8_t step = 0;  // function line 1 item 5: the step is its last digit
    std::int8_t shift = 0;  // from function line 1 item 6

    bool HasStep() const { return step != 0; }
    int StepValue() const { return step % 10; }
    // 1 for steps 1 to 10, 2 above; 0 without a step.
    int DelayClass() const { return step == 0 ? 0 : step > 10 ? 2 : 1; }
    // Function line 1 item 6: its last digit, to the left from 11 on.
    static std::int8_t ShiftOf(std::uint8_t value);
};

// One column of a package: a fixed column (cycle 0) or a repeating one.
struct VEK_EXPORT tagPackageColor {
    std::uint8_t colour = 0;
    std::uint8_t index = 0;  // earlier columns of the same colour
    std::uint8_t cycle = 0;  // 0 fixed; 1 to 3 repeating
    std::uint8_t rowStep = 0;
    std::vector<tagPackageAction> actions;

    bool IsRepeating() const { return cycle != 0; }
    int CountActions(std::uint8_t key) const;
    // 0 when no action of the key has a step, else the first stepped one's class.
    int GetDelayClass(std::uint8_t key) const;
};

// How the columns of one colour lay out for one key.
struct tagPackageProperty {
    std::uint8_t colour = 0;
    std::uint8_t key = 0;
    std::uint8_t delayClass = 0;
    bool kind2 = false;  // a repeating column with cycle 2
    std::uint16_t leftCount = 0;
    std::uint16_t repeatCount = 0;
    std::uint16_t rightCount = 0;
    bool fixed = false;  // a repeating column with cycle 3: runs must fit exactly
    std::uint16_t actionCount = 0;
    std::uint8_t side = 0;  // 1 left, 2 right, 0 none
    std::uint8_t lastIndex = 0;
};

// A package: a block of stitches defined once, laid over every run of its
// colours. User packages are read from the canvas above the end row; the
// built-in one serves the fixed package colours.
struct VEK_EXPORT tagPackageDefinition {
    std::uint8_t colourCount = 0;
    std::uint8_t modeDigit = 0;  // 0 allows the shifted and mirrored tilings
    std::uint8_t kind = 1;       // 1 asks for an exact colour match
    std::uint8_t keyIndex = 0;
    std::uint32_t firstRow = 0;
    // The canvas rows the definition covers; bounds the rows one run writes.
    std::uint32_t rowSpan = 0;
    std::vector<std::uint8_t> colours;
    std::vector<tagPackageColor> columns;
    std::vector<std::vector<std::uint8_t>> funcLineRows;
    std::map<std::uint8_t, std::uint8_t> sideMarks;  // key to side
    std::vector<std::uint8_t> keys;
    std::vector<tagPackageProperty> properties;
    bool hasIntarsia = false;
    bool hasJacquard = false;

    // Colour count and mode digit from the marker value; everything else emptied.
    void Init(std::uint8_t marker, std::uint32_t first);
    void Clear();
    // False for a colour that is no macro colour, or a new one past the
    // colour count; otherwise the column is kept.
    bool AddColor(tagPackageColor column);
    void AddFuncLineRow(std::span<const std::uint8_t> row);
    // The key list, the two flags and the properties, from the columns.
    void Analyse();
    bool MatchesRow(std::span<const std::uint8_t> rowColours, std::uint8_t key,
                    bool partialPackages) const;
    // The key of the property at the key index; NextKey moves the index on.
    std::uint8_t PeekKey();
    std::uint8_t NextKey();
    bool HasIntarsiaOrJacquard() const { return hasIntarsia || hasJacquard; }

    bool HasColour(std::uint8_t colour) const;
    bool HasKey(std::uint8_t key) const;
    tagPackageProperty* FindProperty(std::uint8_t colour, std::uint8_t key);
    // The function-line row of a body row; none past the rows held.
    std::span<const std::uint8_t> FuncLineRowOf(const tagPackageAction& action) const;
    // The largest row step of its columns.
    std::uint8_t LargestRowStep() const;

private:
    void CountColumn(const tagPackageColor& column, const tagPackageAction& action);
};

}  // namespace compile
