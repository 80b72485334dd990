// The audio output's messages: play a wave file or a numbered sound, stop
// playing, and the playing state. Only the user interface's audio output
// sends the start message; no component of this system plays sound, so
// nothing receives the start and stop messages and nothing sends the state.
//
// Every class is one of a family (core/msgi/msg_family.h): a nested sender
// `<class>Sender`, a nested receiver `<class>Receiver` with the handler
// `onMessage`, a pool of 8 and a channel named by the class, a creator for
// the message factory, and the plain delivery to every receiver of the
// channel. Every attribute is mandatory.
//
// - `CMsgAODStartPlayingWaveFile`: "FileName" (empty for a numbered sound),
//   "SoundEnum" (0 for a file), "Repeat" (the UI sends 1), in this order.
//   Its sender plays either a file or a sound, never both.
// - `CMsgAODStopPlayingWaveFile`: no attribute.
// - `CMsgAODPlayingWaveFileStateChanged`: "Playing", "FileName",
//   "SecondsTotal", "SecondsPlayed", in this order.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_family.h"

namespace AODI {

class CMsgAODStartPlayingWaveFile final
    : public MSGI::TFamilyMessage<CMsgAODStartPlayingWaveFile, "CMsgAODStartPlayingWaveFile"> {
 public:
  CMsgAODStartPlayingWaveFile() = default;
  CMsgAODStartPlayingWaveFile(const std::string& fileName, std::uint32_t repeat, std::int32_t soundEnum)
      : FileName(fileName), Repeat(repeat), SoundEnum(soundEnum) {}

  void describe(SERI::ISerContext& context) override;
  const std::string& getFileName() const noexcept { return FileName; }
  std::uint32_t getRepeat() const noexcept { return Repeat; }
  std::int32_t getSoundEnum() const noexcept { return SoundEnum; }

  class CMsgAODStartPlayingWaveFileSender : public MSGI::IMsgSender {
   public:
    CMsgAODStartPlayingWaveFileSender() : IMsgSender(&channel()) {}
    // The wave file, with sound number 0.
    std::uint32_t send(const std::string& fileName, std::uint32_t repeat);
    // The numbered sound, with an empty file name.
    std::uint32_t send(std::int32_t soundEnum, std::uint32_t repeat);
    using IMsgSender::send;
  };
  using CMsgAODStartPlayingWaveFileReceiver = Receiver;

  std::string FileName;
  std::uint32_t Repeat = 0;
  std::int32_t SoundEnum = 0;
};

class CMsgAODStopPlayingWaveFile final
    : public MSGI::TFamilyMessage<CMsgAODStopPlayingWaveFile, "CMsgAODStopPlayingWaveFile"> {
 public:
  void describe(SERI::ISerContext& /*context*/) override {}

  using CMsgAODStopPlayingWaveFileSender = MSGI::TSenderOf<CMsgAODStopPlayingWaveFile>;
  using CMsgAODStopPlayingWaveFileReceiver = Receiver;
};

class CMsgAODPlayingWaveFileStateChanged final
    : public MSGI::TFamilyMessage<CMsgAODPlayingWaveFileStateChanged, "CMsgAODPlayingWaveFileStateChanged"> {
 public:
  CMsgAODPlayingWaveFileStateChanged() = default;
  CMsgAODPlayingWaveFileStateChanged(bool playing, const std::string& fileName, std::uint32_t secondsTotal,
                                     std::uint32_t secondsPlayed)
      : FileName(fileName), Playing(playing), SecondsPlayed(secondsPlayed), SecondsTotal(secondsTotal) {}

  void describe(SERI::ISerContext& context) override;
  const std::string& getFileName() const noexcept { return FileName; }
  bool isPlaying() const noexcept { return Playing; }
  std::uint32_t getSecondsPlayed() const noexcept { return SecondsPlayed; }
  std::uint32_t getSecondsTotal() const noexcept { return SecondsTotal; }

  using CMsgAODPlayingWaveFileStateChangedSender =
      MSGI::TSenderOf<CMsgAODPlayingWaveFileStateChanged, bool, const std::string&, std::uint32_t, std::uint32_t>;
  using CMsgAODPlayingWaveFileStateChangedReceiver = Receiver;

  std::string FileName;
  bool Playing = false;
  std::uint32_t SecondsPlayed = 0;
  std::uint32_t SecondsTotal = 0;
};

using CAodMessages = MSGI::TMessageClasses<CMsgAODStartPlayingWaveFile, CMsgAODStopPlayingWaveFile,
                                           CMsgAODPlayingWaveFileStateChanged>;

}  // namespace AODI
