#pragma once

#include "flatmachine/FlatMachineInfo.h"
#include "flatmachine/compile/CompileOptionKeys.h"
#include "platform/archive/ValuePairs.h"

#include <functional>

namespace platform {
class ArchiveWriter;
}

namespace velmar {

// What the flat machine keeps of its compile options beside the settings:
// the pairs a load applies, and the expand flag and needles that the Expand
// page edits. The option pages and the machine's compile share one object.
class CompileOptions {
public:
    // The pages show and check by the machine's description.
    explicit CompileOptions(const tagFlatMachineInfo& machine) : m_machine(machine) {}

    const tagFlatMachineInfo& Machine() const { return m_machine; }

    // The pairs of all five pages, in page order, with the stored values or
    // those `valueOf` gives, then the end pair: an Advance-page export.
    static void SaveCompileParameters(platform::ArchiveWriter& archive,
                                      const std::function<int(OptionKey)>& valueOf = ReadOption);
    // Writes the options of all five pages that `pairs` changes.
    static void LoadCompileParameters(const platform::ValuePairs& pairs);
    // The same with the machine's own pairs.
    void LoadCompileParameters() const { LoadCompileParameters(m_compileParams); }
    static void LoadDefaultCompileParameters();

    platform::ValuePairs& CompileParams() { return m_compileParams; }
    const platform::ValuePairs& CompileParams() const { return m_compileParams; }

    int ExpandFlag() const { return m_nExpandValue1; }
    int ExpandNeedles() const { return m_nExpandValue2; }
    void SetExpand(int flag, int needles) {
        m_nExpandValue1 = flag;
        m_nExpandValue2 = needles;
    }

private:
    const tagFlatMachineInfo& m_machine;
    platform::ValuePairs m_compileParams;
    int m_nExpandValue1 = 0;
    int m_nExpandValue2 = 0;
};

}  // namespace velmar
