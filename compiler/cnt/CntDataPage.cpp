#include "compiler/cnt/CntDataPage.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace compile {

namespace {

constexpr std::size_t SelectWords = 8;
constexpr std::size_t YarnMasks = 12;  // dwords
constexpr std::size_t ActionKinds = 39;
constexpr std::size_t CamCodes = 47;

bool isSystem(int system) {
    return system >= 1 && system <= 4;
}

}  // namespace

std::size_t GetBedSlot(int system, bool front) {
    static constexpr std::array<std::size_t, 4> backSlots = {0, 1, 4, 5};
    if (!isSystem(system)) {
        return 0;
    }
    return backSlots[static_cast<std::size_t>(system - 1)] + (front ? 2 : 0);
}

std::optional<std::size_t> GetSelectSlot(int system, bool front, int selector) {
    if (!isSystem(system)) {
        return std::nullopt;
    }
    return 2 * GetBedSlot(system, front) + (selector == 1 ? 0 : 1);
}

tagCntDataPage::tagCntDataPage(std::span<const std::uint8_t, CntPageBytes> image) {
    std::copy(image.begin(), image.end(), m_image.begin());
}

std::uint16_t tagCntDataPage::GetWord(std::size_t index) const {
    return index < CntPageBytes / 2 ? platform::loadLe16(m_image, 2 * index) : 0;
}

void tagCntDataPage::SetWord(std::size_t index, std::uint16_t value) {
    if (index < CntPageBytes / 2) {
        platform::storeLe16(m_image, 2 * index, value);
    }
}

std::uint32_t tagCntDataPage::GetDword(std::size_t index) const {
    return platform::loadLe32(m_image, 4 * index);
}

void tagCntDataPage::SetDword(std::size_t index, std::uint32_t value) {
    platform::storeLe32(m_image, 4 * index, value);
}

std::uint32_t tagCntDataPage::GetYarnMask(int system) const {
    return isSystem(system) ? GetDword(YarnMasks + static_cast<std::size_t>(system - 1)) : 0;
}

void tagCntDataPage::SetYarnMask(int system, std::uint32_t mask) {
    if (isSystem(system)) {
        SetDword(YarnMasks + static_cast<std::size_t>(system - 1), mask);
    }
}

std::uint16_t tagCntDataPage::GetActionKind(int system, bool front) const {
    return GetWord(ActionKinds + GetBedSlot(system, front));
}

void tagCntDataPage::SetActionKind(int system, bool front, std::uint16_t kind) {
    SetWord(ActionKinds + GetBedSlot(system, front), kind);
}

std::uint16_t tagCntDataPage::GetCamCode(int system, bool front) const {
    return GetWord(CamCodes + GetBedSlot(system, front));
}

void tagCntDataPage::SetCamCode(int system, bool front, std::uint16_t code) {
    if (code == 3 && GetCamCode(system, front) == 1) {
        return;
    }
    SetWord(CamCodes + GetBedSlot(system, front), code);
}

std::uint16_t tagCntDataPage::GetSelectWord(int system, bool front, int selector) const {
    return GetWord(SelectWords + GetSelectSlot(system, front, selector).value_or(0));
}

void tagCntDataPage::SetSelectWord(int system, bool front, int selector, std::uint16_t bits) {
    SetWord(SelectWords + GetSelectSlot(system, front, selector).value_or(0), bits);
}

bool tagCntDataPage::IsSystemEmpty(int system) const {
    for (const bool front : {false, true}) {
        if (GetActionKind(system, front) != 0 || GetCamCode(system, front) != 0 ||
            GetSelectWord(system, front, 1) != 0 || GetSelectWord(system, front, 0) != 0) {
            return false;
        }
    }
    return GetYarnMask(system) == 0;
}

}  // namespace compile
