/*
 * Fills a tool box with buttons from tool records and turns clicks on them into calls on the
 * active document and its view. Clicks by mouse and by command meet in Click, which looks up the
 * document and view afresh and goes on by page number. A button's index is also its record's
 * index, so buttons and records have to keep the same order. Selecting a button and applying its
 * tool are separate steps: SelectToolButton moves the selection, while ApplyDrawTool sets up the
 * view. ReselectTool does both without passing through Click.
 */
#include "app/workspace/SketchkitWorkSpace.h"

#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "drawing/tools/Sketchkit.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"
#include "settings/groups/MainSettings.h"

#include <QPainter>
#include <QTimer>

#include <QToolBar>
#include <algorithm>

#include <cmath>
#include <utility>

namespace tarvex {

namespace {

// The leading ":/" makes this a Qt resource path; a record with the icon "pen" would load
// ":/tools/pen.svg".
QIcon toolIcon(QStringView name) {
    return QIcon(u":/tools/"_qs + name.toString() + u".svg"_qs);
}

// The translated name and, when the tool has a shortcut, the key below it.
QString drawToolLabel(const DrawToolRecord& tool) {
    QString label = Translated(tool.name);
    QString key;
    if (CLanguageHelper::GetAcceleratorKey(tool.command, key, 0)) {
        label += u'\n' + Translated(u"Accelerator Key:") + key;
    }
    return label;
}

// The machine's tool images are resources of its plug-in that this program
// cannot read; each button shows its number instead.
QList<QIcon> machineToolImages(int count, int iconSize) {
    QList<QIcon> images;
    for (int i = 0; i < count; ++i) {
        QPixmap image(iconSize, iconSize);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x2b, 0x4a, 0x6f), 1.5));
        painter.setBrush(QColor(0xdb, 0xe6, 0xf3));
        // The inset of one pixel leaves room for the 1.5 wide outline: at size 16 the rectangle
        // runs from 1 to 15 and its stroke from 0.25 to 15.75.
        painter.drawRoundedRect(QRectF(1, 1, iconSize - 2, iconSize - 2), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(iconSize / 2);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i + 1));
        // Painting has to end before the pixmap is copied into the icon, as a pixmap should not be
        // copied while a painter is active on it.
        painter.end();
        images.append(QIcon(image));
    }
    return images;
}

// A bar suits the page whose type it names, and the type VIEW_TYPE_ALL suits any page.
bool suitsPage(const stitchbed::ToolBarInfoTag& bar, const QString& pageType) {
    return bar.strViewType == pageType || bar.strViewType == u"VIEW_TYPE_ALL"_qs;
}

}  // namespace

// The records are copied into m_tools because SetHideRange and SetEnabledEmbed change them for
// this workspace. The draw page has to be added before the view page, so that their numbers match
// kDrawPage and kViewPage.
CSketchkitWorkSpace::CSketchkitWorkSpace(Frame frame, QWidget* parent)
    : CCustomToolBoxEx(parent), m_frame(std::move(frame)), m_tools(kDrawTools) {
    const int iconSize = GetMainIconSize(GetMainParameters(MainIconMode), false);
    AddDrawPage(iconSize);
    AddViewPage(iconSize);
}

void CSketchkitWorkSpace::AddDrawPage(int iconSize) {
    QList<QIcon> images;
    QStringList labels;
    QList<bool> states;
    // The three lists grow in step, so entry i of each belongs to m_tools[i]; GetTool relies on
    // this when it is given a button's index.
    for (const DrawToolRecord& tool : m_tools) {
        images.append(toolIcon(tool.icon));
        labels.append(drawToolLabel(tool));
        states.append(true);
    }
    AddToolsPageFromImages(Translated(u"Draw Tools"), images, {iconSize, iconSize}, labels, states);
    DrawPage()->SetImagesOnly(true);
    DrawPage()->SetSelected(true, 0, true);
}

void CSketchkitWorkSpace::AddViewPage(int iconSize) {
    QList<QIcon> images;
    QStringList labels;
    QList<bool> states;
    for (const ViewToolRecord& tool : kViewTools) {
        images.append(toolIcon(tool.icon));
        labels.append(Translated(tool.name));
        states.append(false);
    }
    AddToolsPageFromImages(Translated(u"Zoom Tools"), images, {iconSize, iconSize}, labels, states);
    GetPage(kViewPage)->SetImagesOnly(true);
    // The zoom buttons in a column beside a pad of arrows.
    GetPage(kViewPage)->SetColumnCount(4);
    GetPage(kViewPage)->SetRepeat(true);
}

// The index is not checked: it must lie between 0 and kDrawToolCount - 1, and a negative one would
// turn into a huge unsigned value. Callers test for -1, which stands for no selection, before they
// come here.
const DrawToolRecord& CSketchkitWorkSpace::GetTool(int index) const {
    return m_tools[static_cast<std::size_t>(index)];
}

PenBrushKind CSketchkitWorkSpace::GetPenBrushKind() const {
    const int selected = DrawPage() != nullptr ? DrawPage()->GetSelected() : -1;
    return selected >= 0 ? GetTool(selected).penBrush : PenBrushKind::None;
}

std::uint32_t CSketchkitWorkSpace::GetSelectedToolId() const {
    const int selected = DrawPage() != nullptr ? DrawPage()->GetSelected() : -1;
    return selected >= 0 ? GetTool(selected).command : kMoveCommand;
}

// SelectToolButton moves only the button, and the click after it applies the tool to the view. The
// result comes from the index selected before the move, so a caller can pass it back later to
// return to that tool.
std::uint32_t CSketchkitWorkSpace::SelectToolById(std::uint32_t command) {
    const int index =
        FindToolIndex(std::span<const DrawToolRecord>(m_tools), &DrawToolRecord::command, command);
    const int previous = SelectToolButton(index);
    OnClickTool(kDrawPage, index);
    return previous >= 0 ? GetTool(previous).command : kMoveCommand;
}

void CSketchkitWorkSpace::SelectToolByAltId(std::uint32_t altCommand) {
    const int index = FindToolIndex(std::span<const DrawToolRecord>(m_tools),
                                    &DrawToolRecord::altCommand, altCommand);
    SelectToolButton(index);
    OnClickToolAlt(kDrawPage, index);
}

// No button is selected here; the view tool just runs once, as a click on its button would run it.
void CSketchkitWorkSpace::SelectViewTool(std::uint32_t command) {
    OnClickTool(kViewPage, FindToolIndex(std::span<const ViewToolRecord>(kViewTools),
                                         &ViewToolRecord::command, command));
}

void CSketchkitWorkSpace::SelectViewToolCtrl(std::uint32_t ctrlCommand) {
    OnClickToolAlt(kViewPage, FindToolIndex(std::span<const ViewToolRecord>(kViewTools),
                                            &ViewToolRecord::ctrlCommand, ctrlCommand));
}

// Several buttons share a shape (a rectangle and a filled one); the one
// already selected stays the selection when it has the new shape.
void CSketchkitWorkSpace::SwitchToolButton(int oldShape, int newShape) {
    CCustomToolBoxPage* page = DrawPage();
    if (page == nullptr) {
        return;
    }
    // Read before the loop below, which may uncheck this very button.
    const int selected = page->GetSelected();
    for (int i = 0; i < kDrawToolCount; ++i) {
        if (GetTool(i).shape == oldShape) {
            page->UncheckButton(i);
        }
    }
    if (selected >= 0 && GetTool(selected).shape == newShape) {
        // When both shapes are equal, the loop above has unchecked this button, so it is set again
        // here.
        page->SetSelected(true, selected, false);
        return;
    }
    // The first record with the new shape wins. If the new shape belongs to no record, the
    // selected button is left as the first loop left it.
    for (int i = 0; i < kDrawToolCount; ++i) {
        if (GetTool(i).shape == newShape) {
            page->UncheckButton(selected);
            page->SetSelected(true, i, false);
            return;
        }
    }
}

// The tool is set, not run: a tool that acts on being chosen (Rotate,
// Modify Canvas Size) waits for a click, so that opening or making a
// document shows none of its dialogs.
void CSketchkitWorkSpace::ReselectTool() {
    CTarvexDoc* document = ActiveDocument();
    if (document == nullptr || DrawPage() == nullptr) {
        return;
    }
    // Without a selection GetSelected gives -1, which max turns into tool 0, the same tool that
    // replaces a refused one below.
    int index = std::max(DrawPage()->GetSelected(), 0);
    if (Refuses(*document, index)) {
        index = 0;
    }
    SelectToolButton(index);
    // With a document but no active pattern view, only the button is set; nothing is applied.
    if (CPicView* view = document->GetActivePicView()) {
        ApplyDrawTool(*document, *view, index, ToolChoice::Reselected);
    }
}

// Only the records change here. A view gets the new flag when one of these tools is next applied
// to it.
void CSketchkitWorkSpace::SetHideRange(bool hide) {
    for (DrawToolRecord& tool : m_tools) {
        if (std::find(kHideRangeShapes.begin(), kHideRangeShapes.end(), tool.shape) !=
            kHideRangeShapes.end()) {
            tool.hideRange = hide;
        }
    }
}

void CSketchkitWorkSpace::SetEnabledEmbed(bool enabled) {
    for (DrawToolRecord& tool : m_tools) {
        if (tool.shape == sketchkit::kShapeSelect) {
            // The flag is the inverse of the setting: with embedding disabled it is true, and
            // ApplyDrawTool then calls OnEmbedObjects whenever it applies the select tool.
            tool.embedOnSelect = !enabled;
        }
    }
}

std::vector<prefsmith::SketchkitsInfoTag> CSketchkitWorkSpace::GetToolTable() const {
    std::vector<prefsmith::SketchkitsInfoTag> table;
    for (const DrawToolRecord& tool : m_tools) {
        table.push_back({tool.name.toString(), tool.command});
    }
    return table;
}

bool CSketchkitWorkSpace::UpdateCustomGroup(const QString& pageType, CTarvexDoc* document) {
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return false;
    }
    if (machine->GetMachineType() == m_customMachine) {
        return true;
    }
    // A null list leaves the present page as it is, while an empty one removes the page and
    // forgets the machine type, so the next call looks at the bars again.
    const stitchbed::ToolBarList* bars = machine->GetCustomToolBarList();
    if (bars == nullptr) {
        return false;
    }
    if (bars->empty()) {
        RemoveCustomGroup();
        m_customMachine = 0;
        return false;
    }
    bool shown = false;
    for (const auto& bar : *bars) {
        if (!bar || !suitsPage(*bar, pageType)) {
            continue;
        }
        // The clamp bounds the indexes used on strTips and nStates below, and a negative count
        // gives a bar without buttons.
        const int count = std::clamp(bar->nCount, 0, stitchbed::ToolBarInfoTag::kMaxButtons);
        QStringList labels;
        QList<bool> states;
        for (int i = 0; i < count; ++i) {
            labels.append(bar->strTips[static_cast<std::size_t>(i)]);
            states.append(bar->nStates[static_cast<std::size_t>(i)] != 0);
        }
        const int iconSize = bar->nIconSize > 0 ? bar->nIconSize : 16;
        shown = AddCustomGroup(bar->strCaption, machineToolImages(count, iconSize),
                               {iconSize, iconSize}, labels, states);
        if (!shown) {
            break;
        }
        // Recorded only after a bar was added. If adding the first suitable bar fails, the type
        // still differs on the next call, which then tries again instead of returning early.
        m_customMachine = machine->GetMachineType();
    }
    return shown;
}

bool CSketchkitWorkSpace::AddCustomGroup(const QString& caption, const QList<QIcon>& images,
                                         QSize iconSize, const QStringList& labels,
                                         const QList<bool>& states) {
    // The old page has to go first, so that the new one takes the number kCustomPage, which
    // GetPage is asked for below and Click switches on.
    RemoveCustomGroup();
    if (!AddToolsPageFromImages(caption, images, iconSize, labels, states)) {
        return false;
    }
    GetPage(kCustomPage)->SetImagesOnly(true);
    return true;
}

void CSketchkitWorkSpace::RemoveCustomGroup() {
    // The two fixed pages alone give a count of 2, which is not above kCustomPage, so calling this
    // without a machine page does nothing.
    if (GetPageCount() > kCustomPage) {
        RemovePage(kCustomPage);
    }
}

void CSketchkitWorkSpace::OnClickTool(int page, int index) {
    Click(page, index, false);
}

void CSketchkitWorkSpace::OnClickToolAlt(int page, int index) {
    Click(page, index, true);
}

// The tool is clicked before its properties are edited, so that DoEditProperties runs on a view
// that already has it. A refused tool is not applied by the click, hence the second test of
// Refuses. The result is false only when there was no button or no document to act on.
bool CSketchkitWorkSpace::OnShowToolboxMenu(QPoint /*globalPosition*/, int page, int index) {
    CTarvexDoc* document = ActiveDocument();
    if (index < 0 || document == nullptr) {
        return false;
    }
    OnClickTool(page, index);
    CPicView* view = document->GetActivePicView();
    if (page == kDrawPage && view != nullptr && !Refuses(*document, index)) {
        view->DoEditProperties();
    }
    return true;
}

// The alternative click means something else on each page: a drawing tool stays after use, a
// straight scroll goes to the edge, and a machine tool ignores the click. Without a button,
// document, page or view nothing happens.
void CSketchkitWorkSpace::Click(int page, int index, bool alternative) {
    CTarvexDoc* document = ActiveDocument();
    if (index < 0 || document == nullptr || GetPage(page) == nullptr) {
        return;
    }
    CPicView* view = document->GetActivePicView();
    if (view == nullptr) {
        return;
    }
    switch (page) {
        case kDrawPage:
            ApplyDrawTool(*document, *view, index,
                          alternative ? ToolChoice::Alternative : ToolChoice::Clicked);
            break;
        case kViewPage:
            RunViewTool(*view, index, alternative);
            break;
        case kCustomPage:
            if (!alternative) {
                RunCustomTool(*document, index);
            }
            break;
        default:
            break;
    }
}

// A refused tool leaves the button pressed before it; a refusal of a tool
// chosen by command (whose button was never pressed) changes nothing.
void CSketchkitWorkSpace::ApplyDrawTool(CTarvexDoc& document, CPicView& view, int index,
                                        ToolChoice choice) {
    if (index >= kDrawToolCount) {
        return;
    }
    if (Refuses(document, index)) {
        if (DrawPage()->GetSelected() == index) {
            RestoreToolButton(kDrawPage);
        }
        return;
    }
    const DrawToolRecord& tool = GetTool(index);
    // Directly connected slots run here, before the view has the new tool and before its drawing
    // properties are read below.
    emit toolChanged();
    view.SetSketchkit(tool.shape, choice == ToolChoice::Alternative || tool.keepTool,
                      tool.hideRange, tool.embedObjects);
    // The properties are read from the view, changed in two fields and written to the document, so
    // the other fields keep the view's values.
    sketchkit::DrawObjPropTag properties = view.GetDrawObjProp();
    properties.filled = tool.fill;
    properties.shield = tool.shield;
    document.SetDrawObjProp(properties);
    // This depends on the record alone and happens for each ToolChoice, unlike the step after it,
    // which is kept for plain clicks.
    if (tool.embedOnSelect) {
        view.OnEmbedObjects();
    }
    if (choice == ToolChoice::Clicked) {
        view.OnToolNumberChanged(tool.shape);
    }
}

// Only the four straight moves look at toEdge; zooming, the way to the origin and the diagonal
// moves run the same for either kind of click.
void CSketchkitWorkSpace::RunViewTool(CPicView& view, int index, bool toEdge) {
    if (index >= kViewToolCount) {
        return;
    }
    switch (kViewTools[static_cast<std::size_t>(index)].kind) {
        case ViewToolKind::ZoomIn:
            view.OnZoomIn(1, false);
            break;
        case ViewToolKind::ZoomOut:
            view.OnZoomOut(1, false);
            break;
        case ViewToolKind::ZoomOneOrMax:
            // The cast drops the fraction, so ratios from 1 up to but not including 2 count as
            // one: 1.8 zooms to the maximum, while 0.9 and 2.5 go back to the original size.
            if (static_cast<int>(view.GetZoomRatio()) == 1) {
                view.OnZoominMax(false);
            } else {
                view.OnZoomOriginal(false);
            }
            break;
        case ViewToolKind::ToOrigin:
            view.MoveToOrigin();
            break;
        case ViewToolKind::Left:
            view.OnMovePageLeft(toEdge);
            break;
        case ViewToolKind::LeftUp:
            view.OnMovePageLeftUp();
            break;
        case ViewToolKind::Up:
            view.OnMovePageUp(toEdge);
            break;
        case ViewToolKind::RightUp:
            view.OnMovePageRightUp();
            break;
        case ViewToolKind::Right:
            view.OnMovePageRight(toEdge);
            break;
        case ViewToolKind::RightDown:
            view.OnMovePageRightDown();
            break;
        case ViewToolKind::Down:
            view.OnMovePageDown(toEdge);
            break;
        case ViewToolKind::LeftDown:
            view.OnMovePageLeftDown();
            break;
    }
}

void CSketchkitWorkSpace::RunCustomTool(CTarvexDoc& document, int index) {
    stitchbed::CStitchbedType* machine = document.GetStitchbed();
    if (!document.GetEnabledDraw() || machine == nullptr || m_frame.machineToolBar == nullptr) {
        return;
    }
    machine->ExecCustomToolBar(static_cast<std::uint32_t>(index), 0, document.GetPathName(),
                               m_frame.mainWindow, *m_frame.machineToolBar);
    // The page is fetched after the tool has run and may be null by then. Unchecking makes the
    // machine's buttons act as push buttons, with none left selected.
    if (CCustomToolBoxPage* page = GetPage(kCustomPage)) {
        page->UncheckButton(index);
    }
}

// Returns the index selected before the call, -1 for none, even when the tool is refused and the
// button stays where it was. The page must exist, as it is not tested here.
int CSketchkitWorkSpace::SelectToolButton(int index) {
    CCustomToolBoxPage* page = DrawPage();
    const int old = page->GetSelected();
    CTarvexDoc* document = ActiveDocument();
    if (document == nullptr || Refuses(*document, index)) {
        return old;
    }
    page->UncheckButton(old);
    page->SetSelected(true, index, false);
    return old;
}

void CSketchkitWorkSpace::RestoreToolButton(int pageNumber) {
    CCustomToolBoxPage* page = GetPage(pageNumber);
    const int current = page->GetSelected();
    const int previous = page->GetPreviousSelected();
    // Without an earlier button to go back to, the current one stays selected.
    if (current == previous || page->GetButton(previous) == nullptr) {
        return;
    }
    page->UncheckButton(current);
    page->SetSelected(true, previous, false);
}

// The range tests come before GetTool, which does not check its index. An index outside the table
// is therefore never refused here, and callers have to deal with it themselves.
bool CSketchkitWorkSpace::Refuses(const CTarvexDoc& document, int index) const {
    return !document.GetEnabledDraw() && index >= 0 && index < kDrawToolCount &&
           GetTool(index).needsDrawing;
}

// The callback may be unset; calling an empty std::function would throw, so that case counts as
// having no document.
CTarvexDoc* CSketchkitWorkSpace::ActiveDocument() const {
    return m_frame.activeDocument ? m_frame.activeDocument() : nullptr;
}

void CSketchkitWorkSpace::resizeEvent(QResizeEvent* event) {
    CCustomToolBoxEx::resizeEvent(event);
    // Resizes that arrive before the width has settled are not stored, as they would overwrite the
    // remembered width with a passing one.
    if (m_widthSettled) {
        SetMainParameters(MainSketchkitWidth, width());
    }
}

void CSketchkitWorkSpace::showEvent(QShowEvent* event) {
    CCustomToolBoxEx::showEvent(event);
    if (!m_widthSettled) {
        // A zero timer fires once control is back in the event loop, so resizes made while the
        // dock is being shown come before the flag. With this as context, the call is dropped if
        // the workspace is destroyed first.
        QTimer::singleShot(0, this, [this] { m_widthSettled = true; });
    }
}

}  // namespace tarvex
