/*
 * Creates the rows and the expansion order of the four parts and connects all rows to one shared
 * set of cycles.
 */
#include "flatmachine/craft/rows/CraftCxPartRows.h"

namespace velmar {

CraftCxPartRows::CraftCxPartRows() {
    for (int part = 0; part < PartCount; ++part) {
        const bool body = part == PartLeftBody || part == PartRightBody;
        const bool left = part == PartLeftBody || part == PartLeftNeck;
        auto rows = std::make_unique<CraftCxRows>(body, left, body ? kBodyRows : kNeckRows);
        // The handler holds this object's address, so the object must stay where it was built.
        rows->SetMessageHandler(
            [this](const CraftCxRowMessage& message) { return m_cycles.OnRowMessage(message); });
        // The order refers to the rows on the heap, so moving their pointer into m_parts keeps
        // that reference valid.
        auto order = std::make_unique<CraftCxExpandOrder>(*rows);
        m_parts[static_cast<std::size_t>(part)] = Part{std::move(rows), std::move(order)};
    }
}

CraftCxPart CraftCxPartRows::Opposite(CraftCxPart part) {
    switch (part) {
        case PartLeftBody:
            return PartRightBody;
        case PartRightBody:
            return PartLeftBody;
        case PartLeftNeck:
            return PartRightNeck;
        default:
            return PartLeftNeck;
    }
}

}  // namespace velmar
