// A Plainweft file of any bytes: its document is de-scrambled and read or
// refused, and a piece read is classified, built into rows that a canvas
// could knit and drawn as an outline of at most a canvas.

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/imports/PlainweftFile.h"
#include "flatmachine/craft/imports/PlainweftOutline.h"
#include "flatmachine/craft/imports/PlainweftRows.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<velmar::PlainweftPiece> piece =
        velmar::ReadPlainweftDocument(velmar::DescramblePlainweft(vekfuzz::inputBytes(data, size)));
    if (!piece) {
        return 0;
    }
    const velmar::PlainweftShape shape = velmar::ClassifyPlainweftEdges(*piece);
    if (shape == velmar::PlainweftShape::NotStandard) {
        const auto outline = velmar::DrawPlainweftOutline(*piece, {32, 32}, {});
        vekfuzz::require(!outline || outline->size() == QSize(32, 32));
    } else if (shape != velmar::PlainweftShape::NotClosed) {
        velmar::tagCraftCxFields fields;
        static_cast<void>(velmar::BuildPlainweftCraft(*piece, shape, fields));
    }
    return 0;
}
