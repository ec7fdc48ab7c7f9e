#pragma once

#include "cntformat/CntRecords.h"
#include "flatmachine/cntview/SysPageEdit.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class QMenu;

namespace velmar {

class CColorStatic;
class COwnerDrawBtn;

// Edits one knitting system of one CNT row page: its two PAT lines with
// their modes, the four select words, the carrier mask and the two action
// codes, the back bed above the front as on the machine. It keeps its own
// undo list, copies and pastes pages through the clipboard, and tells its
// parent of every change (WM_CONTROL_CHANGED); Swap and Fixed are requests
// to the machine-file page that holds it.
class CSysWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int WM_SWAP_SYSTEMS = 3042;
    static constexpr int WM_FIX_SYSTEMS = 3043;
    static constexpr int kSelectBits = 16;
    static constexpr int kCarriers = 8;

    explicit CSysWnd(QWidget* parent);
    ~CSysWnd() override;

    // Shows `page` without telling the parent; `clearUndo` empties the undo list.
    void SetSysPage(const cntfile::tagPellokSysPage& page, bool clearUndo);
    // The page as the controls show it.
    void GetSysPage(cntfile::tagPellokSysPage& out);
    // Shows `page` as an edit: with `push` Undo takes it back, without it
    // the page is the undone one. Then tells the parent.
    void ApplySysPage(const cntfile::tagPellokSysPage& page, bool push);
    void NotifyParent();

    // The right-click menu with each command enabled as it applies now;
    // none before the first page is shown.
    std::unique_ptr<QMenu> CreateContextMenu();
    // True when either action shown is a transfer or the pick.
    bool HasMarkedAction() const;

    // The controls of the front (or back) bed half: `word` 0 or 1 is the
    // select word, `mode` 0 "ABS", 1 "+", 2 "-".
    QLineEdit& PatLineEdit(bool front) const;
    COwnerDrawBtn& ModeButton(bool front, int mode) const;
    COwnerDrawBtn& SelectButton(bool front, int word, int bit) const;
    COwnerDrawBtn& CarrierButton(int carrier) const;  // 1 to 8

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct HalfControls {
        QLineEdit* patLine = nullptr;
        std::array<COwnerDrawBtn*, 3> modes{};
        std::array<std::array<COwnerDrawBtn*, kSelectBits>, 2> words{};
        CColorStatic* action = nullptr;
        CColorStatic* partner = nullptr;
    };

    void CreateHalf(HalfControls& half);
    void ShowControls();
    void ShowHalf(HalfControls& half, std::uint16_t patLine, std::uint8_t action,
                  std::uint16_t word0, std::uint16_t word1);
    static void ReadHalf(const HalfControls& half, std::uint16_t& patLine, std::uint8_t& action,
                         std::uint16_t& word0, std::uint16_t& word1);
    void OnModeClicked(HalfControls& half, int mode);
    bool SwapAndFixAllowed() const;
    void OnCopy();
    void OnPaste();

    SysPageHistory m_history;
    bool m_bShown = false;
    HalfControls m_front;
    HalfControls m_back;
    std::array<COwnerDrawBtn*, kCarriers> m_carriers{};
};

}  // namespace velmar
