// The host link's TCP channel manager: one per process, made by the program
// entry among the core services and removed first at the end. It owns the
// channel "comHostViaTcpIp", which listens on 127.0.0.1, port 58099, or the
// port given in the environment variable VYX_HOST_PORT (so that several
// emulators, tests say, can run side by side). The link has no
// authentication: it is for programs on this computer only. It serves one
// host at a time, so a host that sends no whole frame for 30 s (or the
// seconds in VYX_HOST_IDLE_S) is dropped for the next one.
#pragma once

#include <cstdint>
#include <memory>

namespace UCSWin32 {

inline constexpr const char* kHostChannelName = "comHostViaTcpIp";
inline constexpr std::uint16_t kDefaultHostPort = 58099;

class CCommunicationChannelTcpIp;

// The port the host channel listens on: VYX_HOST_PORT when it holds a number
// from 0 to 65535, else 58099.
std::uint16_t getHostPort() noexcept;

inline constexpr std::uint32_t kDefaultHostIdleSeconds = 30;
// How long a host may send no whole frame before the link drops it, in ms:
// VYX_HOST_IDLE_S when it holds a whole number of seconds from 0 (no limit)
// to 86400, else 30 s.
std::uint32_t getHostIdleTimeoutMs() noexcept;

class CUCSWin32MGR {
 public:
  // Asserts that none exists; makes the channel.
  static void create();
  // Asserts that one exists; deletes the channel, then the manager.
  static void destroyInstance();
  static CUCSWin32MGR* getInstance() noexcept;

  CCommunicationChannelTcpIp& getChannel() noexcept { return *channel_; }

 private:
  CUCSWin32MGR();
  ~CUCSWin32MGR();
  std::unique_ptr<CCommunicationChannelTcpIp> channel_;
};

}  // namespace UCSWin32
