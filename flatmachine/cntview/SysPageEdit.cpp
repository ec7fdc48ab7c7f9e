/*
 * Translates PAT line words into a mode and a number and back, steps through the pages an editor
 * has shown, and packs a page for the clipboard. The history keeps the page shown apart from the
 * list of earlier ones: an edit pushes the shown page before replacing it, and undoing moves the
 * newest entry back. The clipboard functions share one type string, so what one writes the other
 * recognises.
 */
#include "flatmachine/cntview/SysPageEdit.h"

#include <QMimeData>

namespace velmar {
namespace {

constexpr std::uint16_t kPlusBit = 1u << 14;
constexpr std::uint16_t kMinusBit = 1u << 15;
constexpr std::uint16_t kNumberBits = kPlusBit - 1;

}  // namespace

// The plus bit is tested first, so a word with both mode bits set counts as plus: 0xC005 shows as
// "+" 5, and PatLineValue turns that into 0x4005. 0x4009 shows as "+" 9.
ShownPatLine ShowPatLine(std::uint16_t value) {
    const PatLineMode mode = (value & kPlusBit) != 0    ? PatLineMode::Plus
                             : (value & kMinusBit) != 0 ? PatLineMode::Minus
                                                        : PatLineMode::Abs;
    return {mode, static_cast<std::uint16_t>(value & kNumberBits)};
}

std::uint16_t PatLineValue(PatLineMode mode, std::uint16_t number) {
    const std::uint16_t bit = mode == PatLineMode::Plus    ? kPlusBit
                              : mode == PatLineMode::Minus ? kMinusBit
                                                           : 0;
    return static_cast<std::uint16_t>((number & kNumberBits) | bit);
}

void SysPageHistory::Show(const cntfile::tagPellokSysPage& page, bool clearUndo) {
    if (clearUndo) {
        m_undo.clear();
    }
    m_current = page;
}

void SysPageHistory::Apply(const cntfile::tagPellokSysPage& page) {
    // The push must come before the assignment, or the list would hold the new page and undoing
    // would change nothing.
    m_undo.push_back(m_current);
    m_current = page;
}

std::optional<cntfile::tagPellokSysPage> SysPageHistory::UndoPage() const {
    if (m_undo.empty()) {
        return std::nullopt;
    }
    return m_undo.back();
}

bool SysPageHistory::Undo() {
    if (m_undo.empty()) {
        return false;
    }
    m_current = m_undo.back();
    m_undo.pop_back();
    return true;
}

QString SysPageMimeType() {
    return u"application/x-qt-windows-mime;value=\"CntSysPage\""_qs;
}

std::unique_ptr<QMimeData> SysPageMimeData(const cntfile::tagPellokSysPage& page) {
    const cntfile::tagPellokSysPage::Archive bytes = page.Serialize();
    auto data = std::make_unique<QMimeData>();
    data->setData(SysPageMimeType(), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())));
    return data;
}

std::optional<cntfile::tagPellokSysPage> SysPageFromMime(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(SysPageMimeType())) {
        return std::nullopt;
    }
    const QByteArray bytes = data->data(SysPageMimeType());
    // Another program may offer the same type with other data, so the length is checked before the
    // bytes are read as a page.
    if (bytes.size() != static_cast<qsizetype>(cntfile::tagPellokSysPage::ArchiveBytes)) {
        return std::nullopt;
    }
    return cntfile::tagPellokSysPage::Deserialize(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())));
}

}  // namespace velmar
