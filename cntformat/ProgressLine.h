#pragma once

// The progress lines that the compile program writes on standard error when
// it runs without windows, one line each, in the language its LANGUAGE word
// selects: the compiling prefix, the percentage, "," and the 1-based row
// while rows compile; the needle-check prefix and the percentage during the
// needle-clash check. Every other line is a message.
namespace cntfile {

struct ProgressPrefixes {
    const char* compiling;
    const char* needleCheck;
};

inline constexpr ProgressPrefixes ChineseProgress{"正在编译....", "撞针检测...."};
inline constexpr ProgressPrefixes EnglishProgress{"Compiling....", "Needle check...."};

inline constexpr const ProgressPrefixes& ProgressIn(bool chinese) {
    return chinese ? ChineseProgress : EnglishProgress;
}

}  // namespace cntfile
