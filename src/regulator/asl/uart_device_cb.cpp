/*
 * Looks up the foot link's UART by the writer's point name and forwards each of its callbacks in a
 * single call: errors and received data to the reader, sent data to the writer.
 */
#include "regulator/asl/uart_device_cb.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_writer.h"

namespace ASL {

IOPI::IUartDevice* findKlvUart() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  return points != nullptr ? IOPI::castToUartDevice(points->getIOPoint(CKLVWriter::kPointName)) : nullptr;
}

void CUartDeviceCB::onError(std::int32_t errorCode) { reader_.onUartError(errorCode); }

void CUartDeviceCB::onDataReceived() { reader_.notifyStreamReceived(); }

void CUartDeviceCB::onDataSent() { writer_.notifyStreamSent(); }

}  // namespace ASL
