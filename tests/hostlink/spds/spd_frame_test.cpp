// Cutting messages into frames: the sizes each port allows, the header bytes.
#include "hostlink/spds/spd_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace spd_frame_test {
namespace {

// Cuts messages with CSpdOutgoingMessage and checks frame sizes, header fields and the joined
// payload. restart comes before the first getFrame; nextFrame then moves on, and returns false
// when the last frame has been reached.
struct CCut {
  std::uint8_t port;
  std::size_t size;
  std::vector<std::size_t> payloads;
};

TEST(SpdFrame, MessagesAreCutIntoTheLargestFramesTheirPortAllows) {
  // Port 89 takes 1893 payload bytes a frame, the other ports here 1886: 4000 bytes on port 5 make
  // 1886 + 1886 + 228, and 1893 bytes fit one frame on 89 but need 1886 + 7 on 88.
  const std::array cases{
      CCut{5, 3, {3}},
      CCut{6, 1886, {1886}},
      CCut{6, 1887, {1886, 1}},
      CCut{5, 4000, {1886, 1886, 228}},
      CCut{89, 1893, {1893}},
      CCut{89, 1894, {1893, 1}},
      CCut{88, 1893, {1886, 7}},
  };
  for (const CCut& c : cases) {
    std::string payload(c.size, '\0');
    // The pattern repeats every 256 bytes and 1886 is no multiple of that, so a frame repeated or
    // out of place shows in the joined bytes.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    SPDS::CSpdOutgoingMessage message(c.port, std::string(payload), nullptr);
    // Cut twice: a restart finds the message as it was before the first cut.
    for (int round = 0; round < 2; ++round) {
      message.restart();
      std::vector<std::size_t> cut;
      std::string joined;
      do {
        const std::string_view frame = message.getFrame();
        const SPDS::CSpdFrameHeader h = SPDS::CSpdFrameHeader::parse(frame);
        EXPECT_EQ(h.port, c.port);
        EXPECT_EQ(h.reserved, 0);
        EXPECT_EQ(h.length, frame.size() - SPDS::kHeaderSize);
        cut.push_back(h.length);
        joined += frame.substr(SPDS::kHeaderSize);
        EXPECT_EQ(h.last, message.isLast() ? 1 : 0);
      } while (message.nextFrame());
      EXPECT_EQ(cut, c.payloads) << "port " << int(c.port) << ", " << c.size << " bytes, round " << round;
      EXPECT_TRUE(joined == payload) << "port " << int(c.port) << ", " << c.size << " bytes, round " << round;
      EXPECT_TRUE(message.isLast());
    }
  }
}

TEST(SpdFrame, AThreeByteMessageLeavesAsTenBytes) {
  SPDS::CSpdOutgoingMessage message(5, std::string("\x01\x02\x03", 3), nullptr);
  message.restart();
  // Seven header bytes: port 5, reserved 0, last 1, then the length 3 in four bytes, lowest first.
  // The explicit 10 keeps the zero bytes, which would otherwise end the string.
  EXPECT_EQ(message.getFrame(), std::string("\x05\x00\x01\x03\x00\x00\x00\x01\x02\x03", 10));
  EXPECT_FALSE(message.nextFrame());
}

TEST(SpdFrame, ARestartCutsTheMessageFromItsBeginningAgain) {
  SPDS::CSpdOutgoingMessage message(5, std::string(1887, 'x'), nullptr);
  message.restart();
  ASSERT_TRUE(message.nextFrame());
  ASSERT_TRUE(message.isLast());
  message.restart();
  EXPECT_FALSE(message.isLast());
  // The first frame again: 1886 payload bytes and the header's 7.
  EXPECT_EQ(message.getFrame().size(), 1893u);
}

}  // namespace
}  // namespace spd_frame_test
