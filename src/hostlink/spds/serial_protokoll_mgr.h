// The serial protocol's manager ("SPD") of the host link. So far it takes part in the life
// cycle answering every phase at once, and opens ports that no host is linked to: what is
// written to them is dropped and nothing is ever received, which is what a port sees while
// no host answers. The framing and the host channel come with the host communication.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace SPDS {

class CSerialProtokollMGR final : public SYMI::TPassiveSubSystemMGR<SPDI::ISerialProtokollMGR> {
 public:
  CSerialProtokollMGR() : TPassiveSubSystemMGR({"SPD", 12}) {}
  // Tells the user of every port still open that it is closed.
  ~CSerialProtokollMGR() override;

  SPDI::IProtokollPort* openPort(std::uint8_t number, SPDI::IProtokollCB* callback) override;
  void closePort(SPDI::IProtokollPort* port) override;

 private:
  std::mutex m_;
  std::array<std::unique_ptr<SPDI::IProtokollPort>, 256> ports_;
};

}  // namespace SPDS
