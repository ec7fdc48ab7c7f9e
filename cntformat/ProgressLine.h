#pragma once

// The progress lines that the compile program writes on standard error when
// it runs without windows, one line each and the same text whatever the
// interface language: CompilingProgressPrefix, the percentage, "," and the
// 1-based row while rows compile; NeedleCheckProgressPrefix and the
// percentage during the needle-clash check. Every other line is a message.
namespace cntfile {

inline constexpr char CompilingProgressPrefix[] = "正在编译....";
inline constexpr char NeedleCheckProgressPrefix[] = "撞针检测....";

}  // namespace cntfile
