/*
 * Routes each option to the settings group it belongs to, so that callers can handle a mixed list
 * without knowing the groups. Reading, writing, naming and resetting each choose by group; storing
 * and loading are built on those and match options by name.
 */
#include "flatmachine/compile/CompileOptionKeys.h"

namespace velmar {
namespace {

bool IsVelmar(OptionKey option) {
    return option.group == OptionKey::Group::Velmar;
}

}  // namespace

int ReadOption(OptionKey option) {
    return IsVelmar(option) ? GetVelmarParameters(option.key)
                            : GetSimulateKnitParameters(option.key);
}

void WriteOption(OptionKey option, int value) {
    if (IsVelmar(option)) {
        SetVelmarParameters(option.key, value);
    } else {
        SetSimulateKnitParameters(option.key, value);
    }
}

QString OptionName(OptionKey option) {
    QString name;
    int value = 0;
    const bool named = IsVelmar(option) ? GetVelmarParametersPair(option.key, name, value)
                                        : GetSimulateKnitParametersPair(option.key, name, value);
    return named ? name : QString();
}

void SerializeStore(platform::ArchiveWriter& archive, std::span<const OptionKey> options) {
    // The third argument selects the template in the header; without it this function would call
    // itself.
    SerializeStore(archive, options, ReadOption);
}

void SerializeLoad(const platform::ValuePairs& pairs, std::span<const OptionKey> options) {
    for (const OptionKey option : options) {
        const QString name = OptionName(option);
        const auto found = name.isEmpty() ? pairs.end() : pairs.find(name);
        // An option without a name or not among the pairs keeps its stored value, and an equal
        // value is not written again.
        if (found != pairs.end() && found->second != ReadOption(option)) {
            WriteOption(option, found->second);
        }
    }
}

void LoadDefaultOptions(std::span<const OptionKey> options) {
    for (const OptionKey option : options) {
        if (IsVelmar(option)) {
            SetDefaultVelmarParameters(option.key);
        } else {
            SetDefaultSimulateKnitParameters(option.key);
        }
    }
}

}  // namespace velmar
