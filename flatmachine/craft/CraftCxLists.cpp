/*
 * Builds the texts of the craft bill's drop-down lists and puts some of them, translated, into
 * combo boxes. The positions are tied to the constants and tests of tagCraftCxFields, so an entry
 * may be reworded but not moved, and a new one belongs at the end.
 */
#include "flatmachine/craft/CraftCxLists.h"

#include "settings/pages/PageBindings.h"

#include <QComboBox>

namespace velmar {
namespace {

constexpr int kFactoryWithRibbingF = 10;

}  // namespace

QStringList RibbingKindEntries(int factoryId) {
    // Only the text of position 0 depends on the factory; a stored kind means the same position on
    // all machines.
    return {factoryId == kFactoryWithRibbingF ? u"ribbing F"_qs : u"ribbing cycle"_qs,
            u"ribbing 1x1"_qs,
            u"ribbing 2x1"_qs,
            u"ribbing 2x2"_qs,
            u"ribbing 3x2"_qs,
            u"ribbing 3x3"_qs,
            u"ribbing 1x1 vert"_qs,
            u"ribbing all"_qs,
            u"ribbing single"_qs,
            u"ribbing 1x1 foreground"_qs};
}

QStringList RibbingSideEntries() {
    return {u"ribbing front 1"_qs,
            u"ribbing front 2"_qs,
            u"ribbing front 3"_qs,
            u"ribbing back 1"_qs,
            u"ribbing back 2"_qs,
            u"ribbing back 3"_qs,
            QString()};
}

QStringList KnitKindEntries() {
    // IsSpecialKnit relies on the common knits being 0 and 7, and kDoubleSideIntarsia on position
    // 1.
    return {u"Common Knit"_qs, u"Double Side Intarsia"_qs,
            u"1x1 mesh"_qs,    u"1x2 mesh"_qs,
            u"1x3 mesh"_qs,    u"1x4 mesh"_qs,
            u"1x5 mesh"_qs,    u"Common Knit(2)"_qs};
}

QStringList NeckKindEntries() {
    // Same order as the Neck enum, from VNeck 0 to Sleeve 4.
    return {u"v neck"_qs, u"dummy(tuck)"_qs, u"dummy(shfit)"_qs, u"circle neck"_qs, u"sleeve"_qs};
}

QStringList SideEntries() {
    return {QString(), u"Left Side"_qs, u"Right Side"_qs};
}

QStringList MarkSizeEntries() {
    // The empty entry takes position 0, so "Size 3" sits at position 3.
    QStringList entries{QString()};
    constexpr int kSizes = 7;
    for (int size = 1; size <= kSizes; ++size) {
        entries.append(u"Size %1"_qs.arg(size));
    }
    return entries;
}

QStringList MarkKindEntries() {
    return {u"Tuck"_qs, u"Hole"_qs};
}

void FillRibbingKindCombo(QComboBox& combo, int factoryId) {
    prefsmith::fillTranslated(combo, RibbingKindEntries(factoryId));
}

void FillRibbingSideCombo(QComboBox& combo) {
    prefsmith::fillTranslated(combo, RibbingSideEntries());
}

void FillKnitKindCombo(QComboBox& combo) {
    prefsmith::fillTranslated(combo, KnitKindEntries());
}

}  // namespace velmar
