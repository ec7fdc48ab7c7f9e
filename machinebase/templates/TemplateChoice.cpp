/*
 * Reduces the two answers of the Template sheet to a single choice, and derives the tooltip's
 * label colours from the colour items.
 */
#include "machinebase/templates/TemplateChoice.h"

namespace stitchbed {
namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000;

}  // namespace

TemplateChoice chooseTemplate(int templateId, const QString& file) {
    // ID 0 is valid: with 0 and a file both given, the result is Library with id 0.
    if (templateId >= 0) {
        return {TemplateChoice::Kind::Library, static_cast<std::uint32_t>(templateId), {}};
    }
    if (!file.isEmpty()) {
        return {TemplateChoice::Kind::File, 0, file};
    }
    return {};
}

std::map<int, int> templateLabelColours(const ColorItemMap* items) {
    std::map<int, int> colours;
    if (items == nullptr) {
        return colours;
    }
    for (const auto& [index, item] : *items) {
        // A null item gives 0, the same as a black mark, and its index still gets an entry.
        colours[index] = item != nullptr && item->clrMark != kOpaqueBlack ? 1 : 0;
    }
    return colours;
}

}  // namespace stitchbed
