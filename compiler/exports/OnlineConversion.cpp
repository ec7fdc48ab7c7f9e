/*
 * Handles the file side of converting a machine file through the transfer service. Preparing a
 * request writes the machine file's own PRM and PAT beside it and builds the request from its CNT.
 * Applying the reply then overwrites those files with converted parts or with adjusted copies of
 * the machine file's own parts. A guard object held over the conversion removes the outputs unless
 * it is told to keep them.
 */
#include "compiler/exports/OnlineConversion.h"

#include "compiler/errors/CompileException.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/transfer/TransferCorrections.h"
#include "compiler/transfer/TransferPayload.h"
#include "language/LanguageHelper.h"
#include "platform/codepage/CodePage.h"
#include "settings/boxes/Message.h"
#include "utility/files/FileWrite.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorVersion = 83;

// A converted part unpacked into its file; a reply without the part
// leaves the file as it is.
bool WriteReplyPart(std::span<const std::uint8_t> compressed, std::uint32_t size,
                    const QString& path) {
    if (compressed.empty()) {
        return true;
    }
    // A part that does not inflate with the size from the reply header fails the reply.
    const std::optional<tagDataBufferInfo> part = InflateTransferPart(compressed, size);
    return part && WriteWholeFile(path, part->bytes());
}

// Works on the PAT of the machine file, not on one the reply brought. It is called after the
// reply's PAT is written, so with a count above zero this result is what stays on disk.
bool DropRowsOfOwnPat(const tagHcdBufferInfo& parts, std::uint32_t rows, const QString& path) {
    if (rows == 0) {
        return true;
    }
    const std::optional<std::vector<std::uint8_t>> pat =
        DropPatRows(parts.parts[PatSlot].bytes(), rows);
    return pat && WriteWholeFile(path, *pat);
}

// The shift is made in a copy, as the parts are read-only here. A machine file without a PRM part
// counts as success.
bool ShiftRowsOfOwnPrm(const tagHcdBufferInfo& parts, std::uint32_t shift, const QString& path) {
    const std::span<const std::uint8_t> own = parts.parts[PrmSlot].bytes();
    if (shift == 0 || own.empty()) {
        return true;
    }
    std::vector<std::uint8_t> prm(own.begin(), own.end());
    ShiftPrmRows(prm, shift);
    return WriteWholeFile(path, prm);
}

}  // namespace

OnlineConversionFiles::OnlineConversionFiles(const QString& basePath)
    : hcd(basePath + u".HCD"_qs),
      cnt(basePath + u".CNT"_qs),
      pat(basePath + u".PAT"_qs),
      prm(basePath + u".PRM"_qs),
      ytx(basePath + u".YTX"_qs) {}

// The files are held by reference, so they must outlive this object. The HCD file is not in the
// list, as it is the source of the conversion. The removal also runs when an exception unwinds the
// scope.
OutputsRemovedOnFailure::~OutputsRemovedOnFailure() {
    if (m_kept) {
        return;
    }
    for (const QString* output : {&m_files.cnt, &m_files.pat, &m_files.prm, &m_files.ytx}) {
        handykit::RemoveFile(*output);
    }
}

bool TransferPasswordFitsCodePage(const QString& password) {
    if (platform::encodeAnsi(password)) {
        return true;
    }
    prefsmith::Message(
        u"The transfer password has a character that the system code page cannot hold, so "
        u"it cannot be sent. Nothing was converted."_qs);
    return false;
}

std::optional<std::vector<std::uint8_t>> PrepareTransferRequest(const tagHcdBufferInfo& parts,
                                                                const OnlineConversionFiles& files,
                                                                std::uint32_t kind) {
    const tagDataBufferInfo& cnt = parts.parts[CntSlot];
    const tagDataBufferInfo& pat = parts.parts[PatSlot];
    const tagDataBufferInfo& prm = parts.parts[PrmSlot];
    if (pat.IsEmpty()) {
        return std::nullopt;
    }
    if (cnt.IsEmpty()) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"The machine file %1 has no CNT part to convert."_qs)
                .arg(files.hcd));
        return std::nullopt;
    }
    // PRM goes first, so a failing PAT write can leave a new PRM file behind; it is among the
    // outputs the guard removes.
    if ((!prm.IsEmpty() && !WriteWholeFile(files.prm, prm.bytes())) ||
        !WriteWholeFile(files.pat, pat.bytes())) {
        return std::nullopt;
    }
    return BuildTransferRequest(cnt.bytes(), kind);
}

bool ApplyTransferReply(std::span<const std::uint8_t> payload, const tagHcdBufferInfo& parts,
                        const OnlineConversionFiles& files) {
    // The reply is unmasked in a copy, since the payload itself is read-only.
    std::vector<std::uint8_t> unmasked(payload.begin(), payload.end());
    const std::optional<TransferReply> reply = ReadTransferReply(unmasked);
    if (!reply) {
        return false;
    }
    const tagTransferHeader& header = reply->header;
    // Tested before the first write, so the throw leaves the side files as they were.
    if (header.version == 0) {
        throw CCompileException(kErrorVersion);
    }
    // The chain stops at the first failure, and files written before it stay changed.
    return WriteReplyPart(reply->cnt, header.cntSize, files.cnt) &&
           WriteReplyPart(reply->pat, header.patSize, files.pat) &&
           DropRowsOfOwnPat(parts, header.patRowsToDrop, files.pat) &&
           ShiftRowsOfOwnPrm(parts, header.prmRowShift, files.prm);
}

}  // namespace compile
