/*
 * Finds a look's record by its position across two tables: with 97 picture looks, index 96 is the
 * last picture look and index 97 is text look 0.
 */
#include "ui/windows/setup/setup_looks.h"

namespace UICMirel1::setup {

const builder::SLook& setupLook(ESetupLook look) {
  const auto index = static_cast<std::size_t>(look);
  return index < kPictureLooks ? setupPictureLooks()[index] : setupTextLooks()[index - kPictureLooks];
}

}  // namespace UICMirel1::setup
