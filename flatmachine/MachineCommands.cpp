// The flat machine's command dispatch: what each command of its menu, tool
// bars and shortcut keys runs.

#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/DocumentPath.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCommands.h"
#include "flatmachine/compile/CompileCommand.h"
#include "flatmachine/convert/ChangeToCnt.h"
#include "flatmachine/convert/ForeignHcdConversion.h"
#include "flatmachine/expand/ExpandKnit.h"
#include "flatmachine/import/CntImportCommand.h"
#include "flatmachine/import/UserMicroImportCommand.h"
#include "flatmachine/yarn/YarnCommands.h"
#include "flatmachine/yarn/YarnDirection.h"

#include "language/LanguageHelper.h"
#include "machinebase/MainWindowSends.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace velmar {
namespace {

// One row of the view copy table: the command id that triggers the copy and the names of the views
// it reads from and pastes into. The names stay literals so the table can be constexpr; CopyView
// converts them to QString when a copy runs.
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

// Flips a stored setting between 0 and 1. Any nonzero value counts as on, so a stored 5 becomes 0
// and the next call makes it 1. The result is always true, which reports the menu command as done.
bool ToggleVelmarKey(int key) {
    SetVelmarParameters(key, GetVelmarParameters(key) == 0 ? 1 : 0);
    return true;
}

// Pastes the canvas of the copy's source whole into the view of its target;
// false when the machine has no such canvas.
bool CopyView(VelmarContext& context, QWidget* mainWindow, const ViewCopy& copy) {
    // Passed by reference for the machine to fill; starting from null means that a lookup which
    // sets nothing can be told apart below.
    stitchbed::CanvasInfoTag* canvas = nullptr;
    context.machine.GetCanvasInfo(canvas, QString::fromUtf16(copy.source));
    // Covers both ways of having no picture: no canvas at all, or a canvas without a bitmap. The
    // pointer is borrowed, and the canvas keeps ownership.
    const QImage* bitmap = canvas != nullptr ? canvas->pBitmap.get() : nullptr;
    // Sent even when the bitmap is null; only the return value tells the caller that there was
    // nothing to copy.
    stitchbed::SendPasteCanvas(mainWindow, bitmap, QString::fromUtf16(copy.target));
    return bitmap != nullptr;
}

using Call = const MachineCommandCall&;

// One row of the dispatch table. `run` is a plain function pointer, so the lambdas in the table
// must not capture anything: all they work with arrives through the context and the call. That
// also lets the table be constexpr.
struct MachineCommand {
    std::uint32_t command;
    bool (*run)(VelmarContext& context, Call call);
};
// Every command of the machine but the view copies, with what it runs.
constexpr std::array<MachineCommand, 40> kMachineCommands{{
    {command::CompileAction,
     [](VelmarContext& c, Call call) { return RunCompileAction(c, call.mainWindow, call.host); }},
    {command::DisplayYarnDirection,
     [](VelmarContext& c, Call call) {
         return PasteYarnDirection(c, call.host, call.documentPath);
     }},
    {command::ChangeToHcd,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteChangeToHCD(call.documentPath); }},
    {command::MachineType,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteMachineType(call.mainWindow); }},
    {command::CraftBill,
     [](VelmarContext&, Call call) {
         // The pattern view runs the craft bill as its standard template.
         stitchbed::SendTemplateStandard(call.mainWindow);
         // Nothing comes back from the request that is looked at here, so the command counts as
         // done once it is sent.
         return true;
     }},
    {command::SaveExpandFile,
     [](VelmarContext&, Call) { return ToggleVelmarKey(VelmarSaveExpand); }},
    {command::ExpandKnit,
     [](VelmarContext& c, Call call) {
         return ExpandKnitIntoViews(c, call.mainWindow, call.host);
     }},
    {command::ImportCntFile,
     [](VelmarContext& c, Call call) { return ImportCntIntoViews(c, call.mainWindow, call.host); }},
    {command::ImportUserMicro,
     [](VelmarContext& c, Call call) { return ImportUwdIntoViews(c, call.host); }},
    {command::DeleteExpandEmptyLine,
     [](VelmarContext&, Call) { return ToggleVelmarKey(VelmarDeleteExpandEmpty); }},
    {command::KnitSendTo,
     [](VelmarContext& c, Call call) {
         return c.machine.DoSendMachineFilesToCustom(call.mainWindow, call.documentPath);
     }},
    {command::SavePat, [](VelmarContext& c, Call) { return c.machine.ExecuteSavePatFile(); }},
    {command::LoadWorkParameter,
     [](VelmarContext& c, Call) { return c.machine.ExecuteLoadWorkParameter(); }},
    {command::UserMicro,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteUserMicro(call.mainWindow); }},
    {command::UserMicroForeground,
     [](VelmarContext& c, Call call) {
         // The flag alone sets this command apart from UserMicroOutbound, which calls the same
         // method with false.
         return c.machine.ExecuteUserMicroColor(call.mainWindow, true);
     }},
    {command::UserMicroOutbound,
     [](VelmarContext& c, Call call) {
         return c.machine.ExecuteUserMicroColor(call.mainWindow, false);
     }},
    {command::ChangeToCntFile,
     [](VelmarContext&, Call call) { return ExecuteChangeToCNT(call.mainWindow); }},
    {command::KnitcadToHcd,
     [](VelmarContext& c, Call call) {
         return ConvertForeignToHcd(c, ForeignFormat::Knitcad, call.mainWindow);
     }},
    {command::StollToHcd,
     [](VelmarContext& c, Call call) {
         return ConvertForeignToHcd(c, ForeignFormat::Stoll, call.mainWindow);
     }},
    {command::YarnConfigure,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteYarnConfigure(call.mainWindow); }},
    {command::ColorScheme,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteColorScheme(call.mainWindow); }},
    {command::AutoCopyDensity,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteCopyDensity(call.host); }},
    {command::DisplayYarnStop,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteDisplayYarnStop(call.host); }},
    {command::YarnSplit, [](VelmarContext& c, Call call) { return SplitYarns(c, call.host); }},
    {command::YarnFillColors,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteYarnFill(call.host); }},
    {command::YarnToWeaveMode,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteYarn2WeaveMode(call.host); }},
    {command::YarnStartPosition,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteYarnPosition(call.host); }},
    {command::NarrowingSplit,
     [](VelmarContext& c, Call call) {
         // RunListCommand supplies the list and the machine's method fills it, its bool telling
         // whether that worked. The inner lambda captures by reference, and the call it refers to
         // lives only as long as ExecMachineMenu runs, so it must not be stored for later.
         return RunListCommand(call.host, [&](BitmapList& result) {
             return c.machine.ExecuteNarrowingSplit(call.host, result);
         });
     }},
    {command::ShapeSetting,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteShapeSetting(call.host); }},
    {command::ChangeToBackground,
     [](VelmarContext& c, Call call) {
         // The same pattern as the narrowing split, but the machine's method is given only the
         // result list; the host serves RunListCommand alone.
         return RunListCommand(
             call.host, [&](BitmapList& result) { return c.machine.ExecuteToBackground(result); });
     }},
    {command::Conversion1x1,
     [](VelmarContext& c, Call call) {
         return RunListCommand(
             call.host, [&](BitmapList& result) { return c.machine.Execute1x1Conversion(result); });
     }},
    {command::AutoCompressEmpty,
     [](VelmarContext& c, Call call) {
         return RunListCommand(
             call.host, [&](BitmapList& result) { return c.machine.ExecuteAutoEmpty(result); });
     }},
    {command::SetSeparatelyTransition,
     [](VelmarContext& c, Call call) { return PasteSeparatelyTransition(c, call.host); }},
    {command::BackIntarsia,
     [](VelmarContext& c, Call call) {
         return c.machine.ExecuteBackIntarsia(call.host, call.mainWindow);
     }},
    {command::BuoyancyLineYarn,
     [](VelmarContext& c, Call call) {
         return c.machine.ExecuteBuoyancyLine(call.host, call.mainWindow);
     }},
    {command::CorrectJacquardView,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteCorrectJacquardView(call.host); }},
    {command::FillJacquardView,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteFillJacquardView(call.host); }},
    {command::PartialSeparation,
     [](VelmarContext& c, Call call) {
         return RunListCommand(call.host, [&](BitmapList& result) {
             return c.machine.ExecutePartSplit(call.host, result);
         });
     }},
    {command::CompressSeparate,
     [](VelmarContext& c, Call call) {
         return c.machine.ExecuteCompressSeparate(call.mainWindow);
     }},
    {command::SlideAndDraw,
     [](VelmarContext& c, Call call) { return c.machine.ExecuteSlideDraw(call.mainWindow); }},
}};

}  // namespace

// Runs the command behind an id by searching the command table first and the view copies second.
// It returns false for an id found in neither, but also when the command itself returns false, so
// a caller cannot tell an unknown id from a command that did not go through. The tool bar argument
// is not used.
bool CVelmarType::ExecMachineMenu(std::uint32_t id, QWidget* mainWindow,
                                  const QString& documentPath, QToolBar&) {
    // Made anew for each command and destroyed on return, so a command must not hold on to it
    // afterwards.
    MainWindowHost host(mainWindow);
    // Comes before the lookup, so the blinking stops for an id that matches no row as well.
    host.StopViewBlink();
    const MachineCommandCall call{
        .mainWindow = mainWindow, .documentPath = documentPath, .host = host};
    const auto found = std::find_if(kMachineCommands.begin(), kMachineCommands.end(),
                                    [id](const MachineCommand& row) { return row.command == id; });
    // A matching row settles the result: when its command returns false, the view copies are not
    // tried.
    if (found != kMachineCommands.end()) {
        return found->run(m_context, call);
    }
    const auto copy = std::find_if(kViewCopies.begin(), kViewCopies.end(),
                                   [id](const ViewCopy& row) { return row.command == id; });
    // The end test has to come first, as it guards the dereference of `copy`. Id 42847, for
    // example, has no command row, matches here and pastes the intarsia canvas into the jacquard
    // view.
    return copy != kViewCopies.end() && CopyView(m_context, mainWindow, *copy);
}

// Translates a key press into a command id and hands it to ExecMachineMenu, so a shortcut runs
// exactly what the menu entry runs. The result is false when the key is not bound and when the
// command it started returns false.
bool CVelmarType::ExecAccelKey(std::uint32_t modifier, std::uint32_t key, QWidget* mainWindow,
                               const QString& documentPath, QToolBar& toolBar) {
    // These are Windows virtual-key codes. The modifier is compared as a whole key code, not
    // tested as a bit mask, so it has to be exactly 17 for Ctrl or 0 for none.
    constexpr std::uint32_t kCtrl = 17;
    constexpr std::uint32_t kF1 = 112;
    constexpr std::uint32_t kF4 = 115;
    constexpr std::uint32_t kF12 = 123;
    // The language library's shortcut table: a key with Ctrl, of the
    // machine's set.
    constexpr long kCtrlKeyMask = 9;
    constexpr long kMachineKeys = 2;
    // F4 alone is bound here, without asking the shortcut table. It must be handled before the
    // next test, which turns away every key pressed without Ctrl.
    if (modifier == 0 && key == kF4) {
        return ExecMachineMenu(command::CraftBill, mainWindow, documentPath, toolBar);
    }
    // Lets through Ctrl with F1 to F12 only: Ctrl+F5, key 116, goes on to the table, while F5
    // alone returns false here.
    if (modifier != kCtrl || key < kF1 || key > kF12) {
        return false;
    }
    const long bound =
        CLanguageHelper::GetAcceleratorCommand(static_cast<long>(key), kCtrlKeyMask, kMachineKeys);
    // Zero and negative results count as no binding. The test precedes the cast because a negative
    // number would turn into a huge id, -1 into 4294967295.
    return bound > 0 &&
           ExecMachineMenu(static_cast<std::uint32_t>(bound), mainWindow, documentPath, toolBar);
}

// Packs the compiled machine files into an HCD file and tells the user how it went. A compile name
// already held by the machine takes precedence, and documentPath is consulted only when there is
// none. Every way out shows exactly one message, and the result agrees with it.
bool CVelmarType::ExecuteChangeToHCD(const QString& documentPath) {
    // A pattern opened again packs the machine files an earlier session
    // compiled beside it.
    if (m_strCompileName.isEmpty() && IsPatternDocumentPath(documentPath)) {
        // Kept in the member rather than a local, so CompiledDocumentPath and later calls build on
        // this name too, even if packing fails below.
        m_strCompileName = CompileFile(documentPath, u".BMP");
    }
    compile::tagMachineCompileParameter record;
    // The order matters: the record is built only once there is a compile name. An empty name, for
    // instance from a path that is no pattern document, ends here with the failure message.
    if (m_strCompileName.isEmpty() || !BuildCompileParameter(record)) {
        prefsmith::Message(u"The HCD file could not be made."_qs);
        return false;
    }
    const bool packed = ChangeToHCD(record);
    prefsmith::Message(packed ? u"Save Success!"_qs : u"The HCD file could not be made."_qs);
    return packed;
}

// Derived from the compile name at each call, so it follows the latest compile or the name taken
// over in ExecuteChangeToHCD. The name is not tested for being empty here.
QString CVelmarType::CompiledDocumentPath() const {
    return CompileFile(m_strCompileName, u".VEK");
}

}  // namespace velmar
