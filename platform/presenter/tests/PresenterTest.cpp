/*
 * Checks that RecordingPresenter keeps each request in order, uses its script first and then falls
 * back.
 */
#include "platform/presenter/MessagePresenter.h"

#include <gtest/gtest.h>

using platform::BoxAnswer;
using platform::BoxButtons;

TEST(RecordingPresenter, RecordsBoxesAndAnswersFromTheScriptThenCautiously) {
    platform::RecordingPresenter presenter;
    presenter.scriptAnswer(BoxAnswer::Ok);
    EXPECT_EQ(presenter.present({u"first"_qs, {}, BoxButtons::OkCancel}), BoxAnswer::Ok);
    // The single scripted answer is used up, so this box and the next get the cautious answer for
    // their own buttons: Cancel, then No.
    EXPECT_EQ(presenter.present({u"second"_qs, {}, BoxButtons::OkCancel}), BoxAnswer::Cancel);
    EXPECT_EQ(presenter.present({u"third"_qs, {}, BoxButtons::YesNo}), BoxAnswer::No);
    ASSERT_EQ(presenter.boxes().size(), 3u);
    EXPECT_EQ(presenter.boxes()[1].text, u"second"_qs);
}

TEST(RecordingPresenter, RecordsFileRequestsAndCancelsWhenTheScriptRunsOut) {
    platform::RecordingPresenter presenter;
    presenter.scriptFile(u"/tmp/keys.ACK"_qs);
    const platform::FileRequest save{platform::FileDialogKind::Save, u"Keys (*.ACK)"_qs, u"ACK"_qs};
    EXPECT_EQ(presenter.chooseFile(save), u"/tmp/keys.ACK"_qs);
    // The same request again finds the script at its end and counts as cancelled, yet it is
    // recorded too.
    EXPECT_TRUE(presenter.chooseFile(save).isEmpty());
    ASSERT_EQ(presenter.fileRequests().size(), 2u);
    EXPECT_EQ(presenter.fileRequests()[0].defaultSuffix, u"ACK"_qs);
}
