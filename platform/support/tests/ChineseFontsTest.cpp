/*
 * Checks how a serif and a sans family are picked from a list of installed font names, first on
 * fixed lists and then on the families the font database reports. The second test also sets up the
 * substitutions and checks that Song names and the default font resolve to the families picked. It
 * is skipped where no Chinese font is installed.
 */
#include "platform/support/ChineseFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using platform::ChineseFamilies;

TEST(ChineseFonts, PicksTheBestInstalledFamilies) {
    struct Case {
        const char* what;
        QStringList installed;
        ChineseFamilies picked;
    };
    // The order within each list matters: in the first case the JP families stand before the SC
    // ones, so a pick by position alone would fail, while with only unknown families the position
    // does decide.
    const Case cases[] = {
        {.what = "Noto: the Simplified Chinese serif and sans",
         .installed = {u"Noto Sans CJK JP"_qs, u"Noto Sans CJK SC"_qs, u"Noto Serif CJK JP"_qs,
                       u"Noto Serif CJK SC"_qs, u"WenQuanYi Micro Hei"_qs},
         .picked = {.serif = u"Noto Serif CJK SC"_qs, .sans = u"Noto Sans CJK SC"_qs}},
        {.what = "no serif family: the sans one serves for both",
         .installed = {u"WenQuanYi Micro Hei"_qs, u"WenQuanYi Micro Hei Mono"_qs},
         .picked = {.serif = u"WenQuanYi Micro Hei"_qs, .sans = u"WenQuanYi Micro Hei"_qs}},
        {.what = "the preferred known family, not the first installed",
         .installed = {u"AR PL UMing CN"_qs, u"Droid Sans Fallback"_qs, u"WenQuanYi Zen Hei"_qs},
         .picked = {.serif = u"AR PL UMing CN"_qs, .sans = u"WenQuanYi Zen Hei"_qs}},
        {.what = "only unknown families: the first",
         .installed = {u"Noto Sans CJK JP"_qs, u"Noto Sans CJK TC"_qs},
         .picked = {.serif = u"Noto Sans CJK JP"_qs, .sans = u"Noto Sans CJK JP"_qs}},
        {.what = "none", .installed = {}, .picked = {}},
    };
    for (const Case& c : cases) {
        const ChineseFamilies picked = platform::pickChineseFamilies(c.installed);
        EXPECT_EQ(picked.serif, c.picked.serif) << c.what;
        EXPECT_EQ(picked.sans, c.picked.sans) << c.what;
    }
}

TEST(ChineseFonts, SongFamiliesAndTheDefaultFontResolveToAnInstalledChineseFamily) {
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (chinese.isEmpty()) {
        GTEST_SKIP() << "fontconfig knows no font that writes Chinese";
    }
    const ChineseFamilies picked = platform::pickChineseFamilies(chinese);
    platform::substituteChineseFonts();

    // QFontInfo reports the family that was really matched, not the one asked for, so a Song name
    // that comes back as the picked serif family shows that the substitution took effect.
    for (const QString& song : {u"宋体"_qs, u"SimSun"_qs, u"新宋体"_qs}) {
        EXPECT_EQ(QFontInfo(QFont(song)).family(), picked.serif) << song.toStdString();
    }
    // The offscreen platform's default family is a name no font carries.
    EXPECT_EQ(QFontInfo(QFont(QGuiApplication::font().family())).family(), picked.sans);
}

}  // namespace
