#include "support/factory_dir.h"

namespace vyxtest {

const std::string& factoryDir() {
  static const std::string dir = VYX_FACTORY_DIR;
  return dir;
}

}  // namespace vyxtest
