#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace velmar {

class CTableCtrl;
class CInPlaceEdit;

// Cell state bits: 0x10 draws the cell raised; header cells carry 0x30.
inline constexpr std::uint32_t kCellRaised = 0x10;
inline constexpr std::uint32_t kCellFixed = 0x20;
inline constexpr std::uint32_t kCellHeader = kCellRaised | kCellFixed;

// Text format bits of a cell, as the platform's text drawing names them.
inline constexpr std::uint32_t DT_CENTER = 0x01;
inline constexpr std::uint32_t DT_RIGHT = 0x02;
inline constexpr std::uint32_t DT_VCENTER = 0x04;
inline constexpr std::uint32_t DT_BOTTOM = 0x08;
inline constexpr std::uint32_t DT_SINGLELINE = 0x20;

// What a caller sets on one cell: the fields that `mask` names.
struct tagTableItem {
    enum Mask : std::uint32_t {
        Text = 0x01,
        Image = 0x02,
        Param = 0x04,
        State = 0x08,
        BkColor = 0x10,
        TextColor = 0x20,
        Format = 0x40,
        Font = 0x80,
    };
    int row = 0;
    int column = 0;
    std::uint32_t mask = 0;
    std::uint32_t state = 0;
    std::uint32_t format = 0;
    int image = -1;
    // Windows colour values (0x00BBGGRR).
    std::uint32_t bkColor = 0;
    std::uint32_t textColor = 0;
    std::intptr_t param = 0;
    QFont font = {};
    QString text = {};
};

// One cell of a table control: its text and how it is drawn, and the
// in-place editor it opens.
class CTableCell {
public:
    CTableCell() = default;
    CTableCell(const CTableCell&) = delete;
    CTableCell& operator=(const CTableCell&) = delete;
    virtual ~CTableCell();

    virtual void SetText(const QString& text);
    // Opens the in-place editor over `rect` of the owner's cell area; false
    // for a cell of no table.
    virtual bool Edit(int row, int column, QRect rect, int id);
    // Draws the cell into `rect`; false when the rectangle has no pixel.
    virtual bool Draw(QPainter* painter, int row, int column, QRect rect);

    void SetState(std::uint32_t state) { m_nState = state; }
    void SetImage(int image) { m_nImage = image; }
    void SetFormat(std::uint32_t format) { m_nFormat = format; }
    void SetBkColor(std::uint32_t colour) { m_crBkColor = colour; }
    void SetTextColor(std::uint32_t colour) { m_crTextColor = colour; }
    void SetParam(std::intptr_t param) { m_nParam = param; }
    void SetFont(const QFont& font) { m_font = font; }

    const QString& GetText() const { return m_strText; }
    std::uint32_t GetState() const { return m_nState; }
    int GetImage() const { return m_nImage; }
    std::uint32_t GetBkColor() const { return m_crBkColor; }
    std::uint32_t GetTextColor() const { return m_crTextColor; }
    std::intptr_t GetParam() const { return m_nParam; }

    CTableCtrl* GetOwner() const { return m_pOwner; }
    void SetOwner(CTableCtrl* owner) { m_pOwner = owner; }
    bool IsEditing() const { return m_bEditing; }
    CInPlaceEdit* GetEditor() const;
    // The end of an edit: not editing, no editor.
    void EndEditing();
    // What a cell of another class takes over from this one: owner, editor,
    // colours and image.
    void TakeOver(const CTableCell& old);

protected:
    // Keeps `editor` as the cell's open editor.
    void StartEditing(CInPlaceEdit* editor);

private:
    void DrawEdges(QPainter& painter, const QRect& rect) const;

    bool m_bEditing = false;
    std::uint32_t m_crBkColor = 0x00FF00;    // green
    std::uint32_t m_crTextColor = 0xFF0000;  // blue
    CTableCtrl* m_pOwner = nullptr;
    QPointer<CInPlaceEdit> m_pEditor;
    QString m_strText;
    std::optional<QFont> m_font;
    std::uint32_t m_nState = 0;
    int m_nImage = -1;
    std::uint32_t m_nFormat = DT_CENTER | DT_VCENTER;
    std::intptr_t m_nParam = 0;
};

// Makes a cell of one class: what a table gives new cells, or one cell
// through SetCellType.
using TableCellFactory = std::function<std::unique_ptr<CTableCell>()>;

template <typename Cell>
std::unique_ptr<CTableCell> MakeTableCell() {
    return std::make_unique<Cell>();
}

}  // namespace velmar
