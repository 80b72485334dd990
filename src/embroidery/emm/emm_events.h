// The events of the module link's UART callback: the point's completion of a
// read and its line errors, posted by the callback from whatever thread the
// point uses and taken by the callback's statechart on the link's thread.
// Each class takes its objects from a pool of its own, named like the class.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace EMM {

inline constexpr oxf::OMEventId evEMMUartReceive_id = 26801;
inline constexpr oxf::OMEventId evEMMUartError_id = 26802;

// Every byte of the pending read is in the receive buffer.
class evEMMUartReceive final : public oxf::OMEvent, public MMU::CPooled<evEMMUartReceive, "evEMMUartReceive"> {
 public:
  evEMMUartReceive() noexcept : OMEvent(evEMMUartReceive_id) {}
  using MMU::CPooled<evEMMUartReceive, "evEMMUartReceive">::operator new;
  using MMU::CPooled<evEMMUartReceive, "evEMMUartReceive">::operator delete;
};

// A line error, with the code as the point reported it.
class evEMMUartError final : public oxf::OMEvent, public MMU::CPooled<evEMMUartError, "evEMMUartError"> {
 public:
  explicit evEMMUartError(std::int32_t errorCode) noexcept : OMEvent(evEMMUartError_id), errorCode_(errorCode) {}
  using MMU::CPooled<evEMMUartError, "evEMMUartError">::operator new;
  using MMU::CPooled<evEMMUartError, "evEMMUartError">::operator delete;

  std::int32_t getErrorCode() const noexcept { return errorCode_; }

 private:
  std::int32_t errorCode_;
};

}  // namespace EMM
