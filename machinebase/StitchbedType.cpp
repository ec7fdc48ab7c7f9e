/*
 * Supplies the base behaviour of a machine type: neutral answers for most queries and commands,
 * plus working code for canvases, colours, names and resource ids. The canvas list, colour items
 * and work pages are shared state: the getters lend out pointers to the members, and the lookups
 * search those same members, so a caller's change shows up in the next lookup. Colour items and
 * the palette are built on first use, the items before the palette. Compiling opens a file set,
 * lets the machine write into it and then commits it.
 */
#include "machinebase/StitchbedType.h"

#include "language/LanguageHelper.h"
#include "machinebase/CanvasLimits.h"
#include "machinebase/DocumentLimits.h"
#include "machinebase/files/PatternFileSet.h"
#include "settings/boxes/Message.h"
#include "settings/sheet/PropertyPage.h"

#include <QRgb>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace stitchbed {
namespace {

// The module is found from an address inside it, so the object must be defined in this library;
// its value is irrelevant. The handle is looked up once and then reused.
const platform::ModuleHandle& stitchbedModule() {
    static const char insideThisLibrary = 0;
    static const platform::ModuleHandle module =
        platform::ModuleHandle::containing(&insideThisLibrary);
    return module;
}

// The colours of the palette entries that follow the colour items.
constexpr std::array<QRgb, 100> kExtraColors = {
    0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFFF0F000, 0xFF00F000, 0xFFF000F0, 0xFF00F0F0,
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFF0F0000,
    0xFF000F00, 0xFF0F000F, 0xFF000F0F, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
// Opaque grey for indices with neither a colour item nor an extra colour.
constexpr QRgb kUnusedEntryColor = 0xFF808080;

bool equalWithoutCase(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first canvas of `viewType`; empty entries never match.
template <typename Canvases>
auto findCanvas(Canvases& canvases, QStringView viewType) {
    return std::find_if(canvases.begin(), canvases.end(), [viewType](const auto& canvas) {
        return canvas && canvas->isViewType(viewType);
    });
}

// Each colour item shows its own colour, whatever its index; the indices
// after the first `itemCount` take the extra colours, unless an item of that
// index exists; all other entries are grey.
std::unique_ptr<CanvasPalette> buildPalette(const ColorItemMap& items) {
    auto palette = std::make_unique<CanvasPalette>();
    // Counts map entries, not the highest index. With items at 0, 1 and 10 the count is 3, so the
    // extra colours start at index 3 and index 10 still shows its item.
    const std::size_t itemCount = items.size();
    for (std::size_t index = 0; index < palette->Entries.size(); ++index) {
        QRgb& entry = palette->Entries[index];
        const auto item = items.find(static_cast<std::uint8_t>(index));
        // An entry whose item is empty is treated as if the index were not in the map.
        if (item != items.end() && item->second) {
            entry = item->second->clrValue;
        } else if (index >= itemCount && index - itemCount < kExtraColors.size()) {
            // With the five default items, index 5 takes the first extra colour and index 104 the
            // last; from 105 on the entries are grey. The array elements after the twenty written
            // out are zero.
            entry = kExtraColors[index - itemCount];
        } else {
            entry = kUnusedEntryColor;
        }
    }
    return palette;
}

// Gives indices 0 to 4 black, red, green, yellow and blue.
void addDefaultColorItems(ColorItemMap& items) {
    const QRgb colors[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
                           qRgb(0, 0, 255)};
    std::uint8_t index = 0;
    for (const QRgb color : colors) {
        auto item = std::make_unique<ColorItemDefineTag>();
        item->byIndex = index;
        item->clrValue = color;
        // The key must equal the item's `byIndex`, so the index moves on only here, after both
        // have used it.
        items.emplace(index++, std::move(item));
    }
}

}  // namespace

CStitchbedType::CStitchbedType() = default;

CStitchbedType::~CStitchbedType() {
    // Torn down in this order (not member order): the palette, canvases with
    // their bitmaps, tool bars, colour bars, colour items, then the work pages.
    m_pPalette.reset();
    m_canvases.clear();
    m_toolBars.clear();
    m_colorBars.clear();
    m_colorItems.clear();
    m_workPages.clear();
}

bool CStitchbedType::HasWorkPage(const QString&) {
    return false;
}

int CStitchbedType::GetMachineType() {
    return 0;
}

int CStitchbedType::GetMachineDetail() {
    return 0;
}

platform::ModuleHandle CStitchbedType::GetMachineHinstance() {
    return stitchbedModule();
}

int CStitchbedType::GetFileNameLength() {
    return 8;
}

QString CStitchbedType::GetMachineName() {
    return QStringLiteral("test machine");
}

QString CStitchbedType::GetFactoryName() {
    return QStringLiteral("test Factory");
}

QWidget* CStitchbedType::GetMachineInfo(int, const QString&, platform::Rect, QWidget*,
                                        QString& info) {
    // The text is filled in even though no widget is made, so a null return does not mean that
    // there is no information.
    info = QStringLiteral("test machine info");
    return nullptr;
}

void CStitchbedType::SetMachineInfo(QWidget*) {}

ToolBarList* CStitchbedType::GetCustomToolBarList() {
    return &m_toolBars;
}

void CStitchbedType::ExecCustomToolBar(std::uint32_t, std::uint32_t, const QString&, QWidget*,
                                       QToolBar&) {}

ColorBarList* CStitchbedType::GetColorBarList() {
    return &m_colorBars;
}

CanvasList* CStitchbedType::GetCanvasList() {
    // The list stays the machine's. Entries may be empty, and code that walks it has to test each
    // one.
    return &m_canvases;
}

const CanvasPalette* CStitchbedType::GetCanvasPalette(const QString&) {
    // Fetched first because this call fills in the default items when there are none; the palette
    // would otherwise be built without them.
    const ColorItemMap* items = GetColorItemDefMap(kViewTypeInvalid.toString());
    // Built once and kept: colour items changed later do not show until `m_pPalette` is reset. The
    // view type plays no part.
    if (!m_pPalette) {
        m_pPalette = buildPalette(*items);
    }
    return m_pPalette.get();
}

ColorItemMap* CStitchbedType::GetColorItemDefMap(const QString&) {
    // A map that already holds an item is left alone; one that has been emptied gets the defaults
    // again on the next call.
    if (m_colorItems.empty()) {
        addDefaultColorItems(m_colorItems);
    }
    return &m_colorItems;
}

const QMetaObject* CStitchbedType::GetActionViewClass() {
    return nullptr;
}

std::vector<platform::CompoundStream> CStitchbedType::GetDocumentStreams() {
    return {};
}

void CStitchbedType::ReadDocumentStreams(const DocumentStreamSource&) {}

AttachViewFunc CStitchbedType::GetAttachViewFunc(const QString&) {
    return nullptr;
}

bool CStitchbedType::CompileCanvas(const QString& path, PatternFileSet&) {
    // Only remembers the path; nothing is written to the file set.
    m_strCompileName = path;
    return true;
}

bool CStitchbedType::CompileCanvas(const QString& path) {
    // Shows the reason and answers false, so that a failing step can return its result directly.
    const auto refused = [&path](const QString& reason) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"The compile files of %1 cannot be written: %2"_qs)
                .arg(path, reason));
        return false;
    };
    // The set owns the output files for the whole compile and must outlive the call that writes
    // into it.
    platform::StorageResult<std::unique_ptr<PatternFileSet>> files = PatternFileSet::open(path);
    if (!files) {
        return refused(files.error());
    }
    // The answer is held back until after the commit, which runs whatever the answer is. A file
    // that cannot be replaced turns even a true answer into a refusal.
    const bool written = CompileCanvas(path, **files);
    if (const std::optional<QString> blocked = (*files)->commit()) {
        return refused(CLanguageHelper::GetLangString(u"%1 cannot be replaced"_qs).arg(*blocked));
    }
    return written;
}

bool CStitchbedType::CompileAction(const QString&, CBaseActionView*) {
    return false;
}

QString CStitchbedType::GetImportFilter() {
    return {};
}

bool CStitchbedType::ImportFile(const QString&, std::list<BitmapInfoTag>&) {
    return false;
}

bool CStitchbedType::ImportAction(const QString&) {
    return true;
}

bool CStitchbedType::StetchCanvas(const QString&, QPoint, QSize) {
    return false;
}

QSize CStitchbedType::StretchedSize(const CanvasInfoTag& canvas, QSize) const {
    // Ignores the requested size, in line with `StetchCanvas` here, which changes nothing. The
    // size check below relies on this answer for each canvas.
    return canvas.szCanvas;
}

// Answers nullopt when the size is acceptable, otherwise the text to show. Two limits apply: the
// cells of each single canvas, then the bytes of the whole document.
std::optional<QString> CStitchbedType::CanvasSizeRefusal(QSize size) const {
    const auto stretched = [this, size](const std::unique_ptr<CanvasInfoTag>& canvas) {
        // An empty entry gives the invalid size -1 x -1, whose product of 1 stays under the cell
        // limit.
        return canvas ? StretchedSize(*canvas, size) : QSize();
    };
    for (const auto& canvas : m_canvases) {
        const QSize cells = stretched(canvas);
        // Widened before multiplying: 100000 x 100000 is 10,000,000,000, which a 32-bit int cannot
        // hold.
        if (qint64{cells.width()} * cells.height() > kMaxCanvasCells) {
            return CLanguageHelper::GetLangString(
                       u"The new size has more cells than a canvas can hold (at most %1)."_qs)
                .arg(kMaxCanvasCells);
        }
    }
    // An upper estimate worked out from the requested size, not from the stretched canvases.
    const qint64 fileBytes = DocumentFileBytesAtMost(StoredCellBytesAtMost(size));
    // The test for an empty list also guards `front()` below, which needs at least one canvas.
    if (fileBytes <= kMaxDocumentBytes || m_canvases.empty()) {
        return std::nullopt;
    }
    const QSize pattern = stretched(m_canvases.front());
    return CLanguageHelper::GetLangString(
               u"A pattern of %1 x %2 cells could take %3 bytes in its file, more than the %4 bytes a pattern file may hold."_qs)
        .arg(pattern.width())
        .arg(pattern.height())
        .arg(fileBytes)
        .arg(kMaxDocumentBytes);
}

QWidget* CStitchbedType::GetActionColorBar(const QString&, QWidget*, platform::Rect) {
    return nullptr;
}

void CStitchbedType::GetCurPtInfo(QPoint, int, QString&) {}

// `n` counts from 0 over the items in use, or over the micro items alone with `microOnly`. Without
// a function-line canvas the name is cleared; when `n` is past the last item it keeps the caller's
// value.
void CStitchbedType::GetFuncLineName(int n, QString& name, bool microOnly) {
    const auto canvas = findCanvas(m_canvases, kViewTypeFuncLine);
    if (canvas == m_canvases.end()) {
        name.clear();
        return;
    }
    // Starts at -1 so that the first counted item becomes number 0. With `microOnly` and the items
    // plain, micro, micro, the count runs -1, 0, 1, so `n` = 1 names the third item.
    int counted = -1;
    for (const FuncLineItem& item : (*canvas)->funcItemsInUse()) {
        if (!microOnly || item.bFuncMicro) {
            ++counted;
        }
        if (counted == n) {
            name = item.strFuncNameLang;
            return;
        }
    }
}

QMenu* CStitchbedType::GetFuncLineMenu(const QString&, const QString&, std::uint32_t) {
    return nullptr;
}

int CStitchbedType::GetFuncOwnerId(const QString&, int, int, int&, int&) {
    return 0;
}

int CStitchbedType::GetFuncLineCaption(const QString&, int, int, QString&, int&, int&) {
    return 0;
}

void CStitchbedType::GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                                    std::uint32_t& bitmapId) {
    // Zeroed so that the caller does not go on with whatever its variables held.
    menuId = 0;
    toolBarId = 0;
    bitmapId = 0;
}

std::vector<MachineMenuEntry> CStitchbedType::GetMenuDescription(std::uint32_t) {
    return {};
}

std::vector<MachineToolButton> CStitchbedType::GetToolBarDescription(std::uint32_t, std::uint32_t) {
    return {};
}

QString CStitchbedType::GetCommandString(std::uint32_t) {
    return {};
}

void CStitchbedType::ModifyToolBar(QToolBar&) {}

bool CStitchbedType::ExecMachineMenu(std::uint32_t, QWidget*, const QString&, QToolBar&) {
    return false;
}

void CStitchbedType::UpdateMachineMenu(std::uint32_t, QAction*) {}

bool CStitchbedType::ExecMachineMenuComboBox(std::uint32_t, QWidget*, const QString&, QToolBar&) {
    return false;
}

const QMetaObject* CStitchbedType::GetActionPageClass() {
    return nullptr;
}

bool CStitchbedType::OriginIsTop() {
    return true;
}

std::vector<std::unique_ptr<prefsmith::PropertyPage>> CStitchbedType::GetOptionPages() {
    return {};
}

bool CStitchbedType::HasFuncView() {
    return false;
}

bool CStitchbedType::ExecAccelKey(std::uint32_t, std::uint32_t, QWidget*, const QString&,
                                  QToolBar&) {
    return false;
}

QImage CStitchbedType::GetMainPatternBitmap(const QString&) {
    // A null image, which callers can tell by `isNull()`.
    return {};
}

QImage CStitchbedType::GetThumbImage(std::uint32_t&, std::uint32_t&) {
    return {};
}

int CStitchbedType::GetFuncIndIndex() {
    return 0;
}

void CStitchbedType::ModifyMachineMenu(QMenu&) {}

void CStitchbedType::OnLButtonDblClk(int, std::uint32_t, QPoint) {}

// Appends to the list without clearing it, in item order. Two items with the same type id add the
// same colour twice.
void CStitchbedType::GetFuncLineColor(std::list<std::uint32_t>& colours) {
    const auto canvas = findCanvas(m_canvases, kViewTypeFuncLine);
    if (canvas == m_canvases.end()) {
        return;
    }
    constexpr int kGroupColorBase = 200;
    for (const FuncLineItem& item : (*canvas)->funcItemsInUse()) {
        // Only items with `byTypeIndex` 1 supply a colour; the others are passed over.
        if (item.byTypeIndex != 1) {
            continue;
        }
        const int colorIndex = kGroupColorBase + item.byTypeId;
        // Keeps the cast below from wrapping: type id 55 gives 255, the last valid index, while 56
        // gives 256, which would become 0 and pick an unrelated colour.
        if (colorIndex > UINT8_MAX) {
            continue;
        }
        // Looks at the stored items directly, without filling in defaults; those have indices 0 to
        // 4 and could not match here anyway.
        const auto color = m_colorItems.find(static_cast<std::uint8_t>(colorIndex));
        if (color != m_colorItems.end() && color->second) {
            colours.push_back(color->second->clrValue);
        }
    }
}

void CStitchbedType::SetCurrentColor(std::uint8_t) {}

int CStitchbedType::GetYarnDirection(QPoint, int) {
    return 0;
}

bool CStitchbedType::DoSendMachineFilesToRemovableDisk(QWidget*, const QString&, const QString&) {
    return true;
}

bool CStitchbedType::DoSendAllFilesToRemovableDisk(QWidget*, const QString&, const QString&) {
    return true;
}

// Turns a page name into the name of its work, in place. The first page that matches either way
// decides, and a name that matches none stays as it was.
void CStitchbedType::GetWorkName(QString& name) const {
    for (const tagPageParam& page : m_workPages) {
        // Already a work name: it is kept with the caller's own upper and lower case.
        if (equalWithoutCase(page.strWorkName, name)) {
            return;
        }
        if (equalWithoutCase(page.strPageName, name)) {
            name = page.strWorkName;
            return;
        }
    }
}

bool CStitchbedType::GetCanvasInfo(CanvasInfoTag*& canvas, int index) {
    // On failure `canvas` keeps the caller's value, unlike the lookup by view type below, which
    // sets it to null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_canvases.size()) {
        return false;
    }
    // May be null while the answer is still true, because the index also counts empty entries.
    canvas = std::next(m_canvases.begin(), index)->get();
    return true;
}

bool CStitchbedType::GetCanvasInfo(CanvasInfoTag*& canvas, const QString& viewType) {
    const auto found = findCanvas(m_canvases, viewType);
    canvas = found == m_canvases.end() ? nullptr : found->get();
    return canvas != nullptr;
}

// Exchanges the canvas of `viewType` for the given one and hands back whichever the list does not
// keep: the old canvas after an exchange, the given one when the type is not found. A non-null
// result therefore does not prove that the exchange took place.
std::unique_ptr<CanvasInfoTag> CStitchbedType::UpdateCanvasInfo(
    std::unique_ptr<CanvasInfoTag> canvas, const QString& viewType) {
    // Refused so that the swap cannot leave an empty entry in the list.
    if (!canvas) {
        return nullptr;
    }
    const auto found = findCanvas(m_canvases, viewType);
    if (found == m_canvases.end()) {
        return canvas;
    }
    // Raw pointers obtained earlier to the old canvas stay valid only as long as the caller keeps
    // the returned owner.
    found->swap(canvas);
    return canvas;
}

int CStitchbedType::GetFuncMicroCount(const CanvasInfoTag* canvas) {
    if (!canvas) {
        return 0;
    }
    const auto items = canvas->funcItemsInUse();
    return static_cast<int>(std::count_if(
        items.begin(), items.end(), [](const FuncLineItem& item) { return item.bFuncMicro; }));
}

int CStitchbedType::GetViewIndex(const QString& viewType) const {
    const auto found = findCanvas(m_canvases, viewType);
    // Empty entries count towards the position, so the result fits `GetCanvasInfo` by index, which
    // refuses -1.
    return found == m_canvases.end() ? -1
                                     : static_cast<int>(std::distance(m_canvases.begin(), found));
}

QImage* CStitchbedType::GetCanvasBitmap(const QString& viewType) {
    const auto found = findCanvas(m_canvases, viewType);
    // Null both when there is no such canvas and when it has no bitmap. The bitmap remains the
    // canvas's.
    return found == m_canvases.end() ? nullptr : (*found)->pBitmap.get();
}

// Answers 0 when there is no table or the name is not in it. Names are compared with case, and the
// first matching entry is used.
std::uint32_t CStitchbedType::GetResourceId(const QString& name, bool first) const {
    if (!m_pResourceIds) {
        return 0;
    }
    const std::span entries(m_pResourceIds, m_nResourceIds);
    const auto found =
        std::find_if(entries.begin(), entries.end(),
                     [&name](const ResourceIdEntry& entry) { return entry.strName == name; });
    if (found == entries.end()) {
        return 0;
    }
    return first ? found->nId1 : found->nId2;
}

// True when the checked pixels all have colour indices from `lo` to `hi`, both included. A canvas
// without an 8-bit indexed bitmap answers false.
bool CStitchbedType::CheckColorItem(const CanvasInfoTag* canvas, platform::Rect rect,
                                    std::uint8_t lo, std::uint8_t hi) {
    // The format matters because the loop reads one byte per pixel and takes it as the colour
    // index.
    if (!canvas || !canvas->pBitmap || canvas->pBitmap->format() != QImage::Format_Indexed8) {
        return false;
    }
    const QImage& bitmap = *canvas->pBitmap;
    // Only the pixels that lie inside both the rectangle and the bitmap.
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    // `right` and `bottom` are exclusive: a rectangle from 2 to 5 covers columns 2, 3 and 4. One
    // wholly outside the bitmap leaves nothing to check, and the answer is true.
    const int right = std::min(rect.right, bitmap.width());
    const int bottom = std::min(rect.bottom, bitmap.height());
    for (int y = top; y < bottom; ++y) {
        // Fetched anew for each row, since QImage pads its rows and they do not follow each other
        // at the bitmap's width.
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = left; x < right; ++x) {
            if (row[x] < lo || row[x] > hi) {
                return false;
            }
        }
    }
    return true;
}

void CStitchbedType::FillFuncLine(CanvasInfoTag*, bool) {}

// Adds no canvas; until something fills the list, the lookups by view type find nothing.
void CStitchbedType::InitCanvasList() {}

void CStitchbedType::InitMachineId(const QString&) {}

void CStitchbedType::InitMachineId() {}

void CStitchbedType::DoCopyFuncLine(std::uint8_t*, int, int) {}

}  // namespace stitchbed
