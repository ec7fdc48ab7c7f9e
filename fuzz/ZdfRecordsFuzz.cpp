// A ".ZDF" craft file over any bytes: it is read or the archive refuses it,
// and whatever was read holds only whole items.

#include "flatmachine/craft/QPData.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ArchiveReader reader(vekfuzz::inputBytes(data, size));
    velmar::CQPData piece;
    try {
        piece.Serialize(reader);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    // Every item was read from at least its closing record.
    vekfuzz::require(static_cast<std::size_t>(piece.m_items.GetCount()) <= size / 13);
    for (int i = 0; i < piece.m_items.GetCount(); ++i) {
        vekfuzz::require(piece.m_items.GetItem(i) != nullptr);
    }
    return 0;
}
