// The flat machine's command dispatch: what each command of its menu, tool
// bars and shortcut keys runs.

#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/DocumentPath.h"
#include "flatmachine/FuncLineItems.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/controls/HcdConversionRunner.h"
#include "flatmachine/convert/ChangeToCnt.h"
#include "flatmachine/convert/ForeignHcdConversion.h"

#include "language/LanguageHelper.h"
#include "machinebase/MainWindowSends.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace velmar {
namespace {

struct ViewCopy {
    std::uint32_t command;
    const char16_t* source;
    const char16_t* target;
};
// The machine's own canvases are knit, intarsia and jacquard: a copy from
// any other view sends no canvas, and one to it names a view the document
// does not have.
constexpr std::array<ViewCopy, 30> kViewCopies{{
    {42813, u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA"},
    {42814, u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_KNIT"},
    {42846, u"VIEW_TYPE_KNIT", u"VIEW_TYPE_JACQUARD"},
    {42847, u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_JACQUARD"},
    {42848, u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_KNIT"},
    {42849, u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_INTARSIA"},
    {42988, u"VIEW_TYPE_KNIT", u"VIEW_TYPE_REGION"},
    {42990, u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_REGION"},
    {42992, u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_REGION"},
    {42994, u"VIEW_TYPE_REGION", u"VIEW_TYPE_KNIT"},
    {42996, u"VIEW_TYPE_REGION", u"VIEW_TYPE_INTARSIA"},
    {42998, u"VIEW_TYPE_REGION", u"VIEW_TYPE_JACQUARD"},
    {43003, u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_STITCH"},
    {43005, u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_STITCH"},
    {43007, u"VIEW_TYPE_REGION", u"VIEW_TYPE_STITCH"},
    {43008, u"VIEW_TYPE_KNIT", u"VIEW_TYPE_STITCH"},
    {43010, u"VIEW_TYPE_STITCH", u"VIEW_TYPE_KNIT"},
    {43012, u"VIEW_TYPE_STITCH", u"VIEW_TYPE_INTARSIA"},
    {43014, u"VIEW_TYPE_STITCH", u"VIEW_TYPE_JACQUARD"},
    {43016, u"VIEW_TYPE_STITCH", u"VIEW_TYPE_REGION"},
    {43060, u"VIEW_TYPE_KNIT", u"VIEW_TYPE_YARN"},
    {43062, u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_YARN"},
    {43064, u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_YARN"},
    {43066, u"VIEW_TYPE_REGION", u"VIEW_TYPE_YARN"},
    {43068, u"VIEW_TYPE_STITCH", u"VIEW_TYPE_YARN"},
    {43070, u"VIEW_TYPE_YARN", u"VIEW_TYPE_KNIT"},
    {43072, u"VIEW_TYPE_YARN", u"VIEW_TYPE_INTARSIA"},
    {43074, u"VIEW_TYPE_YARN", u"VIEW_TYPE_JACQUARD"},
    {43078, u"VIEW_TYPE_YARN", u"VIEW_TYPE_STITCH"},
    {43079, u"VIEW_TYPE_YARN", u"VIEW_TYPE_REGION"},
}};

}  // namespace

bool CVelmarType::ExecMachineMenu(std::uint32_t id, QWidget* mainWindow,
                                  const QString& documentPath, QToolBar&) {
    MainWindowHost host(mainWindow);
    host.StopViewBlink();
    switch (id) {
        case command::CompileAction:
            return ExecuteCompileAction(mainWindow);
        case command::DisplayYarnDirection:
            return PasteYarnDirection(host, documentPath);
        case command::ChangeToHcd:
            return ExecuteChangeToHCD(documentPath);
        case command::MachineType:
            return ExecuteMachineType(mainWindow);
        case command::CraftBill:
            // The pattern view runs the craft bill as its standard template.
            stitchbed::SendTemplateStandard(mainWindow);
            return true;
        case command::SaveExpandFile:
            return ToggleVelmarKey(VelmarSaveExpand);
        case command::ExpandKnit:
            return ExpandKnitIntoViews(mainWindow, host);
        case command::ImportCntFile:
            return ImportCntIntoViews(mainWindow, host);
        case command::ImportUserMicro:
            return ImportUwdIntoViews(host);
        case command::DeleteExpandEmptyLine:
            return ToggleVelmarKey(VelmarDeleteExpandEmpty);
        case command::KnitSendTo:
            return DoSendMachineFilesToCustom(mainWindow, documentPath);
        case command::SavePat:
            return ExecuteSavePatFile();
        case command::LoadWorkParameter:
            return ExecuteLoadWorkParameter();
        case command::UserMicro:
            return ExecuteUserMicro(mainWindow);
        case command::UserMicroForeground:
            return ExecuteUserMicroColor(mainWindow, true);
        case command::UserMicroOutbound:
            return ExecuteUserMicroColor(mainWindow, false);
        case command::ChangeToCntFile:
            return ExecuteChangeToCNT(mainWindow);
        case command::KnitcadToHcd:
            return ExecuteForeignToHcd(ForeignFormat::Knitcad, mainWindow);
        case command::StollToHcd:
            return ExecuteForeignToHcd(ForeignFormat::Stoll, mainWindow);
        case command::YarnConfigure:
            return ExecuteYarnConfigure(mainWindow);
        case command::ColorScheme:
            return ExecuteColorScheme(mainWindow);
        case command::AutoCopyDensity:
            return ExecuteCopyDensity(host);
        case command::DisplayYarnStop:
            return ExecuteDisplayYarnStop(host);
        case command::YarnSplit:
            return SplitYarns(host);
        case command::YarnFillColors:
            return ExecuteYarnFill(host);
        case command::YarnToWeaveMode:
            return ExecuteYarn2WeaveMode(host);
        case command::YarnStartPosition:
            return ExecuteYarnPosition(host);
        case command::NarrowingSplit:
            return RunListCommand(
                host, [&](BitmapList& result) { return ExecuteNarrowingSplit(host, result); });
        case command::ShapeSetting:
            return ExecuteShapeSetting(host);
        case command::ChangeToBackground:
            return RunListCommand(
                host, [this](BitmapList& result) { return ExecuteToBackground(result); });
        case command::Conversion1x1:
            return RunListCommand(
                host, [this](BitmapList& result) { return Execute1x1Conversion(result); });
        case command::AutoCompressEmpty:
            return RunListCommand(host,
                                  [this](BitmapList& result) { return ExecuteAutoEmpty(result); });
        case command::SetSeparatelyTransition:
            return PasteSeparatelyTransition(host);
        case command::BackIntarsia:
            return ExecuteBackIntarsia(host, mainWindow);
        case command::BuoyancyLineYarn:
            return ExecuteBuoyancyLine(host, mainWindow);
        case command::CorrectJacquardView:
            return ExecuteCorrectJacquardView(host);
        case command::FillJacquardView:
            return ExecuteFillJacquardView(host);
        case command::PartialSeparation:
            return RunListCommand(
                host, [&](BitmapList& result) { return ExecutePartSplit(host, result); });
        case command::CompressSeparate:
            return ExecuteCompressSeparate(mainWindow);
        case command::SlideAndDraw:
            return ExecuteSlideDraw(mainWindow);
        default:
            break;
    }
    const auto copy = std::find_if(kViewCopies.begin(), kViewCopies.end(),
                                   [id](const ViewCopy& row) { return row.command == id; });
    if (copy != kViewCopies.end()) {
        return ExecuteViewCopy(mainWindow, QString::fromUtf16(copy->source),
                               QString::fromUtf16(copy->target));
    }
    return false;
}

bool CVelmarType::ExecAccelKey(std::uint32_t modifier, std::uint32_t key, QWidget* mainWindow,
                               const QString& documentPath, QToolBar& toolBar) {
    constexpr std::uint32_t kCtrl = 17;
    constexpr std::uint32_t kF1 = 112;
    constexpr std::uint32_t kF4 = 115;
    constexpr std::uint32_t kF12 = 123;
    // The language library's shortcut table: a key with Ctrl, of the
    // machine's set.
    constexpr long kCtrlKeyMask = 9;
    constexpr long kMachineKeys = 2;
    if (modifier == 0 && key == kF4) {
        return ExecMachineMenu(command::CraftBill, mainWindow, documentPath, toolBar);
    }
    if (modifier != kCtrl || key < kF1 || key > kF12) {
        return false;
    }
    const long bound =
        CLanguageHelper::GetAcceleratorCommand(static_cast<long>(key), kCtrlKeyMask, kMachineKeys);
    return bound > 0 &&
           ExecMachineMenu(static_cast<std::uint32_t>(bound), mainWindow, documentPath, toolBar);
}

bool CVelmarType::ExpandKnitIntoViews(QWidget* mainWindow, CommandHost& host) {
    BitmapList expanded;
    if (!ExecuteExpandKnit(mainWindow, expanded)) {
        return false;
    }
    host.ReplaceCanvases(expanded, true);
    return true;
}

bool CVelmarType::PasteYarnDirection(CommandHost& host, const QString& documentPath) {
    constexpr int kYarnDirectionIndicator = 14;
    return RunBitmapCommand(host, {.bitmap = ExecuteYarnDirection(documentPath),
                                   .where = {.typeId = funcline::kYarnDirection.typeId,
                                             .subIndex = funcline::kYarnDirection.subIndex,
                                             .row = 0},
                                   .indicator = kYarnDirectionIndicator});
}

bool CVelmarType::PasteSeparatelyTransition(CommandHost& host) {
    constexpr int kTransitionIndicator = 21;
    return RunBitmapCommand(host, {.bitmap = ExecuteSetTransition(),
                                   .where = {.typeId = kSeparatelyTransition.typeId,
                                             .subIndex = kSeparatelyTransition.subIndex,
                                             .row = 0},
                                   .indicator = kTransitionIndicator});
}

bool CVelmarType::SplitYarns(CommandHost& host) {
    constexpr funcline::ItemId kSplitCarrier{16, 1};
    constexpr int kCarrierIndicator = 15;
    platform::Rect range;
    std::unique_ptr<QImage> second = ExecuteYarnSplit(host, range);
    return RunBitmapCommand(host, {.bitmap = std::move(second),
                                   .where = {.typeId = kSplitCarrier.typeId,
                                             .subIndex = kSplitCarrier.subIndex,
                                             .row = range.top},
                                   .indicator = kCarrierIndicator});
}

bool CVelmarType::ExecuteChangeToHCD(const QString& documentPath) {
    // A pattern opened again packs the machine files an earlier session
    // compiled beside it.
    if (m_strCompileName.isEmpty() && IsPatternDocumentPath(documentPath)) {
        m_strCompileName = CompileFile(documentPath, u".BMP");
    }
    compile::tagMachineCompileParameter record;
    if (m_strCompileName.isEmpty() || !BuildCompileParameter(record)) {
        prefsmith::Message(u"The HCD file could not be made."_qs);
        return false;
    }
    const bool packed = ChangeToHCD(record);
    prefsmith::Message(packed ? u"Save Success!"_qs : u"The HCD file could not be made."_qs);
    return packed;
}

bool CVelmarType::ExecuteForeignToHcd(ForeignFormat format, QWidget* mainWindow) {
    if (!m_hcdConversions) {
        m_hcdConversions = std::make_unique<HcdConversionRunner>(mainWindow);
    }
    return !ConvertChosenForeignFiles(format, m_flatInfo[tagFlatMachineInfo::KnittingSystems],
                                      *m_hcdConversions)
                .isEmpty();
}

QString CVelmarType::CompiledDocumentPath() const {
    return CompileFile(m_strCompileName, u".VEK");
}

bool CVelmarType::ToggleVelmarKey(int key) {
    SetVelmarParameters(key, GetVelmarParameters(key) == 0 ? 1 : 0);
    return true;
}

bool CVelmarType::ExecuteViewCopy(QWidget* mainWindow, const QString& source,
                                  const QString& target) {
    const QImage* canvas = GetCanvasBitmap(source);
    stitchbed::SendPasteCanvas(mainWindow, canvas, target);
    return canvas != nullptr;
}

}  // namespace velmar
