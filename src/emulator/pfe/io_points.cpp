#include "emulator/pfe/io_points.h"

#include <cmath>

#include "emulator/pfe/sim_iic_device.h"
#include "io/iopi/io_point_mgr.h"

namespace PFE {

std::uint32_t toPointWord(double value) noexcept {
  if (!std::isfinite(value)) return 0;
  // The remainder of a whole number by 2^32 is exact in a double, whatever
  // its size, and so are its low 32 bits.
  double low = std::fmod(std::trunc(value), 4294967296.0);
  if (low < 0.0) low += 4294967296.0;
  return static_cast<std::uint32_t>(low);
}

// --- records ---

CIOPoint::~CIOPoint() {
  if (!registered_) return;
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
    (void)points->unregisterIOPoint(PointId.c_str());
  }
}

void CIOPoint::readAttributes(CExpression& node) {
  if (PointId.empty()) PointId = node.getAttribute("PointId").asString();
  Description = node.getAttribute("Description").asString();
}

void CIOPoint::registerPoint(IOPI::IIOPoint* point) {
  IOPI::IIOPointMGR* points = IOPI::getIOPointMGR();
  if (points == nullptr || point == nullptr) return;
  if (PointId == kIicDevicePointName) {
    failNetwork("the point id '" + PointId + "' is the emulator's own IIC device");
  }
  if (points->isRegistered(PointId)) {
    failNetwork("the point id '" + PointId + "' is registered already");
  }
  points->registerIOPoint(PointId.c_str(), point);
  registered_ = true;
}

void CNumericIOPoint::readAttributes(CExpression& node) {
  CIOPoint::readAttributes(node);
  RangeMin = node.getAttribute("RangeMin").asUnsigned();
  RangeMax = node.getAttribute("RangeMax").asUnsigned();
}

// --- expression bases ---

void CInputExpression::resolve() {
  double value = getAttribute("InitialValue").asFloat();
  keepValue_ = !getAttributes().contains("KeepValue") || getAttribute("KeepValue").asUnsigned() != 0;
  if (keepValue_) loadPersistentValue(value);
  value_.store(value, std::memory_order_relaxed);
}

void CInputExpression::onMessage(PFEI::CMsgPFESaveItemValues&) {
  if (keepValue_) savePersistentValue();
}

void CInputExpression::setInputValue(double value) {
  value_.store(value, std::memory_order_relaxed);
  trigger();
}

void COutputExpression::resolve() { value_ = &takeInput("Value"); }

// --- input points ---

bool CAnalogInputPoint::getValue(std::uint32_t& value, std::uint16_t) {
  value = toPointWord(getCachedValue());
  return true;
}

void CInterruptCallback::remove(IOPI::IInterruptCB* callback) {
  // Calls are made under the network lock: once it is ours, none is running.
  BTI::CMutexGuard guard(getNetworkLock());
  IOPI::IInterruptCB* expected = callback;
  (void)callback_.compare_exchange_strong(expected, nullptr);
}

void CDigitalInputPoint::onValueChanged(double) {
  if (IOPI::IInterruptCB* callback = callback_.get()) callback->onInterrupt();
}

bool CDigitalInputPoint::getValue(std::int32_t& value) {
  value = static_cast<std::int32_t>(toPointWord(getCachedValue()));
  return true;
}

bool CDigitalInputPoint::setInterruptCB(IOPI::IInterruptCB* callback) {
  callback_.set(callback);
  return true;
}

bool CDigitalInputPoint::removeInterruptCB(IOPI::IInterruptCB* callback) {
  callback_.remove(callback);
  return true;
}

void CDigitalInputPointWithAutoDelete::resolve() {
  CDigitalInputPoint::resolve();
  autoDeleteMask_ = getAttribute("AutoDeleteMask").asUnsigned();
}

void CDigitalInputPointWithAutoDelete::onValueChanged(double value) {
  latched_.fetch_or(toPointWord(value) & autoDeleteMask_);
}

bool CDigitalInputPointWithAutoDelete::getValue(std::int32_t& value) {
  const std::uint32_t present = toPointWord(getCachedValue());
  value = static_cast<std::int32_t>((present & ~autoDeleteMask_) | latched_.exchange(0));
  return true;
}

// --- cloned point ---

void CClonedIOPoint::resolve() {
  record_.PointId = getAttribute("PointId").asString();
  cloneOf_ = getAttribute("CloneOf").asString();
  sourcePointId_ = findExpression(cloneOf_).getAttribute("PointId").asString();
}

void CClonedIOPoint::registerPoints() {
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
    if (IOPI::IIOPoint* source = points->getIOPoint(sourcePointId_)) record_.registerPoint(source);
  }
  CExpression::registerPoints();
}

}  // namespace PFE
