#pragma once

// Garment pieces as a designer enters them in the craft-bill dialog: the
// fields and rows its craft file keeps and the advanced settings changed
// for them. The neck bills share a jersey body of 30 needles and 48 rows
// whose neck takes its top 16 rows, with the shoulder needles the dialog
// asks for; the final-piece goldens draw them and the compile program
// compiles them.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/CraftCxValidation.h"
#include "flatmachine/craft/files/CraftCxFile.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "settings/groups/CraftBillSettings.h"

#include <optional>
#include <utility>
#include <vector>

namespace velmartest {

inline velmar::tagCraftCx10DataRow BillRow(double revolutions, int needle = 0, int times = 1,
                                           int other = velmar::OtherNone) {
    velmar::tagCraftCx10DataRow row;
    row.revolutions = revolutions;
    row.Needle = needle;
    row.Times = times;
    row.Other = other;
    return row;
}

struct GarmentBill {
    velmar::CraftCxBill craft;
    // Advanced settings changed from their defaults: CraftCx key and value.
    std::vector<std::pair<int, int>> settings;

    velmar::tagCraftCxFields& Fields() { return craft.fields; }
    const velmar::tagCraftCxFields& Fields() const { return craft.fields; }
    velmar::tagCraftCxSettings Settings() const {
        velmar::tagCraftCxSettings loaded = velmar::LoadCraftCxSettings();
        for (const auto& [key, value] : settings) {
            loaded[key] = value;
        }
        return loaded;
    }
    void FillRows(velmar::CraftCxPartRows& parts) const {
        for (int part = 0; part < velmar::PartCount; ++part) {
            velmar::CraftCxRows& grid = parts.Rows(static_cast<velmar::CraftCxPart>(part));
            int index = 0;
            for (const velmar::tagCraftCx10DataRow& row :
                 craft.Rows(static_cast<velmar::CraftCxPart>(part))) {
                grid.SetRowData(row, index++);
            }
        }
    }
    // The dialog's checks before OK, on a knit canvas of `columns` x
    // `canvasRows`; nothing when they pass.
    std::optional<velmar::CraftCxCheckFailure> Check(velmar::CraftCxPartRows& parts, int columns,
                                                     int canvasRows, int systemCode) const {
        const velmar::tagCraftCxSettings loaded = Settings();
        const velmar::CraftCxTotals totals(parts, craft.fields, loaded,
                                           {systemCode, loaded[CraftCxYarn2Position]});
        return velmar::ValidateCraftCx({.fields = craft.fields,
                                        .totals = totals,
                                        .parts = parts,
                                        .ribbingModeSetting = loaded[CraftCxRibbingMode],
                                        .canvasColumns = columns,
                                        .canvasRows = canvasRows});
    }
};

// The body and the fields the neck bills share; the waste above the piece is
// a few rows and the piece starts without a waste base.
inline GarmentBill NeckBill(int neckKind) {
    GarmentBill bill;
    velmar::tagCraftCxFields& f = bill.Fields();
    f.StartNeedles = 30;
    f.PullBoard = 0;
    f.RibbingKind = 0;
    f.KnitKind = 0;
    f.Ribbings = 4;
    f.Rubbishs = 4;
    f.NeckKind = neckKind;
    bill.settings = {{CraftCxSectionBuildBase, 0}};
    bill.craft.Rows(velmar::PartLeftBody) = {BillRow(24)};
    return bill;
}

// A v neck opening a needle a side every revolution over its 16 rows: 7
// shoulder needles a side are left at the top.
inline GarmentBill VNeckBill() {
    GarmentBill bill = NeckBill(velmar::tagCraftCxFields::VNeck);
    bill.Fields().LeftNeedles = 7;
    bill.Fields().RightNeedles = 7;
    bill.craft.Rows(velmar::PartLeftNeck) = {BillRow(1, 1, 8)};
    return bill;
}

// The v neck in bands of 4 rows, each right band knitted after its left one.
inline GarmentBill VNeckSplitBill() {
    GarmentBill bill = VNeckBill();
    bill.Fields().VNeckSplit = 1;
    bill.Fields().VNeckSplitValue = 4;
    return bill;
}

// The v neck's two parts knitted side by side as intarsia areas.
inline GarmentBill VNeckIntarsiaBill() {
    GarmentBill bill = VNeckBill();
    bill.Fields().VNeckIntarsia = 1;
    bill.settings.emplace_back(CraftCxYarn2Position, 1);
    return bill;
}

// A circle neck of 6 middle needles, split by the CNeckMode technique, that
// opens 3 more a side after 4 rows and 3 more after 12: 6 shoulder needles a
// side.
inline GarmentBill CircleNeckBill(int cNeckMode) {
    GarmentBill bill = NeckBill(velmar::tagCraftCxFields::CircleNeck);
    bill.Fields().MiddleNeedles = 6;
    bill.Fields().CNeckSplit = 1;
    bill.Fields().LeftNeedles = 6;
    bill.Fields().RightNeedles = 6;
    bill.settings.emplace_back(CraftCxCNeckMode, cNeckMode);
    bill.craft.Rows(velmar::PartLeftNeck) = {BillRow(2, 3), BillRow(6, 3)};
    return bill;
}

}  // namespace velmartest
