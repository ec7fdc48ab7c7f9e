#include "machinebase/DocumentLimits.h"

#include <gtest/gtest.h>

namespace {

// A document is saved only as large as opening it reads: the largest whose
// file fits is saved, one byte more is refused with the size its file would
// take.
TEST(DocumentLimits, ADocumentIsSavedOnlyAsLargeAsOpeningItReads) {
    qint64 fits = 0;
    for (qint64 step = stitchbed::kMaxDocumentBytes; step > 0; step /= 2) {
        fits += stitchbed::DocumentSizeRefusal(fits + step, 1) ? 0 : step;
    }
    EXPECT_GT(fits, stitchbed::kMaxDocumentBytes / 100 * 99) << "the file's own tables beside";
    const std::optional<QString> refusal = stitchbed::DocumentSizeRefusal(fits + 1, 1);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(
        refusal->toStdString(),
        u"its file would take %1 bytes, more than the 1073741824 bytes a pattern file may hold"_qs
            .arg(platform::compoundFileBytesAtMost(fits + 1, 1))
            .toStdString());
}

}  // namespace
