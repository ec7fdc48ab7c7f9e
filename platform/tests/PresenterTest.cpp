/*
 * One scripted answer serves the first of three boxes; the other two get Cancel for an OK and
 * Cancel box and No for a Yes and No box, and the boxes are kept in order.
 */
#include "platform/presenter/MessagePresenter.h"

#include <gtest/gtest.h>

using platform::BoxAnswer;
using platform::BoxButtons;

TEST(RecordingPresenter, RecordsBoxesAndAnswersFromTheScriptThenCautiously) {
    platform::RecordingPresenter presenter;
    presenter.scriptAnswer(BoxAnswer::Ok);
    EXPECT_EQ(presenter.present({u"first"_qs, {}, BoxButtons::OkCancel}), BoxAnswer::Ok);
    EXPECT_EQ(presenter.present({u"second"_qs, {}, BoxButtons::OkCancel}), BoxAnswer::Cancel);
    EXPECT_EQ(presenter.present({u"third"_qs, {}, BoxButtons::YesNo}), BoxAnswer::No);
    ASSERT_EQ(presenter.boxes().size(), 3u);
    EXPECT_EQ(presenter.boxes()[1].text, u"second"_qs);
}
