// The GUI style value packs the skin theme and its wallpaper texture:
// style = theme x 100 + texture. These read and make such values.
#pragma once

#include <cstdint>
#include <optional>

namespace UICUtil {

// value / 100, or 1 when that is 0 or negative.
std::int32_t themeOfStyle(std::int32_t style) noexcept;
// value % 100, or 1 when that is 0 or negative.
std::int32_t textureOfStyle(std::int32_t style) noexcept;
// The last published GUI style (TEMP layer and below), none before one.
std::optional<std::int32_t> publishedStyle();

}  // namespace UICUtil
