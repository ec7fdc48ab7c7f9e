// The transfer service's replies over any bytes. A first byte of 0 makes the
// rest a reply document (UTF-8), read and judged as the client does; any
// other first byte makes the rest a reply payload, read, its parts unpacked
// and its rows dropped from a small PAT.

#include "compiler/transfer/TransferCorrections.h"
#include "compiler/transfer/TransferError.h"
#include "compiler/transfer/TransferPayload.h"
#include "compiler/transfer/TransferXml.h"
#include "fuzz/FuzzTarget.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

namespace {

using vekfuzz::require;

void JudgeDocument(std::span<const std::uint8_t> text) {
    compile::CTransferXml xml;
    if (!xml.LoadXml(QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                                       static_cast<qsizetype>(text.size())))) {
        return;
    }
    try {
        require(xml.ParseReply() != xml.GetReplyData().empty());
    } catch (const compile::CTransferError&) {
        require(xml.GetReplyData().empty());
    }
}

void ReadPayload(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    const std::optional<compile::TransferReply> reply = compile::ReadTransferReply(payload);
    if (!reply) {
        return;
    }
    const std::uint8_t* end = payload.data() + payload.size();
    for (const auto& [part, size] : {std::pair(reply->cnt, reply->header.cntSize),
                                     std::pair(reply->pat, reply->header.patSize)}) {
        require(part.empty() ||
                (part.data() >= payload.data() && part.data() + part.size() <= end));
        if (const std::optional<compile::tagDataBufferInfo> unpacked =
                compile::InflateTransferPart(part, size)) {
            require(unpacked->bytes().size() == size);
        }
    }
    // Width 12 needles, lines of 6 bytes, 4 rows.
    std::array<std::uint8_t, 30> pat{12, 0, 4, 0, 1, 0};
    if (const auto dropped = compile::DropPatRows(pat, reply->header.patRowsToDrop)) {
        require(dropped->size() == pat.size() - 6 * reply->header.patRowsToDrop);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] == 0) {
        JudgeDocument(rest);
    } else {
        ReadPayload(rest);
    }
    return 0;
}
