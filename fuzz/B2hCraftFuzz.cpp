// A ".B2H" craft text over any bytes: it is read to its end, and every row
// read is knittable, no section holding more rows than a grid.

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/imports/B2hCraftImport.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmar::B2hCraft craft = velmar::ReadB2hCraft(vekfuzz::inputBytes(data, size), 1);
    velmar::tagCraftCxFields fields;
    craft.ApplyTo(fields);
    vekfuzz::require(fields.NeckKind >= -1 && fields.NeckKind <= velmar::tagCraftCxFields::Sleeve);
    for (const auto& rows : craft.parts) {
        vekfuzz::require(static_cast<int>(rows.size()) <= velmar::kCraftCxMaxRows);
        for (const velmar::tagCraftCx10DataRow& row : rows) {
            vekfuzz::require(row.IsKnittable());
        }
    }
    return 0;
}
