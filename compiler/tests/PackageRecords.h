/*
 * Builders that nest to give a package definition in one expression: Act makes an action, Column
 * gathers actions under a colour, and Definition gathers columns and analyses the result. Fields a
 * test does not care about fall back to defaults.
 */
#pragma once

// Package definitions made by hand, column by column, as a test wants them.

#include "compiler/packages/PackageDefinition.h"

#include <vector>

namespace compiletest {

// The package colours the package tests draw.
inline constexpr std::uint8_t kPackageA = 130;
inline constexpr std::uint8_t kPackageB = 131;

// Act(2, 5) gives row offset 2 and knit 5 with all else 0; intarsia and jacquard cannot be set
// from here.
inline compile::tagPackageAction Act(std::uint16_t rowOffset, std::uint8_t knit,
                                     std::uint8_t key = 0, std::uint8_t step = 0,
                                     std::int8_t shift = 0) {
    return {.rowOffset = rowOffset,
            .knit = knit,
            .intarsia = 0,
            .jacquard = 0,
            .key = key,
            .step = step,
            .shift = shift};
}

inline compile::tagPackageColor Column(std::uint8_t colour, std::uint8_t cycle,
                                       std::vector<compile::tagPackageAction> actions,
                                       std::uint8_t rowStep = 0) {
    compile::tagPackageColor column;
    column.colour = colour;
    column.cycle = cycle;
    column.rowStep = rowStep;
    column.actions = std::move(actions);
    return column;
}

// Analysed, as a compile reads it.
inline compile::tagPackageDefinition Definition(std::uint8_t marker,
                                                std::vector<compile::tagPackageColor> columns,
                                                std::uint8_t kind = 1) {
    compile::tagPackageDefinition definition;
    definition.Init(marker, 0);
    definition.kind = kind;
    // The columns were passed by value, so each can be moved out without touching the caller's
    // list.
    for (compile::tagPackageColor& column : columns) {
        definition.AddColor(std::move(column));
    }
    // Comes after the last AddColor, so that the analysis covers every column.
    definition.Analyse();
    return definition;
}

}  // namespace compiletest
