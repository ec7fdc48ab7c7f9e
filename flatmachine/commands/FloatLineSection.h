#pragma once

#include "compiler/records/BuoyancyLineArea.h"

#include <QByteArray>
#include <QStringView>

#include <vector>

namespace velmar {

// The float-line areas of a document, kept in a stream of this name beside
// "Contents": the tag "FTA" as an archive string, a 32-bit count, then per
// area its left, top, right and bottom, its 8 carrier flags and its collapse
// value, little-endian.
inline constexpr QStringView kFloatLineStream = u"FTA";

QByteArray FloatLineSectionBytes(const std::vector<compile::tagBuoyancyLineArea>& areas);

// The areas a stream holds. A stream of another tag, or with bytes after its
// last area, fails with "fta section err.", one whose count its bytes cannot
// hold with "fta memory err.": each is logged and thrown as
// platform::ArchiveError, as is a stream too short for its tag and count.
std::vector<compile::tagBuoyancyLineArea> ReadFloatLineSection(const QByteArray& bytes);

}  // namespace velmar
