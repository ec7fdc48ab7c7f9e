// The function-line canvas: one column per function line of the machine
// database, the values of each pattern row in it, the texts and menus that
// explain them.

#include "flatmachine/VelmarType.h"
#include "flatmachine/funclines/FuncLineMenu.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/funclines/FuncLineState.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineDatabase.h"
#include "settings/boxes/Message.h"

#include <QMenu>

#include <array>

namespace velmar {
namespace {

using stitchbed::CanvasInfoTag;
using stitchbed::FuncLineItem;

// Index painted at and beyond the right and bottom edges of rcData, so the margin can be told from
// an empty cell, which holds 0.
constexpr std::uint8_t kOutside = 255;
// FillFuncLine counts up from here along a row, one step per type: 201, 202, 203 and so on. The
// indexes 201 to 254 leave room for 54 types before a marker would equal kOutside.
constexpr std::uint8_t kFirstGroupMarker = 201;
// In the type with this id the second line's value has no name of its own. GetCurPtInfo names it
// from the value list that the first line's value opens.
constexpr int kSubNamedType = 14;

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsView(const CanvasInfoTag& canvas, std::initializer_list<QStringView> views) {
    for (const QStringView view : views) {
        if (canvas.isViewType(view)) {
            return true;
        }
    }
    return false;
}

// The carrier columns that a copied row must not repeat: the yarn
// carriers, their directions and their modes.
struct CarrierColumns {
    // Function number as GetFuncOffset takes it; the items cleared run from 1 up to and including
    // lastItem.
    std::uint32_t function;
    std::uint32_t lastItem;
};
// 4 + 6 + 3 items, so DoCopyFuncLine clears at most 13 columns of a full row.
constexpr std::array<CarrierColumns, 3> kCarrierColumns{{{14, 4}, {15, 6}, {16, 3}}};

}  // namespace

// Items in type order, a free column in front of every type's first item
// (where FillFuncLine paints the group markers) and one more after a group
// whose last item asks for it.
void CVelmarType::InitFuncLine(CanvasInfoTag* canvas, int rows, int margin) {
    // Stays empty when the read does not fill it, and the code below then lays out a canvas
    // without function lines.
    std::vector<FuncLineTypeRow> layout;
    stitchbed::guardMachineDatabase(m_pConnection, [&](platform::db::Connection& database) {
        layout = FuncLineTables::ReadLayout(database, GetMenuTypeId());
        return true;
    });
    // The loop below writes funcItems[k] for each row, so the count must be bounded first. A
    // layout that is too long is dropped whole, not cut at the limit.
    if (layout.size() > static_cast<std::size_t>(CanvasInfoTag::kMaxFuncItems)) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The machine database holds %1 function lines; a pattern can show at most "
                u"100, so it shows none."_qs)
                .arg(layout.size()),
            {}, prefsmith::MB_OK);
        layout.clear();
    }
    canvas->nFuncCount = static_cast<std::int32_t>(layout.size());
    // Counts the free columns so far; an item stands at its own index plus this. It starts at 1
    // because the first type needs its marker column too.
    int gap = layout.empty() ? 0 : 1;
    for (std::size_t k = 0; k < layout.size(); ++k) {
        const FuncLineTypeRow& row = layout[k];
        FuncLineItem& item = canvas->funcItems[k];
        // Only the flag of a type's last item counts here. With A1 and A2 in columns 1 and 2 and
        // the flag set on A2, the gap goes from 1 to 3, so the next item, k = 2, lands in column
        // 5: column 3 stays empty and column 4 takes the marker.
        if (k > 0 && !SameText(row.typeName, layout[k - 1].typeName)) {
            gap += layout[k - 1].addEmptyColumn ? 2 : 1;
        }
        const bool firstOfType = k == 0 || !SameText(row.typeName, layout[k - 1].typeName);
        item = FuncLineItem{};
        item.strFuncName = row.funcName;
        item.strFuncNameLang = CLanguageHelper::GetLangString(row.funcName);
        item.strTypeName = row.typeName;
        item.strTypeNameLang = CLanguageHelper::GetLangString(row.typeName);
        item.byMark = 255;
        item.byTypeId = static_cast<std::uint8_t>(row.typeId);
        // Counts from 1 within the type by reading the item before, which this loop has already
        // filled in. Items therefore have to be written in ascending order.
        item.byTypeIndex =
            static_cast<std::uint8_t>(firstOfType ? 1 : canvas->funcItems[k - 1].byTypeIndex + 1);
        item.bFuncMicro = row.micro;
        item.bAddEmptyCol = row.addEmptyColumn;
        const int column = static_cast<int>(k) + gap;
        // The right edge is exclusive, and the height is the pattern rows without the margin.
        item.rcColumn = {column, 0, column + 1, rows};
    }
    // After the last item no marker follows, so its flag adds a single column.
    if (!layout.empty() && layout.back().addEmptyColumn) {
        ++gap;
    }
    const int width = static_cast<int>(layout.size()) + gap;
    // The margin belongs to szCanvas but not to rcData; FillFuncLine paints the difference with
    // kOutside.
    canvas->szCanvas = {width + margin, rows + margin};
    canvas->rcData = {0, 0, width, rows};
}

// Paints the canvas row by row: the margin, one marker in front of each type and, if clear is set,
// 0 in the remaining cells. Without clear the values stay, but markers and margin are still
// rewritten. The canvas must have been laid out by InitFuncLine, since the markers are placed from
// rcColumn.
void CVelmarType::FillFuncLine(CanvasInfoTag* canvas, bool clear) {
    // The loops write raw bytes as colour indexes, which fits an Indexed8 image with its one byte
    // per pixel.
    if (canvas == nullptr || !canvas->isViewType(stitchbed::kViewTypeFuncLine) ||
        !canvas->pBitmap || canvas->pBitmap->format() != QImage::Format_Indexed8) {
        return;
    }
    QImage& bitmap = *canvas->pBitmap;
    const auto items = canvas->funcItemsInUse();
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        if (y >= canvas->rcData.bottom) {
            std::fill(row, row + width, kOutside);
            continue;
        }
        // The next item whose left neighbour column has not been reached yet. Both counters
        // restart in every row, so a type has the same marker from top to bottom.
        std::size_t k = 0;
        std::uint8_t marker = kFirstGroupMarker;
        for (int c = 0; c < width; ++c) {
            if (c >= canvas->rcData.right) {
                row[c] = kOutside;
            } else if (k < items.size() && items[k].rcColumn.left == c + 1) {
                // Column c lies just before item k. For the first item of a type that is the free
                // marker column; for a later one it is the previous item's own value cell, which
                // must not get a marker.
                if (k == 0 || !SameText(items[k].strTypeName, items[k - 1].strTypeName)) {
                    row[c] = marker++;
                } else if (clear) {
                    row[c] = 0;
                }
                // Has to advance for later items of a type as well. Otherwise k would wait for a
                // column already passed, and the types after it would get no marker.
                ++k;
            } else if (clear) {
                row[c] = 0;
            }
        }
    }
}

// Clears the carrier cells in place. The row holds width bytes, the first of which stands for
// canvas column firstColumn, so a caller may pass a mere part of a row; carrier columns outside
// that part are skipped.
void CVelmarType::DoCopyFuncLine(std::uint8_t* row, int width, int firstColumn) {
    for (const CarrierColumns& columns : kCarrierColumns) {
        for (std::uint32_t item = 1; item <= columns.lastItem; ++item) {
            // The offset is made signed before the subtraction, so a column left of the part comes
            // out negative and fails the range test instead of wrapping round.
            const int column =
                static_cast<int>(compile::CCompileAssist::GetFuncOffset(columns.function, item)) -
                firstColumn;
            if (column >= 0 && column < width) {
                row[column] = 0;
            }
        }
    }
}

// Reads the cell where the item's column meets the row, counted from the top of the bitmap. An
// unknown item, a canvas without bitmap and a position outside it all give 0, which a caller
// cannot tell from a cell that holds 0.
std::uint8_t CVelmarType::GetFuncLineValue(const CanvasInfoTag& canvas, int row,
                                           funcline::ItemId id) const {
    const FuncLineItem* item = funcline::FindItem(canvas, id);
    const QImage* bitmap = canvas.pBitmap.get();
    if (item == nullptr || bitmap == nullptr) {
        return 0;
    }
    const int x = static_cast<int>(item->rcColumn.left);
    if (x < 0 || x >= bitmap->width() || row < 0 || row >= bitmap->height()) {
        return 0;
    }
    return bitmap->constScanLine(row)[x];
}

// Builds the text in steps: the coordinates when the point is in the data area, then the colour's
// name on the knit canvas, or the function line's name and value on the function-line canvas. When
// no step applies, the caller's text is left as it was.
void CVelmarType::GetCurPtInfo(QPoint point, int canvasIndex, QString& text) {
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, canvasIndex) || canvas == nullptr) {
        return;
    }
    const QImage* bitmap = canvas->pBitmap.get();
    const bool onBitmap = bitmap != nullptr && bitmap->rect().contains(point);
    if (canvas->rcData.toQRect().contains(point)) {
        // Both numbers count from 1, the row from the bottom: with 512 rows, the point (1, 10)
        // gives (2, 502).
        text =
            QStringLiteral("(%1, %2)").arg(point.x() + 1).arg(canvas->rcData.height() - point.y());
    }
    if (canvas->isViewType(u"VIEW_TYPE_KNIT") && onBitmap) {
        const std::uint8_t index = bitmap->constScanLine(point.y())[point.x()];
        const stitchbed::ColorItemMap& items = *GetColorItemDefMap(canvas->strViewType);
        // An index without an item adds nothing to the text.
        if (const auto item = items.find(index); item != items.end()) {
            text += QStringLiteral("\n%1: %2").arg(index).arg(item->second->strName);
        }
        return;
    }
    if (!canvas->isViewType(stitchbed::kViewTypeFuncLine) || !onBitmap ||
        !canvas->rcData.toQRect().contains(point)) {
        return;
    }
    const QString base = text;
    // Each item is tried with its own column first and then with the column to its left. Inside a
    // type that left column is the previous item's and was matched one round earlier, so the
    // type's name appears for marker columns alone. An extra empty column matches neither test and
    // keeps just the coordinates.
    for (const FuncLineItem& item : canvas->funcItemsInUse()) {
        if (item.rcColumn.toQRect().contains(point)) {
            const int value = bitmap->constScanLine(point.y())[point.x()];
            QString name;
            // A cell holding 0 shows the function's name alone, even if the database has an option
            // name for value 0.
            if (value != 0) {
                GetFuncOptionName(item.byTypeId, item.strFuncName, value, name);
            }
            // Example: the first line holds 3 and the second 5. GetFuncSubNumber(14, 3) gives list
            // 7, and value 5 of list 7 supplies the second line's name.
            if (value != 0 && name.isEmpty() && item.byTypeId == kSubNamedType) {
                if (item.byTypeIndex == 1) {
                    // The empty function name widens the search to all functions of the type.
                    GetFuncOptionName(item.byTypeId, {}, value, name);
                } else if (item.byTypeIndex == 2 && point.x() > 0) {
                    // Lines of one type stand side by side, so the cell to the left of the second
                    // line is the first line's value.
                    const int left = bitmap->constScanLine(point.y())[point.x() - 1];
                    GetFuncOptionName(GetFuncSubNumber(item.byTypeId, left), value, name);
                }
            }
            // A value of a range has no name: its number names it.
            if (value != 0 && name.isEmpty()) {
                name = QString::number(value);
            }
            text = name.isEmpty()
                       ? QStringLiteral("%1\n%2").arg(base, item.strFuncNameLang)
                       : QStringLiteral("%1\n%2:%3").arg(base, item.strFuncNameLang, name);
            return;
        }
        if (item.rcColumn.left == point.x() + 1) {
            text = QStringLiteral("%1\n%2").arg(base, item.strTypeNameLang);
            return;
        }
    }
}

// Takes the first row with this type and value; an empty funcName matches every function. The name
// is left unchanged when no row matches or the match is a range, so callers pass it in empty and
// test it afterwards.
void CVelmarType::GetFuncOptionName(int typeId, const QString& funcName, int optionValue,
                                    QString& name) {
    for (const FuncLineValueRow& row :
         m_funcLines->m_funcTables.AllValues(m_pConnection, GetMenuTypeId())) {
        if (row.typeId == typeId && row.optionValue == optionValue &&
            (funcName.isEmpty() || SameText(row.funcName, funcName))) {
            if (row.isOption) {
                name = CLanguageHelper::GetLangString(row.optionName);
            }
            return;
        }
    }
}

// The same lookup in the value lists shared between functions; valueType is a list number as
// GetFuncSubNumber returns it.
void CVelmarType::GetFuncOptionName(int valueType, int optionValue, QString& name) {
    for (const ValueTypeRow& row : m_funcLines->m_funcTables.ValueTypes(m_pConnection)) {
        if (row.typeId == valueType && row.optionValue == optionValue) {
            if (row.isOption) {
                name = CLanguageHelper::GetLangString(row.optionName);
            }
            return;
        }
    }
}

// Gives the number of the value list that an option opens. The first row of the type with that
// value decides, whichever function it belongs to; 0 stands for no list, no such row or a range
// row.
int CVelmarType::GetFuncSubNumber(int typeId, int optionValue) {
    for (const FuncLineValueRow& row :
         m_funcLines->m_funcTables.AllValues(m_pConnection, GetMenuTypeId())) {
        if (row.typeId == typeId && row.optionValue == optionValue) {
            return row.isOption ? row.subNumber : 0;
        }
    }
    return 0;
}

// Takes a point on a pattern canvas and reads the same row of the function-line canvas; the x
// coordinate plays no part. The result is 0 on other views, for rows out of range or when either
// canvas cannot be found.
int CVelmarType::GetYarnDirection(QPoint point, int canvasIndex) {
    CanvasInfoTag* canvas = nullptr;
    CanvasInfoTag* funcLine = nullptr;
    if (!GetCanvasInfo(canvas, canvasIndex) || canvas == nullptr ||
        !IsView(*canvas, {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_JACQUARD"}) ||
        !GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString()) || funcLine == nullptr ||
        point.y() < 0 || point.y() >= funcLine->szCanvas.height()) {
        return 0;
    }
    const std::uint8_t value = GetFuncLineValue(*funcLine, point.y(), funcline::kYarnDirection);
    // Any other cell value counts as no direction, the 255 of a painted margin included.
    return value == 1 || value == 2 ? value : 0;
}

// For the function-line view, marks the first line of that name on each canvas and compares the
// name case-sensitively, unlike SameText. For another view, funcName is ignored and the first
// canvas of that view takes the mask. Returns whether anything was set.
bool CVelmarType::SetColorMask(std::uint8_t mask, const QString& viewType,
                               const QString& funcName) {
    bool changed = false;
    for (const std::unique_ptr<CanvasInfoTag>& canvas : m_canvases) {
        if (viewType == stitchbed::kViewTypeFuncLine) {
            for (FuncLineItem& item : canvas->funcItemsInUse()) {
                if (item.strFuncName == funcName) {
                    item.byMark = mask;
                    changed = true;
                    // Leaves the item loop only; the remaining canvases are still searched.
                    break;
                }
            }
        } else if (canvas->strViewType == viewType) {
            canvas->nReserved = mask;
            return true;
        }
    }
    return changed;
}

}  // namespace velmar

namespace velmar {
namespace {

using stitchbed::kFuncLineEntryShift;
using stitchbed::kFuncLineGroupShift;

QString OptionText(int value, const QString& name) {
    return QStringLiteral("%1 : %2").arg(value).arg(CLanguageHelper::GetLangString(name));
}

QString RangeText(int low, int high, const QString& name) {
    return QStringLiteral("(%1 - %2) : %3")
        .arg(low)
        .arg(high)
        .arg(CLanguageHelper::GetLangString(name));
}

// A value must fit the low five bits of a menu id, and 31 is excluded as well: a range's id is its
// packed id minus one, which sets all five of those bits.
bool CarriesValue(int value) {
    return value >= 0 && value <= kMaxFuncLineValue;
}

}  // namespace

// Walks the value rows of a type as the menu counts them: the group grows
// when the function changes, the entry restarts at 1 then and grows after
// every row.
template <typename Visit>
void CVelmarType::WalkFuncLineValues(const QString& typeName, Visit visit) {
    stitchbed::guardMachineDatabase(m_pConnection, [&](platform::db::Connection& database) {
        const std::vector<FuncLineValueRow> rows =
            FuncLineTables::ReadValues(database, GetMenuTypeId(), typeName);
        int group = 0;
        int entry = 1;
        // Starts as the first row's function, so that row opens no new group and the groups count
        // from 0.
        QString current =
            rows.empty() ? QString() : CLanguageHelper::GetLangString(rows[0].funcName);
        for (const FuncLineValueRow& row : rows) {
            const QString name = CLanguageHelper::GetLangString(row.funcName);
            // Translated names are compared, so two neighbouring functions need different
            // translations to count as two groups.
            const bool newGroup = !SameText(name, current);
            if (newGroup) {
                ++group;
                entry = 1;
            }
            // The visitor returns false to end the walk early.
            if (!visit(row, group, entry, newGroup)) {
                return true;
            }
            // Every row is counted, also one the menu refuses. This keeps the numbers in menu ids
            // in step with GetFuncOwnerId and GetFuncLineCaption, which walk the same rows again.
            ++entry;
            current = name;
        }
        return true;
    });
}

// Rows whose group, entry or value the ids cannot carry are left out, and
// the user is told which.
FuncLineMenu CVelmarType::BuildFuncLineMenu(const QString& typeName, std::uint32_t base) {
    FuncLineMenu menu;
    QStringList refused;
    WalkFuncLineValues(typeName, [&](const FuncLineValueRow& row, int group, int entry,
                                     bool newGroup) {
        // Comes before the fit test, so a group gets its separator even if its first row is
        // refused.
        if (newGroup) {
            menu.entries.push_back({FuncLineMenuEntry::Kind::Separator, {}, 0, 0, {}});
        }
        // An id packs the value into the low bits, the entry above it and the group on top. Group
        // 1, entry 1, value 5 gives 512 + 32 + 5 = 549 above base.
        const auto g = static_cast<std::uint32_t>(group) << kFuncLineGroupShift;
        const auto e = static_cast<std::uint32_t>(entry) << kFuncLineEntryShift;
        // A sub-menu's own value is written as its owner value, never carried
        // in an id.
        const bool fits = group <= kMaxFuncLineGroup && entry <= kMaxFuncLineEntry &&
                          (row.subNumber != 0 || !row.isOption || CarriesValue(row.optionValue));
        if (!fits) {
            refused << QStringLiteral("%1 %2").arg(row.funcName).arg(row.optionValue);
            return true;
        }
        if (row.subNumber != 0) {
            // The parent's id is a plain sum, not a packed one: group 1 with value 81 gives base +
            // 82. The owner value is also kept unpacked in the entry.
            FuncLineMenuEntry parent{FuncLineMenuEntry::Kind::SubMenu,
                                     OptionText(row.optionValue, row.optionName),
                                     base + static_cast<std::uint32_t>(group + row.optionValue),
                                     row.optionValue,
                                     {}};
            for (const ValueTypeRow& value : m_funcLines->m_funcTables.ValueTypes(m_pConnection)) {
                if (value.typeId != row.subNumber) {
                    continue;
                }
                if (value.isOption && !CarriesValue(value.optionValue)) {
                    refused << QStringLiteral("%1 %2").arg(value.typeId).arg(value.optionValue);
                } else if (value.isOption) {
                    // Children carry the group and entry of the row that owns the list, which lets
                    // GetFuncOwnerId find the owner's value from a chosen child.
                    parent.children.push_back(
                        {FuncLineMenuEntry::Kind::Item,
                         OptionText(value.optionValue, value.optionName),
                         base + (g | e | static_cast<std::uint32_t>(value.optionValue)),
                         0,
                         {}});
                } else {
                    parent.children.push_back(
                        {FuncLineMenuEntry::Kind::Item,
                         RangeText(value.minValue, value.maxValue, value.optionName) + u" ..."_qs,
                         base + (g | e) - 1,
                         0,
                         {}});
                }
            }
            menu.entries.push_back(std::move(parent));
        } else if (row.isOption) {
            // The entry bits stay 0 here. Entries count from 1, so an entry of 0 tells a plain
            // option from a value in a sub-menu.
            menu.entries.push_back({FuncLineMenuEntry::Kind::Item,
                                    OptionText(row.optionValue, row.optionName),
                                    base + (g | static_cast<std::uint32_t>(row.optionValue)),
                                    0,
                                    {}});
        } else {
            // A range has no value to carry, so its entry is packed and one is subtracted: group
            // 0, entry 3 gives 96 - 1 = 95.
            menu.entries.push_back({FuncLineMenuEntry::Kind::Item,
                                    RangeText(row.minValue, row.maxValue, row.optionName),
                                    base + (g | e) - 1,
                                    0,
                                    {}});
        }
        return true;
    });
    if (!refused.isEmpty()) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"These function-line values cannot be offered in the menu: %1. A menu "
                u"holds 16 function lines of 15 entries with values 0 to 30."_qs)
                .arg(refused.join(u", "_qs)),
            {}, prefsmith::MB_OK);
    }
    return menu;
}

QMenu* CVelmarType::GetFuncLineMenu(const QString&, const QString& typeName, std::uint32_t baseId) {
    // The member owns the menu. The next call replaces it, so a pointer returned earlier must not
    // be used after that.
    m_funcLines->m_machineMenu = BuildFuncLineMenu(typeName, baseId).ToMenu();
    return m_funcLines->m_machineMenu.get();
}

// Finds the row that a decoded group and entry stand for and returns its value and sub-order.
// Returns 1 when found; otherwise 0, with both outputs untouched.
int CVelmarType::GetFuncOwnerId(const QString& typeName, int group, int entry, int& optionValue,
                                int& subOrder) {
    bool found = false;
    WalkFuncLineValues(typeName, [&](const FuncLineValueRow& row, int g, int e, bool) {
        if (g != group || e != entry) {
            return true;
        }
        optionValue = row.optionValue;
        subOrder = row.subOrder;
        found = true;
        return false;
    });
    return found ? 1 : 0;
}

// Same search as GetFuncOwnerId, for a row's caption and limits. The caption is the name as the
// database holds it, not translated as in the menu text.
int CVelmarType::GetFuncLineCaption(const QString& typeName, int group, int entry, QString& caption,
                                    int& minValue, int& maxValue) {
    bool found = false;
    WalkFuncLineValues(typeName, [&](const FuncLineValueRow& row, int g, int e, bool) {
        if (g != group || e != entry) {
            return true;
        }
        caption = row.optionName;
        minValue = row.minValue;
        maxValue = row.maxValue;
        found = true;
        return false;
    });
    return found ? 1 : 0;
}

}  // namespace velmar
