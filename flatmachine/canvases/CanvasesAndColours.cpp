// What the flat machine gives a pattern document: its five canvases and two
// work pages, the colour items that give every colour index its meaning and
// colours, the colour bars and the machine's own tool bar.

#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/canvases/ShapeCanvasSize.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/MachineFileHolder.h"
#include "flatmachine/craft/RibbingStart.h"
#include "flatmachine/dialogs/ColorSchemeFile.h"
#include "flatmachine/dialogs/ShapeDlg.h"
#include "flatmachine/workparams/MachineWorkParams.h"
#include "flatmachine/workparams/WorkParamDlg.h"
#include "flatmachine/yarn/YarnStopDlg.h"

#include "language/LanguageHelper.h"
#include "machinebase/MachineDatabase.h"
#include "machinebase/shaping/BaseShapeFactory.h"
#include "platform/folders/FolderRules.h"
#include "platform/ini/IniFile.h"
#include "settings/boxes/Message.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QFileInfo>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

namespace velmar {
namespace {

using platform::db::Connection;
using platform::db::Recordset;
using stitchbed::CanvasInfoTag;

// Sets up a new pattern document and serves the colour and tool bar data that go with it. Shaping
// settles the pattern size, has InitCanvasList build the canvas and page records from it, and then
// adds the bitmaps, the function lines and the ribbing. Colour items, colour bars and the tool bar
// are built on first request and kept in members; a container that is not empty counts as built.
// The work page methods search m_workPages for a page that has been created and act on it.
struct CanvasRow {
    const char16_t* viewType;
    const char16_t* caption;
    bool cycleView;
    bool colourBar;
    const char16_t* attachedView;
};
// The order here becomes the order of m_canvases. View types are lookup keys and stay as written;
// only the captions are translated.
constexpr std::array<CanvasRow, 5> kCanvases{{
    {u"VIEW_TYPE_KNIT", u"Knit View", true, true, u"VIEW_TYPE_INTARSIA"},
    {u"VIEW_TYPE_INTARSIA", u"Intarsia View", true, false, u"VIEW_TYPE_KNIT"},
    {u"VIEW_TYPE_FUNC_LINE", u"Function Line View", false, false, u"VIEW_TYPE_INVALID"},
    {u"VIEW_TYPE_JACQUARD", u"JQD View", false, false, u"VIEW_TYPE_INTARSIA"},
    {u"VIEW_TYPE_PAT", u"PAT View", false, false, u"VIEW_TYPE_INVALID"},
}};

bool LargeIcons() {
    return GetMainParameters(MainIconMode) != 0;
}

// The marker drawn around an item: black on request, else light for
// foreground items and dark for the others.
QRgb MarkerColour(bool blackCircle, bool foreground) {
    // The black setting wins over the foreground flag, so with it on all markers look alike.
    if (blackCircle) {
        return qRgb(0, 0, 0);
    }
    return foreground ? qRgb(192, 192, 192) : qRgb(64, 64, 64);
}

}  // namespace

// The settings name the scheme; only its file name counts, so that a stored
// value can never reach outside the scheme folder.
QString GetColorSchemeFile(const QString& name) {
    // Only the last part of the name is kept: "a/b/c.x" gives CfgFiles/c.x. No separator is added
    // after the user data folder, so that path has to end in one.
    return platform::userDataFolder() + u"CfgFiles/"_qs + QFileInfo(name).fileName();
}

// Needs the pattern's width and height to be set already, since the canvas sizes are copied from
// them. It destroys the previous canvases, so pointers to them do not survive the call. The new
// ones have no bitmap yet; Shaping adds it.
void CVelmarType::InitCanvasList() {
    m_canvases.clear();
    m_workPages.clear();
    const int bigGrid = GetMainParameters(MainBigGrid);
    for (const CanvasRow& row : kCanvases) {
        auto canvas = std::make_unique<CanvasInfoTag>();
        canvas->strViewType = QString::fromUtf16(row.viewType);
        canvas->strCaption = Translated(row.caption);
        canvas->bCycleView = row.cycleView;
        canvas->bColorItems = row.colourBar;
        canvas->strAttachView = QString::fromUtf16(row.attachedView);
        canvas->szCanvas = {m_pattern.m_nCanvasWidth, m_pattern.m_nCanvasHeight};
        canvas->rcData = {0, 0, m_pattern.m_nCanvasWidth, m_pattern.m_nCanvasHeight};
        canvas->szBigGrid = {bigGrid, bigGrid};
        if (canvas->isViewType(stitchbed::kViewTypeFuncLine)) {
            InitFuncLine(canvas.get(), m_pattern.m_nCanvasHeight, 0);
        }
        m_canvases.push_back(std::move(canvas));
    }
    const std::array<std::pair<const char16_t*, const QMetaObject*>, 2> pages{{
        {u"Work Parameters", &CWorkParamDlg::staticMetaObject},
        {u"View CNT", &CActionView::staticMetaObject},
    }};
    // An entry records the page's class, not a page object; the methods below therefore test pPage
    // before they use it. strPageName stays untranslated, so that HasWorkPage finds a page in any
    // language.
    for (const auto& [page, pageClass] : pages) {
        stitchbed::tagPageParam entry;
        entry.strPageName = QString::fromUtf16(page);
        entry.strWorkName = Translated(page);
        entry.pPageClass = pageClass;
        m_workPages.push_back(std::move(entry));
    }
}

// Returns false when the size dialog is cancelled or the size is unusable, in both cases before
// the canvas lists are touched. Later failures empty both lists, so no partly built document stays
// behind.
bool CVelmarType::Shaping() {
    // Zero stands for "no size yet" and leads to the dialog below unless the settings supply a
    // shape size.
    m_pattern.m_nCanvasHeight = 0;
    m_pattern.m_nCanvasWidth = 0;
    if (GetMainParameters(MainSelect) != 0) {
        const QSize size = GetShapeCanvasSize();
        m_pattern.m_nCanvasWidth = size.width();
        m_pattern.m_nCanvasHeight = size.height();
    }
    // One missing side is enough to ask: 200 by 0 opens the dialog, and its answer replaces both
    // sides.
    if (m_pattern.m_nCanvasWidth == 0 || m_pattern.m_nCanvasHeight == 0) {
        QSize asked;
        if (!AskShapeSize(asked)) {
            return false;
        }
        m_pattern.m_nCanvasWidth = asked.width();
        m_pattern.m_nCanvasHeight = asked.height();
    }
    // Catches a zero from the dialog and also negative sizes, which the test for 0 above lets
    // through.
    if (m_pattern.m_nCanvasWidth <= 0 || m_pattern.m_nCanvasHeight <= 0) {
        return false;
    }
    InitCanvasList();
    // Only as large as a document of it drawn in full opens again.
    if (const std::optional<QString> refusal = CanvasSizeRefusal(QSize(0, 0))) {
        prefsmith::Message(*refusal, {}, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
        m_canvases.clear();
        m_workPages.clear();
        return false;
    }
    for (const std::unique_ptr<CanvasInfoTag>& canvas : m_canvases) {
        // The size comes from the canvas record, not from the pattern, so bitmap and szCanvas
        // agree for each canvas.
        canvas->pBitmap = stitchbed::CBaseShapeFactory::NoShape(
            static_cast<std::uint32_t>(canvas->szCanvas.width()),
            static_cast<std::uint32_t>(canvas->szCanvas.height()),
            GetCanvasPalette(canvas->strViewType), 0);
        // One failed bitmap discards all canvases, including those that already have theirs.
        if (!canvas->pBitmap) {
            m_canvases.clear();
            m_workPages.clear();
            return false;
        }
        if (canvas->isViewType(stitchbed::kViewTypeFuncLine)) {
            FillFuncLine(canvas.get(), true);
        }
    }
    CanvasInfoTag* knit = nullptr;
    CanvasInfoTag* funcLine = nullptr;
    if (GetCanvasInfo(knit, kViewTypeKnit.toString()) &&
        GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString())) {
        // Works on two canvases at once, so it has to wait until the loop has given both their
        // bitmaps.
        FillRibbing(knit, funcLine);
    }
    return true;
}

// Leaves size untouched when the dialog is not accepted.
bool CVelmarType::AskShapeSize(QSize& size) {
    CShapeDlg dialog(nullptr, StartRibbingCatalogue(GetFactoryId()));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    size = dialog.ShapeSize();
    return true;
}

// Filled once from machine 0's rows; a colour-scheme file named in the
// settings then replaces display colours and foreground flags.
stitchbed::ColorItemMap* CVelmarType::GetColorItemDefMap(const QString&) {
    // If reading gave no items the map is still empty, and the next call tries the database again.
    if (!m_colorItems.empty()) {
        return &m_colorItems;
    }
    const bool blackCircle = GetVelmarParameters(VelmarBlackCircle) != 0;
    const QString unnamed = CLanguageHelper::GetLangString(u"Color %d"_qs);
    stitchbed::guardMachineDatabase(m_pConnection, [&](Connection& database) {
        for (Recordset rows = Recordset::open(
                 database, u"SELECT * FROM ColorItemAndDef WHERE MachineId = ? ORDER BY ColorID"_qs,
                 {kDefaultMachineId});
             !rows.isEOF(); rows.moveNext()) {
            auto item = std::make_unique<stitchbed::ColorItemDefineTag>();
            item->byIndex = static_cast<std::uint8_t>(rows.field(u"ColorID"_qs).toInt());
            item->byFore = static_cast<std::uint8_t>(rows.field(u"ColorFore"_qs).toInt());
            const QString name = rows.field(u"ColorName"_qs).toString();
            // The placeholder is filled after translation, on a copy, so the text can serve
            // further rows: index 12 without a name becomes "Color 12" in English.
            item->strName = name.isEmpty()
                                ? QString(unnamed).replace(u"%d"_qs, QString::number(item->byIndex))
                                : CLanguageHelper::GetLangString(name);
            item->strType = rows.field(u"ColorType"_qs).toString();
            // Setting the top byte makes the colour opaque: 0x00FF8000 becomes 0xFFFF8000.
            item->clrValue =
                static_cast<QRgb>(rows.field(u"ColorValue"_qs).toInt64()) | 0xFF000000u;
            item->clrMark = MarkerColour(blackCircle, item->byFore != 0);
            // The map is keyed by colour index, so a second row with the same ColorID replaces the
            // first.
            m_colorItems[item->byIndex] = std::move(item);
        }
        return true;
    });

    QString scheme;
    GetVelmarStringParameters(VelmarFileCsf, scheme);
    if (scheme.isEmpty()) {
        return &m_colorItems;
    }
    const std::optional<platform::IniFile> file =
        platform::IniFile::read(GetColorSchemeFile(SchemeFileName(scheme)));
    if (!file) {
        return &m_colorItems;
    }
    for (auto& [index, item] : m_colorItems) {
        const std::optional<SchemeEntry> entry = ReadSchemeEntry(*file, index);
        // A colour that the scheme does not mention keeps its values from the database.
        if (!entry) {
            continue;
        }
        item->clrValue = prefsmith::toQColor(entry->colour).rgb();
        item->byFore = entry->white ? 1 : 0;
        // The marker depends on the foreground flag, which the scheme may just have changed, so it
        // is worked out again.
        item->clrMark = MarkerColour(blackCircle, entry->white);
    }
    return &m_colorItems;
}

QRgb CVelmarType::GetColor(std::uint32_t colour) {
    const stitchbed::ColorItemMap& items = *GetColorItemDefMap({});
    // The range is checked before narrowing to 8 bits; otherwise 256 would turn into 0 and return
    // the colour of item 0. Indices without an item give black.
    const auto item = colour <= 0xFF ? items.find(static_cast<std::uint8_t>(colour)) : items.end();
    return item == items.end() ? qRgb(0, 0, 0) : item->second->clrValue;
}

// Filled once: one bar per view type of machine 0, with its colours in
// database order; a view type without colours still gives a bar.
stitchbed::ColorBarList* CVelmarType::GetColorBarList() {
    if (!m_colorBars.empty()) {
        return &m_colorBars;
    }
    stitchbed::guardMachineDatabase(m_pConnection, [&](Connection& database) {
        std::vector<QString> viewTypes;
        for (Recordset rows = Recordset::open(
                 database, u"SELECT ViewType FROM ColorBar WHERE MachineId = ? ORDER BY rowid"_qs,
                 {kDefaultMachineId});
             !rows.isEOF(); rows.moveNext()) {
            viewTypes.push_back(rows.field(u"ViewType"_qs).toString());
        }
        for (const QString& viewType : viewTypes) {
            auto bar = std::make_unique<stitchbed::ColorBarInfoTag>();
            Recordset items = Recordset::open(
                database,
                u"SELECT * FROM ViewColorBarItem WHERE MachineId = ? AND ViewType = ? ORDER BY rowid"_qs,
                {kDefaultMachineId, viewType});
            // nCount is both the number of colours stored and the next free slot. Rows beyond the
            // capacity of byColors are left out.
            for (; !items.isEOF() && bar->nCount < static_cast<int>(bar->byColors.size());
                 items.moveNext()) {
                bar->strViewType = items.field(u"ViewType"_qs).toString();
                bar->strName = items.field(u"BarName"_qs).toString();
                bar->byColors[static_cast<std::size_t>(bar->nCount++)] =
                    static_cast<std::uint8_t>(items.field(u"ColorID"_qs).toInt());
            }
            // The view type and name are taken from the item rows, so a bar without colours has
            // neither and gets no bitmap or icon size here.
            if (bar->nCount > 0) {
                bar->nBitmapId = GetResourceId(bar->strViewType, LargeIcons());
                // A view type without a bitmap of its own falls back to the shared one.
                if (bar->nBitmapId == 0) {
                    bar->nBitmapId = GetResourceId(u"VIEW_TYPE_ALL"_qs, LargeIcons());
                }
                bar->nIconSize = GetMainIconSize(GetMainParameters(MainIconMode), true);
                bar->nSelection = 1;
            }
            m_colorBars.push_back(std::move(bar));
        }
        return true;
    });
    return &m_colorBars;
}

stitchbed::ToolBarList* CVelmarType::GetCustomToolBarList() {
    if (!m_toolBars.empty()) {
        return &m_toolBars;
    }
    auto bar = std::make_unique<stitchbed::ToolBarInfoTag>();
    bar->strViewType = u"VIEW_TYPE_ALL"_qs;
    bar->nBitmapId = GetResourceId(u"IDB_BITMAP_SKETCHKITS"_qs, LargeIcons());
    bar->strCaption = CLanguageHelper::GetLangString(u"Flat Machine Tools"_qs);
    bar->nIconSize = GetMainIconSize(GetMainParameters(MainIconMode), false);
    bar->nCount = static_cast<int>(command::kToolButtons.size());
    // A button's position here is its index in kToolButtons, which ExecCustomToolBar uses to find
    // the command. strTips and nStates must have room for all of them.
    for (std::size_t i = 0; i < command::kToolButtons.size(); ++i) {
        bar->strTips[i] = Translated(command::kToolButtons[i].caption);
        bar->nStates[i] = 0;
    }
    m_toolBars.push_back(std::move(bar));
    return &m_toolBars;
}

void CVelmarType::ExecCustomToolBar(std::uint32_t button, std::uint32_t,
                                    const QString& documentPath, QWidget* mainWindow,
                                    QToolBar& toolBar) {
    // The button is a position in the tool bar, not a command id; one past the end is ignored.
    if (button >= command::kToolButtons.size()) {
        return;
    }
    ExecMachineMenu(command::kToolButtons[button].command, mainWindow, documentPath, toolBar);
}

// The first created page of that name decides, compared without regard to case. A page that is no
// MachineFileHolder counts as having no machine file.
bool CVelmarType::HasWorkPage(const QString& pageName) {
    for (const stitchbed::tagPageParam& page : m_workPages) {
        if (page.pPage && page.strPageName.compare(pageName, Qt::CaseInsensitive) == 0) {
            const auto* holder = dynamic_cast<const MachineFileHolder*>(page.pPage.get());
            return holder != nullptr && holder->HoldsMachineFile();
        }
    }
    return false;
}

bool CVelmarType::ExecuteLoadWorkParameter() {
    for (const stitchbed::tagPageParam& page : m_workPages) {
        // The cast gives null for a page not yet created as well as for one of another class, so
        // both are passed over.
        if (auto* workPage = dynamic_cast<CWorkParamDlg*>(page.pPage.get())) {
            workPage->OnLoadWorkFile();
            // True means that the page was there to take the command, not that a file was loaded.
            return true;
        }
    }
    return false;
}

// An existing work parameter page does the editing itself; the dialog below is opened directly
// only when there is none.
void CVelmarType::EditYarnStopTable(QWidget* parent) {
    for (const stitchbed::tagPageParam& page : m_workPages) {
        if (auto* workPage = dynamic_cast<CWorkParamDlg*>(page.pPage.get())) {
            workPage->OnYarnPositions(parent);
            return;
        }
    }
    // The span refers to the first kYarnStopEntries entries of the table in m_workParams; no copy
    // is made here.
    CYarnStopDlg dialog(std::span(m_workParams->m_workParam.lastTable).first<kYarnStopEntries>(),
                        parent);
    dialog.exec();
}

// Jacquard is tested first, so a machine with both flags gives 1; gloves alone give 2, and neither
// gives 0.
int CVelmarType::GetMenuTypeId() const {
    if (m_flatInfo[tagFlatMachineInfo::Jacquard] != 0) {
        return 1;
    }
    return m_flatInfo[tagFlatMachineInfo::Gloves] != 0 ? 2 : 0;
}

}  // namespace velmar
