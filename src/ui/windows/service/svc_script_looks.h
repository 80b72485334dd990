// The looks of the service script pages of the service window: the list of
// the scripts of "servicescripts.zip", the list of the standard scripts of
// "servicescriptsstandard.zip" and the page of the script selected there,
// and the page "Not Yet Implemented!". The window's build applies each once
// to a widget it has just made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EScriptLook : std::uint8_t {
  // The yellow page of each list and of the selected script, and their
  // grey escape button.
  SCRIPT_PAGE,
  SCRIPT_ESCAPE,
  // A row of a list: the model's picture at its left and its text after it
  // (selected, cyan with the text blue; pressed, green).
  SCRIPT_ROW,
  // The pink scroll buttons of the lists, their arrows near the top and the
  // bottom edge; disabled, the disabled arrows.
  SCRIPT_SCROLL_UP,
  SCRIPT_SCROLL_DOWN,
  // The archives' names beside the lists' controls.
  SCRIPTS_CAPTION,
  STANDARD_SCRIPTS_CAPTION,
  // The selected script: its panel with the model's picture and text, and
  // its value button, whose picture is its model's.
  SELECTED_SCRIPT,
  SCRIPT_VALUE_BUTTON,
  // The page of what is not there yet: silver with the red notice.
  NOT_IMPLEMENTED,
};

const builder::SLook& scriptLook(EScriptLook look);
// Every script look, in the order of `EScriptLook`.
std::span<const builder::SLook> scriptLooks();

}  // namespace UICMirel1::service
