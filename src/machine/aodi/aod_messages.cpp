/*
 * Lists the attributes of the start and state messages for serialization and builds the start
 * message for both sender overloads.
 */
#include "machine/aodi/aod_messages.h"

namespace AODI {

void CMsgAODStartPlayingWaveFile::describe(SERI::ISerContext& context) {
  // The call order sets the attribute order, not the member declarations: SoundEnum comes before
  // Repeat here.
  MSGI::describeSimple(context, "FileName", FileName);
  MSGI::describeSimple(context, "SoundEnum", SoundEnum);
  MSGI::describeSimple(context, "Repeat", Repeat);
}

std::uint32_t CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender::send(const std::string& fileName,
                                                                                  std::uint32_t repeat) {
  return IMsgSender::send(new CMsgAODStartPlayingWaveFile(fileName, repeat, 0));
}

std::uint32_t CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender::send(std::int32_t soundEnum,
                                                                                  std::uint32_t repeat) {
  // The constructor takes repeat before soundEnum, and swapped integers could still compile. For
  // example, send(7, 1) with a signed 7 builds an empty name, Repeat 1 and SoundEnum 7.
  return IMsgSender::send(new CMsgAODStartPlayingWaveFile(std::string(), repeat, soundEnum));
}

void CMsgAODPlayingWaveFileStateChanged::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "Playing", Playing);
  MSGI::describeSimple(context, "FileName", FileName);
  MSGI::describeSimple(context, "SecondsTotal", SecondsTotal);
  MSGI::describeSimple(context, "SecondsPlayed", SecondsPlayed);
}

}  // namespace AODI
