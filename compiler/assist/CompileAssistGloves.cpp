/*
 * Maps glove yarns to places and colours, and reads the steps of a gloves configuration file. A
 * step is read by finding its section, then handing each action value it holds to the action
 * parser, which splits it at the bars and stores the fields through a table of targets. The file's
 * version is read once per step and passed along, as the parser decides whether it understands it.
 */
#include "compiler/assist/CompileAssist.h"

#include "platform/folders/FolderRules.h"
#include "platform/ini/IniFile.h"
#include "platform/support/DecimalText.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace compile {
namespace {

// Serves twice: as the version the parser accepts and as the one assumed for a file without a
// Version key.
constexpr std::uint32_t kUnderstoodVersion = 256;
constexpr int kActionFields = 11;

// The part fields in their order in an action value.
enum class Field { Code, FlagA, Expression1, Expression2, FlagB };
struct FieldTarget {
    int part;
    Field field;
};
// A field's position in the text is its index here, so reordering entries changes how existing
// files are read. FlagB of the first two parts comes last, after the whole third part.
constexpr std::array<FieldTarget, kActionFields> kFieldTargets{{
    {0, Field::Code},
    {0, Field::FlagA},
    {0, Field::Expression1},
    {1, Field::Code},
    {1, Field::FlagA},
    {1, Field::Expression1},
    {2, Field::Code},
    {2, Field::Expression1},
    {2, Field::Expression2},
    {0, Field::FlagB},
    {1, Field::FlagB},
}};

void Apply(tagGlovesConfigurationChainPart& part, Field field, const QString& text) {
    switch (field) {
        case Field::Code:
            // The cast keeps the low 8 bits, so a code of 300 would be stored as 44.
            part.bytes[0] = static_cast<std::uint8_t>(platform::readLeadingDecimal(text));
            break;
        case Field::FlagA:
            // Any number but 0 sets the flag. FlagA is flag 0 of the part and FlagB is flag 1.
            part.SetFlag(0, platform::readLeadingDecimal(text) != 0);
            break;
        case Field::FlagB:
            part.SetFlag(1, platform::readLeadingDecimal(text) != 0);
            break;
        case Field::Expression1:
            part.SetExpression1(text);
            break;
        case Field::Expression2:
            part.SetExpression2(text);
            break;
    }
}

}  // namespace

std::uint8_t CCompileAssist::GetGlovesYarnPlace(std::uint8_t yarn) {
    if (yarn >= 1 && yarn <= 6) {
        // The remainder restarts at yarn 4: yarns 1, 2, 3 give 3, 2, 1 and yarns 4, 5, 6 do the
        // same.
        return static_cast<std::uint8_t>(3 - (yarn - 1) % 3);
    }
    return 0;
}

std::uint8_t CCompileAssist::GetGlovesYarnColor(std::uint8_t yarn) {
    switch (yarn) {
        case 1:
        case 2:
        case 3:
        case 7:
            return 8;
        case 4:
        case 5:
        case 6:
        case 8:
            return 9;
        default:
            return 0;
    }
}

QString CCompileAssist::GetDefaultGlovesConfigurationFile() {
    return platform::userDataFolder() + u"CfgFiles/KG.CFG"_qs;
}

bool CCompileAssist::GetGlovesConfigurationChainStep(const QString& path, std::uint8_t step,
                                                     tagGlovesConfigurationChainStep& out) {
    // A folder of that name is refused as well as a missing path.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const std::optional<platform::IniFile> file = platform::IniFile::read(path);
    if (!file || !file->hasSection(u"Header")) {
        return false;
    }
    const std::optional<QString> version = file->value(u"Header", u"Version");
    const auto versionNumber =
        version ? static_cast<std::uint32_t>(platform::readLeadingDecimal(*version))
                : kUnderstoodVersion;
    const QString section = QString::asprintf("%s_%d", "Step", step);
    if (!file->hasSection(section)) {
        return false;
    }
    // An action without a key keeps what the caller put there. The parser's result is ignored, so
    // a file of another version still yields true with no action filled.
    for (std::size_t index = 0; index < out.actions.size(); ++index) {
        const QString key = QString::asprintf("%s_%d", "Action", static_cast<int>(index));
        if (const std::optional<QString> value = file->value(section, key)) {
            GetGlovesConfigurationChainAction(versionNumber, *value, out.actions[index]);
        }
    }
    return true;
}

bool CCompileAssist::GetGlovesConfigurationChainAction(std::uint32_t version, const QString& value,
                                                       tagGlovesConfigurationChainAction& out) {
    if (version != kUnderstoodVersion) {
        return false;
    }
    // The added bar yields one more empty field at the end, which the loop skips.
    const QStringList fields = (value + u'|').split(u'|');
    // A short value ends the loop early, and fields past the eleventh are ignored.
    for (int index = 0; index < kActionFields && index < fields.size(); ++index) {
        const QString& text = fields[index];
        // Empty differs from "0": in "5||x" flag A keeps its value, while "5|0|x" clears it.
        if (text.isEmpty()) {
            continue;
        }
        const FieldTarget& target = kFieldTargets[static_cast<std::size_t>(index)];
        Apply(out.parts[static_cast<std::size_t>(target.part)], target.field, text);
    }
    return true;
}

}  // namespace compile
