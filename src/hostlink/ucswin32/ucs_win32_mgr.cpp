#include "hostlink/ucswin32/ucs_win32_mgr.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "hostlink/ucswin32/communication_channel_tcp_ip.h"
#include "system/tcsi/assertion.h"

namespace UCSWin32 {
namespace {
constexpr const char* kUcsWin32MgrSource = "ucswin32/defaultconfig/cucswin32mgr";
std::atomic<CUCSWin32MGR*> gInstance{nullptr};

// The whole number in the environment variable when it is one from 0 to
// `highest`, else the fallback.
std::uint32_t numberFromEnvironment(const char* name, std::uint32_t highest, std::uint32_t fallback) noexcept {
  const char* const text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  std::uint32_t value = 0;
  const char* const end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end || value > highest) return fallback;
  return value;
}

}  // namespace

std::uint16_t getHostPort() noexcept {
  return static_cast<std::uint16_t>(numberFromEnvironment("VYX_HOST_PORT", 65535, kDefaultHostPort));
}

std::uint32_t getHostIdleTimeoutMs() noexcept {
  return numberFromEnvironment("VYX_HOST_IDLE_S", 86400, kDefaultHostIdleSeconds) * 1000;
}

CUCSWin32MGR::CUCSWin32MGR()
    : channel_(std::make_unique<CCommunicationChannelTcpIp>(kHostChannelName, getHostPort())) {}

CUCSWin32MGR::~CUCSWin32MGR() = default;

void CUCSWin32MGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kUcsWin32MgrSource);
  gInstance.store(new CUCSWin32MGR());
}

void CUCSWin32MGR::destroyInstance() {
  CUCSWin32MGR* const instance = gInstance.exchange(nullptr);
  TCSI::assertThat(instance != nullptr, kUcsWin32MgrSource);
  delete instance;
}

CUCSWin32MGR* CUCSWin32MGR::getInstance() noexcept { return gInstance.load(); }

}  // namespace UCSWin32
