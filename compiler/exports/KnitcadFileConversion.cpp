/*
 * Turns a KnitCAD design file into an HCD file in the same folder. The converter fills CNT, PAT
 * and PRM bytes in memory, and only on success do they go to the writer, so a failed conversion
 * leaves an earlier HCD file untouched.
 */
#include "compiler/exports/KnitcadFileConversion.h"

#include "compiler/errors/CompileMessages.h"
#include "compiler/exports/ConvertedParts.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/convert/knitcad/KnitcadConverter.h"

#include <QFileInfo>

#include <cstdio>

namespace compile {

namespace {

// The reading's diagnostic lines go to standard output.
void printLine(const QString& line) {
    // fputs adds no line end, so one is appended to the locally encoded text.
    std::fputs(line.toLocal8Bit().append('\n').constData(), stdout);
}

}  // namespace

QString KnitcadHcdPathOf(const QString& path) {
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    // Only the last suffix changes and its dot is kept: "a.b.xyz" becomes "a.b.HCD", while
    // "design" becomes "design.HCD".
    return suffix.isEmpty() ? path + u".HCD"_qs : path.chopped(suffix.size()) + u"HCD"_qs;
}

bool ConvertKnitcadFile(const QString& path, tagMachineCompileInfo& info,
                        const tagBuildHcdInfo& build, int systems,
                        const ShimaControlParams& params) {
    // A folder of that name is turned away here too.
    if (!QFileInfo(path).isFile()) {
        ShowConverterMessage(CodeOf(KnitcadStatus::OpenFileError));
        return false;
    }
    KnitcadParts converted;
    const KnitcadStatus status =
        ConvertShimaKnitcadToCnt(path, systems, params, converted, printLine);
    if (status != KnitcadStatus::Converted) {
        ShowConverterMessage(CodeOf(status));
        return false;
    }
    return WriteConvertedHcd(KnitcadHcdPathOf(path),
                             {{.slot = CntSlot, .bytes = converted.cnt},
                              {.slot = PatSlot, .bytes = converted.pat},
                              {.slot = PrmSlot, .bytes = converted.prm}},
                             info, build, systems);
}

}  // namespace compile
