// The callback of the UART point "uartKlv": it turns the point's completions
// and line errors into events of the foot link's reader and writer, and does
// nothing else, so that it may be called from any thread and from inside the
// call that started a transfer.
#pragma once

#include <cstdint>

#include "io/iopi/uart_device.h"

namespace ASL {

class CKLVReader;
class CKLVWriter;

// The point "uartKlv" as a UART: null when there is no point manager, no
// such point, or the point is of another kind.
IOPI::IUartDevice* findKlvUart();

class CUartDeviceCB final : public IOPI::IUartDeviceCB {
 public:
  // Neither is owned.
  CUartDeviceCB(CKLVReader& reader, CKLVWriter& writer) noexcept : reader_(reader), writer_(writer) {}

  void onError(std::int32_t errorCode) override;
  void onDataReceived() override;
  void onDataSent() override;

 private:
  CKLVReader& reader_;
  CKLVWriter& writer_;
};

}  // namespace ASL
