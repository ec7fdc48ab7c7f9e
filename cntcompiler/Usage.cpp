/*
 * Recognises a call for help by an exact, case-sensitive word anywhere on the command line, and
 * answers with one line whose %s takes the keys from OptionKeys(), joined by spaces.
 */
#include "cntcompiler/Usage.h"

#include "cntcompiler/CompileSettings.h"

namespace pellok {
namespace {

constexpr MessagePair UsageLine{
    "用法: pellok3 FILE=pattern.BMP KEY=value ... (KEY: %s), 机器文件写在花样文件旁边",
    "usage: pellok3 FILE=pattern.BMP KEY=value ... (KEY: %s), the machine files are written "
    "beside the pattern"};

}  // namespace

bool AsksForUsage(const QStringList& words) {
    return words.contains(u"--help"_qs) || words.contains(u"-h"_qs);
}

void ShowUsage(const ProgramMessages& messages) {
    messages.Show(UsageLine, {OptionKeys().join(u' ')});
}

}  // namespace pellok
