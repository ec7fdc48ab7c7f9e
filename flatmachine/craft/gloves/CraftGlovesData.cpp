/*
 * Turns the glove record into its fixed little-endian bytes and back. Both directions walk one
 * field list, so an offset changed there changes for writer and reader alike.
 */
#include "flatmachine/craft/gloves/CraftGlovesData.h"

#include <QtEndian>

namespace velmar {
namespace {

// Every field with its offset, in offset order, as both the writer and the
// reader walk them.
template <typename Data, typename Visit>
void forEachField(Data& data, Visit visit) {
    // Ten slots of 16 bytes end at 160, where the part count begins. The third part's Width is at
    // 32 and its Overlap at 37.
    int at = 0;
    for (auto& part : data.parts) {
        visit(at, part.Width);
        visit(at + 2, part.Height);
        visit(at + 4, part.Yarn);
        visit(at + 5, part.Overlap);
        at += tagCraftGlovesPart::kBytes;
    }
    visit(tagCraftGlovesData::kPartCountAt, data.PartCount);
    visit(tagCraftGlovesData::kBlockLengthAt, data.BlockLength);
    visit(168, data.PatternWidth);
    visit(170, data.StartNeedle);
    visit(172, data.Type);
    visit(173, data.CircleStartNeedle);
    visit(174, data.CircleAddNeedle);
    visit(175, data.RibbingType);
    visit(176, data.ClipType);
    visit(177, data.ClipTransition);
    visit(178, data.NarrowTotalNeedle);
    visit(179, data.NarrowNeedle);
    visit(180, data.OutMode);
}

}  // namespace

QByteArray tagCraftGlovesData::ToBytes() const {
    // Zeroing first gives the reserved bytes their value, as no visit reaches them.
    QByteArray bytes(kBytes, '\0');
    forEachField(*this, [&](int at, auto value) { qToLittleEndian(value, bytes.data() + at); });
    return bytes;
}

std::optional<tagCraftGlovesData> tagCraftGlovesData::FromBytes(QByteArrayView bytes) {
    // The visits below read at fixed offsets without a check of their own.
    if (bytes.size() != kBytes) {
        return std::nullopt;
    }
    tagCraftGlovesData data;
    forEachField(data, [&](int at, auto& value) {
        value = qFromLittleEndian<std::remove_reference_t<decltype(value)>>(bytes.data() + at);
    });
    return data;
}

}  // namespace velmar
