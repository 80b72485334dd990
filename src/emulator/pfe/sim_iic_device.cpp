#include "emulator/pfe/sim_iic_device.h"

#include <memory>

#include "storage/fsai/file_access.h"

namespace PFE {

void CSimIIcDevice::read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
                         IOPI::IStreamerClientCB* callback) {
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    const std::unique_ptr<FSAI::IReader> file(files->createReader(false, kEepromFileName));
    if (file != nullptr && file->isOk() && file->seek(address, FSAI::eSeekStart)) {
      (void)file->read(buffer, length);
    }
  }
  if (callback != nullptr) callback->onReadDone();
}

void CSimIIcDevice::write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
                          IOPI::IStreamerClientCB* callback) {
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    // Updated in place: the bytes not written keep their values.
    const std::unique_ptr<FSAI::IWriter> file(files->createWriter(false, kEepromFileName, false));
    if (file != nullptr && file->isOk() && file->seek(address, FSAI::eSeekStart)) {
      (void)file->write(data, length);
    }
  }
  if (callback != nullptr) callback->onWriteDone();
}

}  // namespace PFE
