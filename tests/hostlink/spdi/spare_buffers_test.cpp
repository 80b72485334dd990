// The host link's spare message buffers: which rooms are kept and handed out
// again, and that large messages received and written take turns in them
// instead of being made anew.
#include "hostlink/spdi/spare_buffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlink/spdi/protokoll_port.h"

namespace spare_buffers_test {
namespace {

using SPDI::CSpareBuffers;

constexpr std::size_t kKiB = 1024;

std::string withRoom(std::size_t room) {
  std::string bytes;
  bytes.reserve(room);
  bytes.assign(room / 2, 'x');
  return bytes;
}

// Keeps every message a writer hands over.
class CKeepingSender final : public SPDI::CSpdSender {
 public:
  bool send(std::uint8_t, std::string&& message, SPDI::IProtokollCB*) override {
    messages.push_back(std::move(message));
    return true;
  }
  bool sendPart(std::uint8_t port, std::string&& part, SPDI::IProtokollCB* callback, bool) override {
    return send(port, std::move(part), callback);
  }
  std::vector<std::string> messages;
};

class SpareBuffers : public ::testing::Test {
 protected:
  void SetUp() override { SPDI::spareBuffers().clear(); }
  void TearDown() override { SPDI::spareBuffers().clear(); }
};

TEST_F(SpareBuffers, OnlyLargeRoomsAreKeptAndOnlyAsManyAsTheStockHolds) {
  struct CGive {
    const char* what;
    std::vector<std::size_t> rooms;
    std::size_t kept;
    std::size_t keptBytes;
  };
  const std::vector<CGive> cases{
      {"a small room goes", {16 * kKiB - 1}, 0, 0},
      {"the smallest kept room", {16 * kKiB}, 1, 16 * kKiB},
      {"a room beyond the stock's bytes goes", {4096 * kKiB + 1}, 0, 0},
      {"the largest kept room", {4096 * kKiB}, 1, 4096 * kKiB},
      {"four rooms at most", {16 * kKiB, 32 * kKiB, 64 * kKiB, 128 * kKiB, 256 * kKiB}, 4, 240 * kKiB},
      {"no room past the stock's bytes", {3072 * kKiB, 1024 * kKiB, 16 * kKiB}, 2, 4096 * kKiB},
  };
  for (const CGive& c : cases) {
    SPDI::spareBuffers().clear();
    for (const std::size_t room : c.rooms) {
      std::string bytes = withRoom(room);
      ASSERT_GE(bytes.capacity(), room);
      // The test's rooms are exact for the rules above to hold.
      ASSERT_LT(bytes.capacity(), room + 64) << c.what;
      SPDI::spareBuffers().give(std::move(bytes));
    }
    EXPECT_EQ(SPDI::spareBuffers().getCount(), c.kept) << c.what;
    EXPECT_LE(SPDI::spareBuffers().getKeptBytes(), c.keptBytes + 64 * c.kept) << c.what;
    EXPECT_GE(SPDI::spareBuffers().getKeptBytes(), c.keptBytes) << c.what;
  }
}

TEST_F(SpareBuffers, ATakerGetsTheLeastRoomThatFitsEmptied) {
  for (const std::size_t room : {std::size_t{64} * kKiB, std::size_t{256} * kKiB, std::size_t{32} * kKiB}) {
    SPDI::spareBuffers().give(withRoom(room));
  }
  const std::string taken = SPDI::spareBuffers().take(40 * kKiB);
  EXPECT_TRUE(taken.empty());
  EXPECT_GE(taken.capacity(), 64 * kKiB);
  EXPECT_LT(taken.capacity(), 256 * kKiB);
  EXPECT_EQ(SPDI::spareBuffers().getCount(), 2u);
  // None fits: the taker makes its own.
  const std::string none = SPDI::spareBuffers().take(512 * kKiB);
  EXPECT_EQ(none.capacity(), std::string().capacity());
  EXPECT_EQ(SPDI::spareBuffers().getCount(), 2u);
}

// A taker that writes over what it takes may have the bytes left in: the
// room's size and bytes are as they were given.
TEST_F(SpareBuffers, ATakerThatWritesOverTheBytesGetsThemAsTheyWereGiven) {
  SPDI::spareBuffers().give(withRoom(64 * kKiB));
  const std::string taken = SPDI::spareBuffers().takeWithBytes(48 * kKiB);
  EXPECT_GE(taken.capacity(), 64 * kKiB);
  EXPECT_TRUE(taken == std::string(32 * kKiB, 'x'));
  EXPECT_EQ(SPDI::spareBuffers().getCount(), 0u);
  EXPECT_EQ(SPDI::spareBuffers().takeWithBytes(16 * kKiB).capacity(), std::string().capacity());
}

// The room of a large message read and let go is the room the next large
// message written is made in.
TEST_F(SpareBuffers, ALargeMessageLetGoLendsItsRoomToTheNextOneWritten) {
  std::string received = withRoom(100 * kKiB);
  const char* const room = received.data();
  { SPDI::TReaderPtr reader(new SPDI::CSpdReader(std::move(received))); }
  ASSERT_EQ(SPDI::spareBuffers().getCount(), 1u);

  CKeepingSender sender;
  const std::string payload(80 * kKiB, 'p');
  {
    SPDI::TWriterPtr writer(new SPDI::CSpdWriter(5, nullptr, sender));
    writer->writeUChar(7);
    (void)writer->writeRaw(payload.data(), static_cast<std::int32_t>(payload.size()));
  }
  ASSERT_EQ(sender.messages.size(), 1u);
  EXPECT_EQ(sender.messages[0].data(), room);
  EXPECT_TRUE(sender.messages[0] == "\x07" + payload);
  EXPECT_EQ(SPDI::spareBuffers().getCount(), 0u);
}

// A small message keeps its own room; the stock is left for large ones.
TEST_F(SpareBuffers, ASmallWriteLeavesTheStockAlone) {
  SPDI::spareBuffers().give(withRoom(100 * kKiB));
  CKeepingSender sender;
  {
    SPDI::TWriterPtr writer(new SPDI::CSpdWriter(5, nullptr, sender));
    (void)writer->writeRaw("abc", 3);
  }
  ASSERT_EQ(sender.messages.size(), 1u);
  EXPECT_EQ(sender.messages[0], "abc");
  EXPECT_EQ(SPDI::spareBuffers().getCount(), 1u);
}

}  // namespace
}  // namespace spare_buffers_test
