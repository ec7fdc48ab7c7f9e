#pragma once

// Owns the package table of the compile and the phase its repeats tile from.
// Convert runs its passes; nobody else reads the packages.

#include "compiler/core/CoreState.h"
#include "compiler/core/FirstChecks.h"
#include "compiler/packages/PackageDefinition.h"
#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace compile {

class ExpandedCanvases;
class PackageRows;
struct MacroColours;
struct PackageRun;

class VEK_EXPORT ConvertingStage {
public:
    // `core` holds the bound records, the measures and the progress window.
    ConvertingStage(CoreState& state, FirstChecks& checks) : m_state(state), m_checks(checks) {}
    ConvertingStage(const ConvertingStage&) = delete;
    ConvertingStage& operator=(const ConvertingStage&) = delete;

    // One pass of the stage into `output`; false only by a compile exception.
    bool ConvertPass(tagHcdBufferInfo& output, bool firstPass);

    // The most package definitions a compile holds, the built-in one included.
    static constexpr std::size_t PackageTableSize = 64;
    // Reads every user package drawn above the end row: each run of rows
    // with function line 1 item 3 set is one. Throws the package errors.
    void ReadPackageDefinitions();
    // Reads the package drawn in canvas rows [first, end); a package whose
    // first row holds no user micro colour is passed over.
    void ReadPackageDefinition(std::uint32_t first, std::uint32_t end);
    // Adds the built-in package of the fixed package colours 191 to 198,
    // whose first row follows compile option 21.
    void DefineFixedPackage();
    // The first column that a row under the end row knits; the phase of
    // every repeat tiling. 0 without packages.
    std::uint32_t FindFirstUsedColumn() const;
    const std::vector<tagPackageDefinition>& Packages() const { return m_packages; }

    // The weave modes a function line 14 item 1 value may name.
    static bool IsWeaveModeValue(std::uint8_t value);
    // Every cell 0 or 255.
    static bool IsRowBlank(const tagDataBufferInfo& grid, std::uint32_t row);
    // Every cell one of the plain colours 0, 15, 17, 100, 110, 188 to 190,
    // 199 and 249 to 251.
    static bool IsRowPlain(const tagDataBufferInfo& grid, std::uint32_t row);

private:
    bool HasMacroColours() const;
    void ConvertRows(ExpandedCanvases& output, bool showProgress);
    void ConvertRow(std::uint32_t row, ExpandedCanvases& output);
    void ExpandUwdRow(std::uint32_t row, int uwdItem, ExpandedCanvases& output);
    int UwdRowHeight(std::span<const std::uint8_t> knit, int uwdItem) const;
    void ExpandPackageRow(std::uint32_t row, const MacroColours& macros, ExpandedCanvases& output);
    void CopyPackageRows(const PackageRows& rows, std::uint8_t insertedMark,
                         ExpandedCanvases& output) const;

    // Package expansion of the row being converted; the errors name it.
    int ConvertingUserRow() const;
    std::uint32_t PackageRowCap(std::span<const std::uint8_t> knit, bool userMicro,
                                std::uint32_t rowsWritten) const;
    tagPackageDefinition* FindMatchingPackage(std::span<const std::uint8_t> colours,
                                              std::uint8_t key);
    tagPackageDefinition& FindSingleColourPackage(std::uint8_t colour);
    void ExpandSingleColourPackages(std::uint8_t key, PackageRows& rows,
                                    std::span<const std::uint8_t> colours);
    void ExpandSidedRow(std::uint8_t side, std::span<const std::uint8_t> sidedColours,
                        const std::function<std::uint8_t(tagPackageDefinition&)>& keyFor,
                        PackageRows& rows);
    void ExpandPackage(tagPackageDefinition& definition, std::uint8_t key, PackageRows& rows);
    void ExpandPackageRun(const PackageRun& run, PackageRows& rows);
    void WritePackageFunctionLine(const tagPackageDefinition& definition,
                                  const tagPackageAction& action, std::uint32_t row,
                                  PackageRows& rows) const;

    CoreState& m_state;
    FirstChecks& m_checks;
    std::vector<tagPackageDefinition> m_packages;
    std::uint32_t m_nPhase = 0;
};

}  // namespace compile
