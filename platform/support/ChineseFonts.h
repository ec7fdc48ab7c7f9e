#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

// The suite's texts default to Chinese, and its windows ask for the Song
// families of a Chinese Windows system. A Linux machine has other families
// under other names, and where Qt finds none for a character it draws a box.
// These functions point those names at the Chinese families that are
// installed.
//
// Header only, so that the compile program, which links no library of ours,
// uses it too.
namespace platform {

// The installed families to draw Chinese with; empty names when none is.
struct ChineseFamilies {
    QString serif;  // stands in for the Song families
    QString sans;   // stands in for the default interface font

    bool operator==(const ChineseFamilies&) const = default;
};

namespace detail {

// The Simplified Chinese families of Debian's font packages, best first.
inline const QStringList& knownSerifFamilies() {
    static const QStringList families{u"Noto Serif CJK SC"_qs, u"AR PL UMing CN"_qs};
    return families;
}

inline const QStringList& knownSansFamilies() {
    static const QStringList families{u"Noto Sans CJK SC"_qs, u"WenQuanYi Zen Hei"_qs,
                                      u"WenQuanYi Micro Hei"_qs, u"Droid Sans Fallback"_qs};
    return families;
}

inline QString firstKnown(const QStringList& known, const QStringList& installed) {
    for (const QString& family : known) {
        if (installed.contains(family)) {
            return family;
        }
    }
    return {};
}

}  // namespace detail

// Picks from `installed`, the families that write Simplified Chinese: the
// best known serif and sans families among them. Without a known sans family
// the first installed one serves as sans, and without a known serif family
// the sans one serves as serif too.
inline ChineseFamilies pickChineseFamilies(const QStringList& installed) {
    ChineseFamilies picked;
    picked.sans = detail::firstKnown(detail::knownSansFamilies(), installed);
    if (picked.sans.isEmpty() && !installed.isEmpty()) {
        picked.sans = installed.first();
    }
    picked.serif = detail::firstKnown(detail::knownSerifFamilies(), installed);
    if (picked.serif.isEmpty()) {
        picked.serif = picked.sans;
    }
    return picked;
}

// Lets the Song families and the application's default font resolve to the
// Chinese families installed; nothing when none is. A default family that is
// installed itself stays first and takes the Chinese family for the
// characters it lacks. Call after the application is made, before the first
// window.
inline void substituteChineseFonts() {
    const ChineseFamilies picked =
        pickChineseFamilies(QFontDatabase::families(QFontDatabase::SimplifiedChinese));
    if (picked.sans.isEmpty()) {
        return;
    }
    for (const QString& song : {u"宋体"_qs, u"SimSun"_qs, u"新宋体"_qs, u"NSimSun"_qs}) {
        QFont::insertSubstitution(song, picked.serif);
    }
    QFont::insertSubstitution(QGuiApplication::font().family(), picked.sans);
}

}  // namespace platform
