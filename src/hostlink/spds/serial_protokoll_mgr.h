// The serial protocol's manager ("SPD") of the host link: it turns the one
// byte channel to the host into 256 numbered ports. When the subsystem is
// created it builds two channel contexts on its thread: "Main" on the host's
// TCP channel, serving ports 0 to 79 and 89 to 255, and "Monitor", serving
// ports 80 to 88, whose channel is port 89 of Main (every Monitor frame
// travels as one message on port 89). A port asked for before that (the
// trace control, brought up early by a fatal error) builds them first.
//
// Port 0 is its own control port. Every message on it holds unsigned 32-bit
// values; from the host, the first is a command: 3 turns monitoring on and
// reports every open port as opened (context by context, ascending); 4 is
// answered with a message holding 4; 5 is accepted and does nothing; anything
// else, or a message without a whole value, is ignored. While monitoring is
// on (it stays on for the run) every port that opens is reported as (1,
// number) and every port that closes as (2, number).
//
// The manager owns the ports: `closePort` frees the port and its number;
// ports still open when the manager goes are closed, each user told first.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "hostlink/spds/channel_context.h"
#include "hostlink/spds/nested_channel.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace SPDS {

inline constexpr std::uint8_t kControlPort = 0;
inline constexpr std::uint32_t kControlOpened = 1;
inline constexpr std::uint32_t kControlClosed = 2;
inline constexpr std::uint32_t kControlMonitor = 3;
inline constexpr std::uint32_t kControlPing = 4;
inline constexpr std::uint32_t kControlAccepted = 5;

class CSerialProtokollMGR final : public SYMI::TPassiveSubSystemMGR<SPDI::ISerialProtokollMGR>,
                                  private SPDI::IProtokollCB {
 public:
  CSerialProtokollMGR() : TPassiveSubSystemMGR({"SPD", 12}) {}
  // Tells the user of every port still open that it is closed, then ends the
  // contexts (Main first), which closes the host channel.
  ~CSerialProtokollMGR() override;

  // Builds the contexts on the host channel ("comHostViaTcpIp" of the I/O
  // point manager, which must be a communication channel), unless a port
  // asked for earlier built them.
  void doCreateSubSystem() override;
  // The same on the given channel and thread (for tests); once.
  void createContexts(IOPI::ICommunicationChannel* host, oxf::OMThread* thread);

  // None when the number is open already.
  SPDI::IProtokollPort* openPort(std::uint8_t number, SPDI::IProtokollCB* callback) override;
  void closePort(SPDI::IProtokollPort* port) override;

  // The contexts in creation order (Main, Monitor); empty before creation.
  CSpdCommunicationChannelContext* getContext(std::size_t index);
  bool isMonitoring() const noexcept { return monitoring_.load(); }

 private:
  // The control port's news.
  void onConnectionFailed() override {}
  void onReceived() override;
  void onSent() override {}

  void report(std::uint32_t what, std::uint8_t number);
  // Builds the contexts on the host channel, once, on the manager's thread.
  void ensureCreated();

  CCommunicationChannelProtokollPort nested_;
  std::vector<std::unique_ptr<CSpdCommunicationChannelContext>> contexts_;
  std::mutex createMutex_;
  std::atomic<bool> created_{false};
  std::atomic<bool> monitoring_{false};
  SPDI::IProtokollPort* control_ = nullptr;
};

}  // namespace SPDS
