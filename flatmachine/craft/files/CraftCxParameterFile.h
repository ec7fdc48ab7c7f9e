#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "platform/archive/ValuePairs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The parameter block that craft files and parameter files (.CXP) carry: the
// CraftCx settings of the four advanced pages as name/value pairs, ended by
// the empty name with the value 0.
namespace velmar {

// Every page's pairs from the settings store: Fore, Back, Section, Other.
QByteArray CraftCxParameterBlock();
// The pairs of a block; nothing when it ends before its terminator.
std::optional<platform::ValuePairs> ReadCraftCxBlockPairs(QByteArrayView block);
// Writes the named values that differ from the store, in page order, once
// they pass the pages' own checks and every colour code and section number
// lies in 0 to 255; a failing block changes nothing.
CraftCxOtherCheck ApplyCraftCxPairs(const platform::ValuePairs& pairs);

// A parameter file of the craft tools: its magic, its version, the block's
// length and the block.
struct CraftParameterFileKind {
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
};
QByteArray WriteCraftParameterFile(CraftParameterFileKind kind, QByteArrayView block);
// The block; nothing for another magic or version or a short block.
std::optional<QByteArray> ReadCraftParameterFile(CraftParameterFileKind kind, QByteArrayView bytes);

// "PXCH", the version, the block's length and the block.
inline constexpr std::uint32_t kCraftCxParameterMagic = 0x48435850;
inline constexpr std::uint32_t kCraftCxParameterVersion = 0x20130202;
inline constexpr qint64 kCraftCxParameterFileMostBytes = 1024 * 1024;
QByteArray WriteCraftCxParameterFile(QByteArrayView block);
std::optional<QByteArray> ReadCraftCxParameterFile(QByteArrayView bytes);

// The named default craft file in the "TempPath" folder, else in the user's
// data folder.
QString DefaultCraftPath(QStringView fileName);
// DEFAULT.CXC there.
QString DefaultCraftCxPath();

}  // namespace velmar
