#pragma once

#include "flatmachine/craft/gloves/CraftGlovesData.h"
#include "platform/archive/ValuePairs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class ArchiveWriter;
}

// The gloves craft file (.CGW): "HWGC", version 19, the 240-byte glove record
// and the parameter block; and the gloves parameter file (.CGP): "HPGC", its
// version, the block's length and the block. The block carries the
// CraftGloves settings as name/value pairs, ended by the empty name with 0.
namespace velmar {

inline constexpr std::uint32_t kCraftGlovesFileMagic = 0x43475748;  // "HWGC"
inline constexpr std::uint32_t kCraftGlovesFileVersion = 19;
inline constexpr std::uint32_t kCraftGlovesParameterMagic = 0x43475048;  // "HPGC"
inline constexpr std::uint32_t kCraftGlovesParameterVersion = 0x20130412;
// Far more than a record and every pair need; larger files are refused
// before they are read.
inline constexpr qint64 kCraftGlovesFileMostBytes = 1024 * 1024;

struct CraftGlovesFile {
    tagCraftGlovesData data;
    QByteArray block;  // empty for none
};

// The record with part count 8 and the block's length, then the block.
QByteArray WriteCraftGlovesFile(const tagCraftGlovesData& data, QByteArrayView block);
// The whole file or nothing: another magic or version, a short record or a
// block longer than the bytes left give nothing. The part rows from the part
// count on are cleared.
std::optional<CraftGlovesFile> ReadCraftGlovesFile(QByteArrayView bytes);
// The list rows a read record fills: its part count, at most 8. The dialog
// shows the rows after them cleared.
int CraftGlovesFilledParts(const tagCraftGlovesData& data);

// Keys 0 to 25 from the settings store, each with its name, then the end.
void WriteCraftGlovesPairs(platform::ArchiveWriter& archive);
QByteArray CraftGlovesParameterBlock();
// The pairs of a block; nothing when it ends before its terminator.
std::optional<platform::ValuePairs> ReadCraftGlovesBlockPairs(QByteArrayView block);
// Writes the named values that differ from the store. A value outside what a
// canvas cell holds (IsCraftGlovesValue) refuses the whole block: false, and
// nothing is written.
bool ReadCraftGlovesPairs(const platform::ValuePairs& pairs);

QByteArray WriteCraftGlovesParameterFile(QByteArrayView block);
// The block; nothing for another magic or version or a short block.
std::optional<QByteArray> ReadCraftGlovesParameterFile(QByteArrayView bytes);

// DEFAULT.CGW beside DEFAULT.CXC.
QString DefaultCraftGlovesPath();

}  // namespace velmar
