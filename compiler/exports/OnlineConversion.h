#pragma once

#include "compiler/records/PartBuffers.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The steps of converting a machine file through the transfer service that
// touch files: the side files sent along, the reply written out, and the
// outputs removed again when the conversion fails.
namespace compile {

// The machine file base + ".HCD" and the four files its conversion writes.
struct OnlineConversionFiles {
    explicit OnlineConversionFiles(const QString& basePath);

    QString hcd;
    QString cnt;
    QString pat;
    QString prm;
    QString ytx;
};

// Removes the four output files when it goes, unless the conversion was
// kept: a failed conversion leaves no stale output behind.
class OutputsRemovedOnFailure {
public:
    explicit OutputsRemovedOnFailure(const OnlineConversionFiles& files) : m_files(files) {}
    ~OutputsRemovedOnFailure();
    OutputsRemovedOnFailure(const OutputsRemovedOnFailure&) = delete;
    OutputsRemovedOnFailure& operator=(const OutputsRemovedOnFailure&) = delete;

    void Keep() { m_kept = true; }

private:
    const OnlineConversionFiles& m_files;
    bool m_kept = false;
};

// Whether the transfer password can be sent: the request carries it in the
// system code page. False, told to the user without the password, when a
// character of it has no form there.
bool TransferPasswordFitsCodePage(const QString& password);

// The masked request for the CNT part of the machine file read into
// `parts`, once its PRM part (when there is one) and its PAT part are
// written to their files. Nothing without a PAT part, or when a file cannot
// be written; nothing, told to the user, without a CNT part.
std::optional<std::vector<std::uint8_t>> PrepareTransferRequest(const tagHcdBufferInfo& parts,
                                                                const OnlineConversionFiles& files,
                                                                std::uint32_t kind);

// Unmasks the service's reply payload and writes what it says: the
// converted CNT and PAT parts, the machine file's own PAT with the rows the
// reply drops, and its PRM with the rows shifted. False for a reply whose
// sizes do not hold or a file that cannot be written. Throws
// CCompileException 83 for a reply of version 0.
bool ApplyTransferReply(std::span<const std::uint8_t> payload, const tagHcdBufferInfo& parts,
                        const OnlineConversionFiles& files);

}  // namespace compile
