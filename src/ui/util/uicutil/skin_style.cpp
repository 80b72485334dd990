/*
 * Splits a style number by integer division, with 1 standing in for a part that is not positive:
 * 305 is theme 3, texture 5; 300 is theme 3, texture 1.
 */
#include "ui/util/uicutil/skin_style.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"

namespace UICUtil {

std::int32_t themeOfStyle(std::int32_t style) noexcept {
  const std::int32_t theme = style / 100;
  return theme > 0 ? theme : 1;
}

std::int32_t textureOfStyle(std::int32_t style) noexcept {
  const std::int32_t texture = style % 100;
  return texture > 0 ? texture : 1;
}

std::optional<std::int32_t> publishedStyle() {
  return PARI::getLastPublishedLong(PARI::VYX_GUI_STYLE);
}

}  // namespace UICUtil
