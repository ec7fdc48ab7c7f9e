/*
 * Converts KnitCAD and Stoll programs into HCD files beside them through the compiler library.
 * ConvertForeignToHcd supplies the number of systems and a runner kept in the context.
 * ConvertChosenForeignFiles then asks for the files, derives their targets and gets one consent
 * for all of them before it converts. A single file is converted directly, several go through the
 * runner, and the same lambda does the work and collects the written names in both cases. The two
 * formats share this path and differ in their texts, their options and the library call.
 */
#include "flatmachine/convert/ForeignHcdConversion.h"

#include "compiler/exports/CompileImpl.h"
#include "flatmachine/FlatRecords.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/controls/HcdConversionRunner.h"
#include "flatmachine/convert/ChangeToCnt.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/SimulationSettings.h"

#include <QFileInfo>

namespace velmar {
namespace {

struct FormatTexts {
    std::uint32_t command;
    const char16_t* filterName;
    const char16_t* extension;
    // The converter's number for CCompileImpl::CF_B.
    std::uint32_t converter;
};

constexpr FormatTexts kKnitcad{.command = command::KnitcadToHcd,
                               .filterName = u"KnitCAD Files",
                               .extension = u"000",
                               .converter = 1};
constexpr FormatTexts kStoll{.command = command::StollToHcd,
                             .filterName = u"Stoll Jacquard Files",
                             .extension = u"JAC",
                             .converter = 2};

// Whatever is not Knitcad counts as Stoll, here and in ConvertForeignFile, so a new format needs
// its own branch in both.
const FormatTexts& TextsOf(ForeignFormat format) {
    return format == ForeignFormat::Knitcad ? kKnitcad : kStoll;
}

// The path without its extension.
QString WithoutExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // The 1 is for the dot: "a.b.JAC" loses "JAC" and the dot before it and becomes "a.b".
    return suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
}

compile::ShimaControlParams KnitcadOptions(ProgressCallback progress) {
    // Options not set below keep the values ConstructedShimaControlParams gives. The settings are
    // read anew for each file converted.
    compile::ShimaControlParams params = ConstructedShimaControlParams();
    params.ProgressCallback = progress;
    params.EnableYarn18 = GetShimaConvertParameters(ShimaConvertEnableYarn18);
    params.ReplacYarn18 = GetShimaConvertParameters(ShimaConvertReplacYarn18);
    params.FilterEmptyRow = GetShimaConvertParameters(ShimaConvertFilterEmptyRow);
    params.CheckYarnPosition = GetShimaConvertParameters(ShimaConvertCheckYarnPosition);
    params.BoardType = GetShimaConvertParameters(ShimaConvertBoardType);
    params.PrintYarnInfo = GetShimaConvertParameters(ShimaConvertPrintYarnInfo);
    return params;
}

compile::StollControlParmTag StollOptions(ProgressCallback progress) {
    compile::StollControlParmTag params;
    params.ProgressCallback = progress;
    params.YarnMask = static_cast<std::uint32_t>(GetStollConvertParameters(StollConvertYarnMask));
    params.AutoYarn = GetStollConvertParameters(StollConvertAutoYarn);
    params.YarnPos = GetStollConvertParameters(StollConvertYarnPos);
    return params;
}

QStringList ChooseForeignFiles(const FormatTexts& texts) {
    const QString extension = QString::fromUtf16(texts.extension);
    platform::FileRequest request{
        .kind = platform::FileDialogKind::OpenMany,
        .filter = CLanguageHelper::GetLangString(QString::fromUtf16(texts.filterName)) +
                  u" (*."_qs + extension + u')',
        .defaultSuffix = extension,
        .caption = CLanguageHelper::GetLangString(command::CommandCaption(texts.command)) +
                   u" - "_qs +
                   CLanguageHelper::GetLangString(u"Converter Version %1"_qs)
                       .arg(compile::CCompileImpl::CF_B(texts.converter))};
    // This setting is shared with the file choice of CChangeToCntDlg, so the folder last used in
    // either is passed to the other.
    GetMainStringParameters(MainChangePath, request.folder);
    const QStringList chosen = platform::presentFilesDialog(request);
    if (!chosen.isEmpty()) {
        SetMainStringParameters(MainChangePath, QFileInfo(chosen.back()).absolutePath() + u'/');
    }
    return chosen;
}

// The HCD file beside `source`, named as it with ".HCD" for its extension.
QString ForeignHcdPath(const QString& source) {
    return WithoutExtension(source) + u".HCD"_qs;
}

// A file that does not convert is told with the converter's message.
bool ConvertForeignFile(ForeignFormat format, const QString& source, int systems,
                        ProgressCallback progress) {
    // At its reset values: the conversion adds the systems and the values of
    // the parts' headers.
    compile::tagMachineCompileInfo info;
    const compile::tagBuildHcdInfo build{};
    if (format == ForeignFormat::Knitcad) {
        // CF_2 takes the source path with its extension, CF_0 below the path without it; from
        // both, anything but 0 counts as converted.
        return compile::CCompileImpl::CF_2(source, info, build, systems,
                                           KnitcadOptions(progress)) != 0;
    }
    return compile::CCompileImpl::CF_0(WithoutExtension(source), info, build, systems,
                                       StollOptions(progress)) != 0;
}

}  // namespace

QStringList ConvertChosenForeignFiles(ForeignFormat format, int systems,
                                      HcdConversionRunner& runner) {
    const QStringList sources = ChooseForeignFiles(TextsOf(format));
    QStringList targets;
    for (const QString& source : sources) {
        targets.append(ForeignHcdPath(source));
    }
    ReplaceConsent consent;
    // The empty test comes first: it skips the question when no file was chosen and makes front()
    // below valid. All targets are checked before the first conversion, so a refusal leaves no
    // part of the batch done.
    if (sources.isEmpty() || !consent.MayReplace(targets)) {
        return {};
    }
    QStringList written;
    // Holds references to locals, and `written` is returned below, so the runner has to be done
    // with it when Run returns.
    const auto convert = [&](const QString& source, ProgressCallback progress) {
        const bool converted = ConvertForeignFile(format, source, systems, progress);
        if (converted) {
            written.append(ForeignHcdPath(source));
        }
        return converted;
    };
    if (sources.size() > 1) {
        runner.Run(sources, convert);
    } else if (convert(sources.front(), nullptr)) {
        TellConversionResults(written, {});
    }
    return written;
}

bool ConvertForeignToHcd(VelmarContext& context, ForeignFormat format, QWidget* mainWindow) {
    // The runner stays in the context, so a later call with another `mainWindow` still uses the
    // one made over the first.
    if (!context.hcdConversions) {
        context.hcdConversions = std::make_unique<HcdConversionRunner>(mainWindow);
    }
    // Read on each call, so a changed number of systems takes effect at the next conversion.
    const int systems = context.machine.FlatInfo()[tagFlatMachineInfo::KnittingSystems];
    return !ConvertChosenForeignFiles(format, systems, *context.hcdConversions).isEmpty();
}

}  // namespace velmar
