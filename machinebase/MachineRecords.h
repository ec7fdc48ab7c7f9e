#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

class QWidget;
struct QMetaObject;

namespace stitchbed {

// The records a machine type hands to the rest of the suite. Their field
// order is shared by the editor, the drawing framework and the plug-ins.

// One function line: one column of the function-line canvas.
struct FuncLineItem {
    platform::Rect rcColumn;
    QString strFuncName;
    QString strFuncNameLang;
    std::uint8_t byMark = 0;
    QString strTypeName;
    QString strTypeNameLang;
    std::array<std::uint8_t, 2> byReserved{};
    std::uint8_t byTypeId = 0;
    std::uint8_t byTypeIndex = 0;
    bool bFuncMicro = false;
    bool bAddEmptyCol = false;
};

// One sub-page of a canvas.
struct CanvasPageTag {
    QString strPageType;
    QString strPageCaption;
};

// The view type of the function-line canvas, on which cells of 201 and above
// are blank.
inline constexpr QStringView kViewTypeFuncLine = u"VIEW_TYPE_FUNC_LINE";
// The view type of the main canvas, and of a bitmap meant for it.
inline constexpr QStringView kViewTypeInvalid = u"VIEW_TYPE_INVALID";

// One canvas: an 8-bit indexed bitmap of colour-item indices, one cell a pixel.
struct CanvasInfoTag {
    static constexpr int kMaxFuncItems = 100;
    static constexpr int kMaxPages = 10;

    // View types compare without case.
    bool isViewType(QStringView viewType) const {
        return strViewType.compare(viewType, Qt::CaseInsensitive) == 0;
    }

    // The first `nFuncCount` items, never more than there are.
    std::span<FuncLineItem> funcItemsInUse() {
        return std::span(funcItems).first(funcCountInUse());
    }
    std::span<const FuncLineItem> funcItemsInUse() const {
        return std::span(funcItems).first(funcCountInUse());
    }

    QString strViewType;
    QString strCaption;
    QSize szCanvas{0, 0};
    platform::Rect rcData;
    std::int32_t nReserved = -1;
    std::int32_t nFuncCount = 0;
    std::array<FuncLineItem, kMaxFuncItems> funcItems{};
    std::unique_ptr<QImage> pBitmap;
    std::uint8_t nPageCount = 0;
    std::array<CanvasPageTag, kMaxPages> pages{};
    QSize szBigGrid{0, 0};
    bool bCycleView = true;
    bool bColorItems = true;
    QString strAttachView;

private:
    std::size_t funcCountInUse() const {
        return static_cast<std::size_t>(std::clamp(nFuncCount, 0, kMaxFuncItems));
    }
};

// One bitmap handed between the machine type, template and import code and
// the document. Copies share the bitmap.
struct BitmapInfoTag {
    std::shared_ptr<QImage> pBitmap;
    QString strViewType = QStringLiteral("VIEW_TYPE_INVALID");
    std::int32_t nKind = 2;
    platform::Rect rcPlace;
};

// The result of a row or column edit on one canvas: the edited region and
// where it goes.
struct BitmapPlaceTag {
    std::int32_t nCanvas = 0;
    std::unique_ptr<QImage> pBitmap;
    platform::Rect rcPlace;
};

// One colour item: the meaning and display colour of one pixel value.
struct ColorItemDefineTag {
    std::uint8_t byIndex = 0;
    std::uint8_t byFore = 0;
    QString strName;
    QRgb clrValue = 0;
    QRgb clrMark = 0;
    QString strType;
    std::int32_t nReserved = 0;
    QPoint ptReserved1;
    QPoint ptReserved2;
    std::array<std::uint8_t, 4096> abyData{};
    QString strReserved;
};

// The 256-colour palette that every canvas bitmap carries.
struct CanvasPalette {
    static constexpr std::uint32_t kHasAlpha = 1;
    static constexpr int kCount = 256;

    std::uint32_t Flags = kHasAlpha;
    std::array<QRgb, kCount> Entries{};

    QList<QRgb> colorTable() const { return {Entries.begin(), Entries.end()}; }
};

// One custom tool bar of a machine.
struct ToolBarInfoTag {
    static constexpr int kMaxButtons = 30;

    QString strViewType = QStringLiteral("VIEW_TYPE_INVALID");
    std::uint32_t nBitmapId = 0;
    QString strCaption;
    std::int32_t nIconSize = 0;
    std::int32_t nCount = 0;
    std::array<QString, kMaxButtons> strTips;
    std::array<std::int32_t, kMaxButtons> nStates{};
};

// One colour bar of a machine.
struct ColorBarInfoTag {
    QString strViewType;
    std::uint32_t nBitmapId = 0;
    QString strName;
    std::int32_t nIconSize = 0;
    std::int32_t nCount = 0;
    std::int32_t nSelection = 0;
    std::array<std::uint8_t, 256> byColors{};
};

// One work page of a machine. The entry owns the page once it is created.
struct VEK_EXPORT tagPageParam {
    tagPageParam();
    ~tagPageParam();
    tagPageParam(tagPageParam&&) noexcept;
    tagPageParam& operator=(tagPageParam&&) noexcept;

    QString strPageName;
    QString strWorkName;
    const QMetaObject* pPageClass = nullptr;
    std::unique_ptr<QWidget> pPage;
};

}  // namespace stitchbed
