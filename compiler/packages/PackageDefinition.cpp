/*
 * Collects the columns and function-line rows of one package and condenses them into one property
 * for each pair of colour and key. Init starts a definition, AddColor and AddFuncLineRow fill it,
 * and Analyse then counts the columns and builds the keys and properties. The side marks have to
 * be in place between Init, which clears them, and Analyse, which copies them into the properties.
 * MatchesRow, PeekKey and NextKey work on the properties and so depend on Analyse having run.
 */
#include "compiler/packages/PackageDefinition.h"

#include "compiler/assist/CompileAssist.h"

#include <algorithm>
#include <utility>

namespace compile {
namespace {

// The first body row of a definition is its fourth row; its function-line
// rows start there.
constexpr std::uint16_t kFirstBodyOffset = 3;

bool Contains(std::span<const std::uint8_t> list, std::uint8_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The last digit is the amount, and values from 11 on are negative: 3 gives 3, 13 gives -3, while
// 10 and 20 give 0.
std::int8_t tagPackageAction::ShiftOf(std::uint8_t value) {
    const auto shift = static_cast<std::int8_t>(value % 10);
    return value >= 11 ? static_cast<std::int8_t>(-shift) : shift;
}

int tagPackageColor::CountActions(std::uint8_t key) const {
    return static_cast<int>(std::count_if(
        actions.begin(), actions.end(), [key](const tagPackageAction& a) { return a.key == key; }));
}

// The first action of this key that has a step decides, and later ones are not looked at. Without
// such an action the class is 0.
int tagPackageColor::GetDelayClass(std::uint8_t key) const {
    const auto stepped = std::find_if(actions.begin(), actions.end(), [key](const auto& action) {
        return action.key == key && action.HasStep();
    });
    return stepped == actions.end() ? 0 : stepped->DelayClass();
}

// The marker packs two numbers: 203 means 3 colours and mode digit 2. As it is one byte, the mode
// digit is at most 2.
void tagPackageDefinition::Init(std::uint8_t marker, std::uint32_t first) {
    Clear();
    colourCount = marker % 100;
    modeDigit = marker / 100;
    kind = 1;
    keyIndex = 0;
    firstRow = first;
    rowSpan = 0;
    colours.clear();
    hasIntarsia = false;
    hasJacquard = false;
}

// Empties the lists but keeps the colours, the kind, the key position and the intarsia and
// jacquard flags, which Init resets itself.
void tagPackageDefinition::Clear() {
    columns.clear();
    funcLineRows.clear();
    properties.clear();
    sideMarks.clear();
    keys.clear();
}

// Both refusals come before any change, so a column that is turned down leaves the definition as
// it was.
bool tagPackageDefinition::AddColor(tagPackageColor column) {
    if (!CCompileAssist::IsUserMicroColor(column.colour) &&
        !CCompileAssist::IsFixedPackageColor(column.colour)) {
        return false;
    }
    if (!HasColour(column.colour)) {
        // Only a new colour can exceed the announced number; further columns of a known colour are
        // accepted without this limit.
        if (colours.size() >= colourCount) {
            return false;
        }
        colours.push_back(column.colour);
    }
    // Numbers the columns within their colour and must be counted before the column is added.
    // Colours 5, 8, 5 get the indices 0, 0, 1. CountColumn tells columns of one colour apart by
    // this number.
    column.index = static_cast<std::uint8_t>(
        std::count_if(columns.begin(), columns.end(),
                      [&column](const tagPackageColor& c) { return c.colour == column.colour; }));
    columns.push_back(std::move(column));
    return true;
}

// Stores a copy of the row. The order of the calls matters, because FuncLineRowOf finds a row by
// its position.
void tagPackageDefinition::AddFuncLineRow(std::span<const std::uint8_t> row) {
    funcLineRows.emplace_back(row.begin(), row.end());
}

// The lists are rebuilt from nothing, but the intarsia and jacquard flags are only ever raised
// here, and the cycles set below stay in the columns.
void tagPackageDefinition::Analyse() {
    keys.clear();
    properties.clear();
    for (const tagPackageColor& column : columns) {
        for (const tagPackageAction& action : column.actions) {
            // Keys are taken from the first column alone, in order of appearance. A key found only
            // in later columns still gets its property, but HasKey does not report it.
            if (&column == &columns.front() && !HasKey(action.key)) {
                keys.push_back(action.key);
            }
            hasIntarsia = hasIntarsia || action.intarsia != 0;
            hasJacquard = hasJacquard || action.jacquard != 0;
            CountColumn(column, action);
        }
    }
    // A package without repeating columns repeats all its columns.
    for (tagPackageProperty& property : properties) {
        if (property.repeatCount != 0) {
            continue;
        }
        // With no repeating column nothing was counted on the right, so the left count holds them
        // all: four columns turn from left 4, repeat 0 into left 0, repeat 4.
        property.repeatCount = std::exchange(property.leftCount, 0);
        for (tagPackageColor& column : columns) {
            // The key is not compared here: one property without repeats marks every plain column
            // of its colour.
            if (column.colour == property.colour && !column.IsRepeating()) {
                column.cycle = 1;
            }
        }
    }
}

// Each column counts once for each of its keys, however many actions it has.
void tagPackageDefinition::CountColumn(const tagPackageColor& column,
                                       const tagPackageAction& action) {
    // The pointer leads into the vector and is good until the next property is added.
    tagPackageProperty* property = FindProperty(column.colour, action.key);
    if (property == nullptr) {
        const auto side = sideMarks.find(action.key);
        // Delay class and action count come from the first column with this colour and key; later
        // columns only add to the counts below.
        property = &properties.emplace_back(tagPackageProperty{
            .colour = column.colour,
            .key = action.key,
            .delayClass = static_cast<std::uint8_t>(column.GetDelayClass(action.key)),
            .actionCount = static_cast<std::uint16_t>(column.CountActions(action.key)),
            .side = side == sideMarks.end() ? std::uint8_t{0} : side->second,
            .lastIndex = column.index,
        });
    } else if (property->lastIndex == column.index) {
        // A second action with the same key in the same column ends here. This works because
        // Analyse finishes one column's actions before it goes on to the next.
        return;
    }
    property->lastIndex = column.index;
    // Plain columns count as left until the first repeating one and as right after it: plain,
    // repeating, repeating, plain gives left 1, repeat 2, right 1.
    if (column.IsRepeating()) {
        ++property->repeatCount;
        property->kind2 = property->kind2 || column.cycle == 2;
        property->fixed = property->fixed || column.cycle == 3;
    } else if (property->repeatCount != 0) {
        ++property->rightCount;
    } else {
        ++property->leftCount;
    }
}

bool tagPackageDefinition::MatchesRow(std::span<const std::uint8_t> rowColours, std::uint8_t key,
                                      bool partialPackages) const {
    // Key 0 asks for no particular key. Any other key needs a property, so it fails while there
    // are none.
    const bool keyServed = key == 0 || std::any_of(properties.begin(), properties.end(),
                                                   [key](const auto& p) { return p.key == key; });
    if (kind == 1 && partialPackages) {
        // Here the row may hold more colours than the package: colours 1 and 2 match a row of 1, 2
        // and 5, but not a row of 1 alone.
        return std::all_of(colours.begin(), colours.end(),
                           [&](std::uint8_t colour) { return Contains(rowColours, colour); }) &&
               keyServed;
    }
    // For kind 1 the numbers must be equal, for other kinds the package may have colours the row
    // lacks. The package lists each colour once, so the sizes compare properly if the row does
    // too.
    if (kind == 1 ? colours.size() != rowColours.size() : colours.size() < rowColours.size()) {
        return false;
    }
    return std::all_of(rowColours.begin(), rowColours.end(),
                       [this](std::uint8_t colour) { return HasColour(colour); }) &&
           keyServed;
}

// Wraps the position before reading, as NextKey can leave it one past the end. An empty property
// list gives 0.
std::uint8_t tagPackageDefinition::PeekKey() {
    if (properties.empty()) {
        return 0;
    }
    if (keyIndex >= properties.size()) {
        keyIndex = 0;
    }
    return properties[keyIndex].key;
}

// Steps through properties, not through distinct keys: if two colours share key 3, it comes up
// twice in a round. After the last property the first follows again.
std::uint8_t tagPackageDefinition::NextKey() {
    const std::uint8_t key = PeekKey();
    if (!properties.empty()) {
        ++keyIndex;
    }
    return key;
}

bool tagPackageDefinition::HasColour(std::uint8_t colour) const {
    return Contains(colours, colour);
}

bool tagPackageDefinition::HasKey(std::uint8_t key) const {
    return Contains(keys, key);
}

tagPackageProperty* tagPackageDefinition::FindProperty(std::uint8_t colour, std::uint8_t key) {
    const auto found = std::find_if(properties.begin(), properties.end(), [&](const auto& p) {
        return p.colour == colour && p.key == key;
    });
    return found == properties.end() ? nullptr : &*found;
}

// Offset 3 gives the first stored row and offset 4 the second. Offsets below 3 or behind the last
// row give an empty span. The result refers to the stored row and must not be used after Clear.
std::span<const std::uint8_t> tagPackageDefinition::FuncLineRowOf(
    const tagPackageAction& action) const {
    if (action.rowOffset < kFirstBodyOffset ||
        std::size_t{action.rowOffset} - kFirstBodyOffset >= funcLineRows.size()) {
        return {};
    }
    return funcLineRows[action.rowOffset - kFirstBodyOffset];
}

// Gives 0 when there are no columns.
std::uint8_t tagPackageDefinition::LargestRowStep() const {
    std::uint8_t largest = 0;
    for (const tagPackageColor& column : columns) {
        largest = std::max(largest, column.rowStep);
    }
    return largest;
}

}  // namespace compile
