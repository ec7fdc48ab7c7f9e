#pragma once

#include "cntformat/CntRecords.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

// What the system-page editor shows of a system page and how it reads it
// back, its undo list, and the page's clipboard form.
namespace velmar {

// A PAT line's mode: bit 14 "+", else bit 15 "-", else "ABS".
enum class PatLineMode { Abs, Plus, Minus };

struct ShownPatLine {
    PatLineMode mode = PatLineMode::Abs;
    std::uint16_t number = 0;  // the line without its mode bits
};

ShownPatLine ShowPatLine(std::uint16_t value);
// The number with the bit of its mode; a number that reaches into the mode
// bits keeps only its 14 low bits.
std::uint16_t PatLineValue(PatLineMode mode, std::uint16_t number);

// The carrier word of a carrier mask (bit n - 1 = carrier n).
constexpr std::uint16_t CarrierWordOf(std::uint8_t mask) {
    return static_cast<std::uint16_t>((mask << 8) | 0x80);
}

// The page an editor shows and the pages it showed before the edits that
// can be undone, newest last.
class SysPageHistory {
public:
    const cntfile::tagPellokSysPage& Current() const { return m_current; }
    // The page read back from the controls replaces the one shown.
    void Take(const cntfile::tagPellokSysPage& page) { m_current = page; }
    // Shows `page`; `clearUndo` forgets what could be undone.
    void Show(const cntfile::tagPellokSysPage& page, bool clearUndo);
    // Shows `page` as an edit that Undo takes back.
    void Apply(const cntfile::tagPellokSysPage& page);
    bool CanUndo() const { return !m_undo.empty(); }
    // The page that Undo would show.
    std::optional<cntfile::tagPellokSysPage> UndoPage() const;
    // Shows the page before the last edit; false when there is none.
    bool Undo();

private:
    cntfile::tagPellokSysPage m_current;
    std::vector<cntfile::tagPellokSysPage> m_undo;
};

// The clipboard type of one system page ("CntSysPage"), whose data is the
// page's 22-byte archive form.
QString SysPageMimeType();
std::unique_ptr<QMimeData> SysPageMimeData(const cntfile::tagPellokSysPage& page);
// The page on the clipboard; none unless it offers the type with exactly 22 bytes.
std::optional<cntfile::tagPellokSysPage> SysPageFromMime(const QMimeData* data);

}  // namespace velmar
