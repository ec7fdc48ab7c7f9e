// A ".ZDF" craft file over any bytes turned into craft rows: the record is
// read or refused, and every part's rows come to an end, each one knittable
// and no more than a grid holds.

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/imports/ZdfCraftImport.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<velmar::CQPData> record =
        velmar::ReadZdfRecord(vekfuzz::inputBytes(data, size));
    if (!record) {
        return 0;
    }
    velmar::tagCraftCxFields fields;
    velmar::ApplyZdfFields(*record, fields);
    vekfuzz::require(fields.SymmetryBody == 0 || fields.SymmetryBody == 1);
    for (int part = 0; part < velmar::PartCount; ++part) {
        std::vector<velmar::tagCraftCx10DataRow> rows;
        static_cast<void>(
            velmar::BuildZdfRows(*record, static_cast<velmar::CraftCxPart>(part), rows));
        vekfuzz::require(static_cast<int>(rows.size()) <= velmar::kCraftCxMaxRows);
        for (const velmar::tagCraftCx10DataRow& row : rows) {
            vekfuzz::require(row.IsKnittable());
        }
    }
    return 0;
}
