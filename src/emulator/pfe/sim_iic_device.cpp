#include "emulator/pfe/sim_iic_device.h"

#include <memory>

#include "storage/fsai/file_access.h"

namespace PFE {

void CSimIIcDevice::read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
                         IOPI::IStreamerClientCB* callback) {
  bool done = true;
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    const std::unique_ptr<FSAI::IReader> file(files->createReader(false, kEepromFileName));
    if (file != nullptr && file->isOk()) {
      if (file->seek(address, FSAI::eSeekStart)) (void)file->read(buffer, length);
    } else {
      // Missing, the image is still erased; there but not readable (a
      // folder or FIFO in its place), the bus has failed.
      done = !files->exists(kEepromFileName);
    }
  }
  if (callback == nullptr) return;
  if (done) {
    callback->onReadDone();
  } else {
    callback->onError(kImageNotReadable);
  }
}

void CSimIIcDevice::write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
                          IOPI::IStreamerClientCB* callback) {
  bool done = false;
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    // Updated in place: the bytes not written keep their values.
    const std::unique_ptr<FSAI::IWriter> file(files->createWriter(false, kEepromFileName, false));
    done = file != nullptr && file->isOk() && file->seek(address, FSAI::eSeekStart) &&
           file->write(data, length) == length;
  }
  if (callback == nullptr) return;
  if (done) {
    callback->onWriteDone();
  } else {
    callback->onError(kImageNotWritable);
  }
}

}  // namespace PFE
