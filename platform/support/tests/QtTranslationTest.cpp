/*
 * Checks that applying a language name switches Qt's own texts and that destroying the translation
 * object brings the English ones back, then that language names map to locales.
 */
#include "platform/support/QtTranslation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

QString cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(QtTranslation, QtsOwnTextsFollowTheLanguageWhileTheObjectLives) {
    {
        platform::QtTranslation translation;
        ASSERT_TRUE(translation.apply(u"chinese")) << "is qt6-translations-l10n installed?";
        EXPECT_EQ(cancel(), u"取消"_qs);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), u"查找范围："_qs);
        EXPECT_TRUE(translation.apply(u"Italy"));
        EXPECT_EQ(cancel(), u"Annulla"_qs);
        // English returns false but still takes effect: the Italian text applied before it is gone
        // on the next line.
        EXPECT_FALSE(translation.apply(u"English"));
        EXPECT_EQ(cancel(), u"Cancel"_qs);
        // Applied once more so that a translation is in force when the block ends; otherwise the
        // check after it would pass without the destructor doing anything.
        EXPECT_TRUE(translation.apply(u"Chinese"));
    }
    EXPECT_EQ(cancel(), u"Cancel"_qs);
}

TEST(QtTranslation, EveryLanguageNameButEnglishHasALocale) {
    for (const char16_t* name :
         {u"Chinese", u"Italy", u"Spain", u"Turkey", u"Russia", u"Korean", u"Japan", u"Arab",
          u"Bengal", u"Portugal", u"Vietnam", u"Indonesia"}) {
        EXPECT_TRUE(platform::qtLocaleOf(QStringView(name)).has_value())
            << QString::fromUtf16(name).toStdString();
    }
    EXPECT_EQ(platform::qtLocaleOf(u"Chinese")->name(), u"zh_CN"_qs);
    EXPECT_EQ(platform::qtLocaleOf(u"Portugal")->language(), QLocale::Portuguese);
    EXPECT_FALSE(platform::qtLocaleOf(u"English"));
    EXPECT_FALSE(platform::qtLocaleOf(u"Klingon"));
}

}  // namespace
