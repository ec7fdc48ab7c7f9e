/*
 * Converts between page bytes and the cell text shown for them, and steps a current-page index
 * through a growing list of pages. CellText and StoreCell both locate their byte through CellByte,
 * which flips the row order, so reading and writing share one mapping. Start has to run before any
 * cell access or move, because they index m_pages with m_nCurrent and need at least one page.
 */
#include "flatmachine/yarn/YarnSetPages.h"

#include "language/LanguageHelper.h"

namespace velmar {
namespace {

constexpr QChar kBlank = u' ';
constexpr QChar kDash = u'-';

QString Nibble(unsigned value) {
    return value == 0 ? QString(kBlank) : QString::number(value, 16).toUpper();
}

}  // namespace

int YarnSystemCount(int systemSetting) {
    switch (systemSetting) {
        case 0:
        case 4:
            return 2;
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return 4;
    }
}

QString YarnCellText(std::uint8_t carriers) {
    return Nibble(carriers >> 4) + kDash + Nibble(carriers & 0x0F);
}

std::uint8_t YarnCellByte(const QString& text) {
    unsigned value = 0;
    for (const QChar character : text) {
        if (character == kDash) {
            continue;
        }
        // A blank counts as digit 0 rather than being skipped, so "3- " gives 0x30 and not 0x03.
        bool isDigit = character == kBlank;
        const unsigned digit = isDigit ? 0 : QString(character).toUInt(&isDigit, 16);
        if (!isDigit) {
            break;
        }
        // Masking after each digit keeps the last two: "1-2-3" goes 0x01, 0x12, 0x23.
        value = (value * 16 + digit) & 0xFF;
    }
    return static_cast<std::uint8_t>(value);
}

QString YarnSystemHeading(int column, int systems) {
    return FillNumbers(CLanguageHelper::GetLangString(u"%d\n(%d)"_qs),
                       {column, systems + 1 - column});
}

QString YarnPageLabel(int pageNumber) {
    return FillNumbers(CLanguageHelper::GetLangString(u"- %d -"_qs), {pageNumber});
}

void YarnSetPages::Start() {
    m_nCurrent = 0;
    if (m_pages.empty()) {
        AddEmptyPage();
    }
}

std::size_t YarnSetPages::CellByte(int tableRow, int column) const {
    return YarnPageByte(kTableRows - tableRow, column);
}

QString YarnSetPages::CellText(int tableRow, int column) const {
    return YarnCellText(m_pages[m_nCurrent][CellByte(tableRow, column)]);
}

void YarnSetPages::StoreCell(int tableRow, int column, const QString& text) {
    m_pages[m_nCurrent][CellByte(tableRow, column)] = YarnCellByte(text);
}

void YarnSetPages::ClearUnusedSystems() {
    YarnPage& page = m_pages[m_nCurrent];
    for (int row = 1; row <= kYarnPageRows; ++row) {
        for (int system = m_nSystems + 1; system <= kYarnPageSystems; ++system) {
            page[YarnPageByte(row, system)] = 0;
        }
    }
}

void YarnSetPages::MoveNext() {
    if (m_nCurrent + 1 == m_pages.size()) {
        AddEmptyPage();
        return;
    }
    ++m_nCurrent;
}

void YarnSetPages::MovePrevious() {
    // Requires CanMovePrevious: the index is unsigned and would wrap below page 0.
    --m_nCurrent;
}

void YarnSetPages::ClearCurrent() {
    m_pages[m_nCurrent].fill(0);
}

void YarnSetPages::AddEmptyPage() {
    // Growing the vector may move the pages, so a reference to a page must not be kept across this
    // call.
    m_pages.emplace_back();
    m_nCurrent = m_pages.size() - 1;
}

}  // namespace velmar
