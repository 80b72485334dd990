// The file-access factory of the process: how the system reaches the host's
// file system. One factory is installed for the whole run; installing it
// fixes the data root, the folder in which the emulated machine keeps its
// storage devices, its EEPROM image and its configuration.
//
// So far the factory only fixes the data root; readers, writers, enumerators
// and file operations come with the storage layer.
#pragma once

#include <string>

namespace FSAI {

class IAbstractFactory {
 public:
  virtual ~IAbstractFactory() = default;
  // The data root as a host path.
  virtual std::string getDataRoot() const = 0;

  // Asserts when a factory is installed already.
  static void setInstance(IAbstractFactory* factory);
  // Deletes the installed factory, if any, and clears the slot.
  static void destroyInstance();
};

// The installed factory, or null.
IAbstractFactory* getFileAccessFactory() noexcept;

}  // namespace FSAI
