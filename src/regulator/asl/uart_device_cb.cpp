#include "regulator/asl/uart_device_cb.h"

#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_writer.h"

namespace ASL {

void CUartDeviceCB::onError(std::int32_t errorCode) { reader_.onUartError(errorCode); }

void CUartDeviceCB::onDataReceived() { reader_.notifyStreamReceived(); }

void CUartDeviceCB::onDataSent() { writer_.notifyStreamSent(); }

}  // namespace ASL
