#pragma once

#include "platform/storage/CompoundFileWriter.h"
#include "platform/support/Export.h"

#include <QString>

#include <optional>

// How large a pattern document's file may be, and what that allows its
// canvases: a document is saved, and its canvases grow, only as far as
// opening it again reads.
namespace stitchbed {

// The most bytes a document's file may take: what opening one reads at most,
// so that no document makes the editor read without limit.
inline constexpr qint64 kMaxDocumentBytes = qint64{1} << 30;

// Room in a document for everything but its canvases' cells: the palette,
// the canvases' records with their function-line columns, the machine's own
// sections (the flat machine's user micros take 448 KiB) and the work pages,
// in a file of a few streams.
inline constexpr qint64 kDocumentRoomBesideCells = qint64{1} << 22;
inline constexpr qint64 kMaxDocumentStreams = 4;

// The most bytes the file of a document takes whose canvases' cells take
// `cellBytes` in it.
constexpr qint64 DocumentFileBytesAtMost(qint64 cellBytes) {
    return platform::compoundFileBytesAtMost(cellBytes + kDocumentRoomBesideCells,
                                             kMaxDocumentStreams);
}

// Why a document whose file's `streams` streams hold `streamBytes` bytes is
// not saved: opening it would refuse it; the answer names its size. Nothing
// when it may be saved.
VEK_EXPORT std::optional<QString> DocumentSizeRefusal(qint64 streamBytes, qint64 streams);

}  // namespace stitchbed
