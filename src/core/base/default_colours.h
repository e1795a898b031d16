#pragma once
// The palette colours a fresh drawing gives its ten layers. Each stands out
// on the default black background (the classic dark blue, red and purple
// hardly show there, and black itself would be drawn as the next colour,
// dark blue); the first ones also stay clear of the marks the program draws
// itself: chains pale yellow, groups violet, stops teal.

#include <array>

namespace zk {

inline constexpr std::array<int, 10> kDefaultLayerColours{{15, 10, 12, 7, 8, 2, 11, 13, 14, 3}};

}  // namespace zk
