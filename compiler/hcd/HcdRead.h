#pragma once

#include "compiler/hcd/HcdFrame.h"
#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Opening an HCD file and reading its parts back into part buffers. Parts
// stay as stored (compressed or not); the caller uncompresses the ones it
// wants, except the work parameters of a full read.
namespace compile {

enum class HcdOpenStatus {
    Opened,
    BadSuffix,   // not a path ending in ".HCD"
    Unreadable,  // missing, empty or not readable whole
    TooShort,
    LengthMismatch,
    BadMagic,
    BadFileSum,
};

// Reads the file whole into `file` and checks its frame. On any failure
// `file` is left empty.
VEK_EXPORT HcdOpenStatus OpenHcdFile(const QString& path, std::vector<std::uint8_t>& file);

// The form a full read hands the work-parameter part (slot 2) out in.
enum class HcdWorkPartForm {
    // The 1282-byte older layout, as the readers of work parameters take it.
    OlderLayout,
    // The 5472-byte block as stored, uncompressed, so that a rebuild from the
    // read parts keeps every table of it.
    Block,
};

// Fills the slot of every part found in the directory, into slots the
// caller has emptied. A part that fails its check or its conversion leaves
// its slot empty and the others are still read. False only when the file has
// no readable directory.
VEK_EXPORT bool ReadHcdParts(std::span<const std::uint8_t> file, tagHcdBufferInfo& parts,
                             HcdWorkPartForm workForm = HcdWorkPartForm::OlderLayout);

// Reads the part of a single-part number (1-13) into `part`: number 3 from
// the header's thumbnail, any other the first directory entry of its part
// type that passes its check. False, with `part` empty, otherwise.
VEK_EXPORT bool ReadHcdPart(std::span<const std::uint8_t> file, std::uint16_t number,
                            tagDataBufferInfo& part);

}  // namespace compile
