// The serial protocol over a channel whose host the test plays: joining the
// host's frames, finding the step again after bad headers, the bounds on
// memory, the sender's order, outcomes and time-out, the control port and the
// nested Monitor channel.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hostlink/spdi/protokoll_port.h"
#include "hostlink/spdi/spare_buffers.h"
#include "hostlink/spds/spd_trace.h"
#include "spd_fixture.h"

namespace spd_link_test {
namespace {

using vyxtest::frameBytes;
using vyxtest::headerBytes;
using Texts = std::vector<std::string>;
using vyxtest::CPortUser;

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// ---------------------------------------------------------------- joining

struct CJoinCase {
  const char* what;
  std::vector<std::string> frames;
  Texts heard;
};

class SpdJoining : public vyxtest::SpdRuntime {};

TEST_F(SpdJoining, FramesOfEachPortAreJoinedIntoItsMessages) {
  const std::vector<CJoinCase> cases{
      {"one frame", {frameBytes(5, 1, "ok")}, {"5 received ok"}},
      {"interleaved ports",
       {frameBytes(2, 0, "ab"), frameBytes(1, 1, "x"), frameBytes(2, 1, "cd")},
       {"1 received x", "2 received abcd"}},
      {"three frames", {frameBytes(5, 0, "a"), frameBytes(5, 0, "b"), frameBytes(5, 1, "c")},
       {"5 received abc"}},
      {"a port nobody opened", {frameBytes(3, 1, "zz"), frameBytes(5, 1, "next")}, {"5 received next"}},
      {"any reserved byte", {frameBytes(5, 1, "r", 0xAB)}, {"5 received r"}},
      {"the largest frame", {frameBytes(5, 1, repeat('m', 1886))}, {"5 received " + repeat('m', 1886)}},
      {"a Monitor number on the Main link", {frameBytes(80, 1, "m")}, {}},
  };
  open(1);
  open(2);
  open(5);
  connect();
  for (const CJoinCase& c : cases) {
    hearing_.clear();
    std::string stream;
    for (const std::string& f : c.frames) stream += f;
    feed(stream);
    EXPECT_EQ(hearing_.log(), c.heard) << c.what;
    EXPECT_EQ(host_.unread(), 0u) << c.what;
  }
}

TEST_F(SpdJoining, AClosedPortDropsItsFramesAndWorksWhenOpenedAgain) {
  CPortUser& first = open(5);
  connect();
  manager_->closePort(first.port());
  feed(frameBytes(5, 1, "lost"));
  CPortUser& second = open(5);
  (void)second;
  feed(frameBytes(5, 1, "found"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received found"});
}

// A payload is received straight into the message its port is joining. When
// it has not come with its header, the message waits with the receiver until
// it does; what happens to the port or the link meanwhile decides where the
// message ends up.
TEST_F(SpdJoining, APayloadThatComesAfterItsHeaderJoinsTheMessageOfItsPortAsItIsThen) {
  enum class EMeanwhile { eNothing, ePortOpenedAnew, ePortClosed, eLinkLostAndBack };
  struct CCase {
    const char* what;
    EMeanwhile meanwhile;
    Texts heard;
  };
  const std::vector<CCase> cases{
      {"nothing", EMeanwhile::eNothing, {"5 received abcdef"}},
      // The new port hears of the payload alone, not of what the old one joined.
      {"the port closed and opened anew", EMeanwhile::ePortOpenedAnew, {"5 received cdef"}},
      {"the port closed", EMeanwhile::ePortClosed, {"2 received next"}},
      // The message keeps what it had joined; the payload never came.
      {"the link lost and back", EMeanwhile::eLinkLostAndBack, {"2 lost", "5 lost", "5 received abef"}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    users_.clear();
    hearing_.clear();
    SetUp();
    open(2);
    CPortUser& first = open(5);
    connect();
    feed(frameBytes(5, 0, "ab") + headerBytes(5, 0, 2));
    switch (c.meanwhile) {
      case EMeanwhile::eNothing:
        feed("cd");
        break;
      case EMeanwhile::ePortOpenedAnew:
      case EMeanwhile::ePortClosed:
        manager_->closePort(first.port());
        if (c.meanwhile == EMeanwhile::ePortOpenedAnew) (void)open(5);
        feed("cd");
        break;
      case EMeanwhile::eLinkLostAndBack:
        host_.hangUp();
        oxf::VirtualClock::drain();
        connect();
        break;
    }
    feed(frameBytes(5, 1, "ef") + frameBytes(2, 1, "next"));
    Texts heard = c.heard;
    if (c.meanwhile != EMeanwhile::ePortClosed) heard.push_back("2 received next");
    EXPECT_EQ(hearing_.log(), heard);
    EXPECT_EQ(host_.unread(), 0u);
  }
}

// Frames that have arrived together are taken one after the other, a few
// hundred in one go and the rest after what else waits: none is lost, none
// is taken out of order, and the receiver reads the next frame as before.
TEST_F(SpdJoining, ABurstOfFramesIsJoinedWholeAndInOrder) {
  open(2);
  open(5);
  connect();
  std::string stream;
  Texts heard;
  for (int i = 0; i < 600; ++i) {
    const std::string text = "m" + std::to_string(i);
    if (i % 100 == 50) {
      // A message of port 2 around one of port 5.
      stream += frameBytes(2, 0, text) + frameBytes(5, 1, text) + frameBytes(2, 1, "!");
      heard.push_back("5 received " + text);
      heard.push_back("2 received " + text + "!");
    } else {
      stream += frameBytes(5, 1, text);
      heard.push_back("5 received " + text);
    }
  }
  feed(stream);
  EXPECT_EQ(hearing_.log(), heard);
  EXPECT_EQ(host_.unread(), 0u);
  hearing_.clear();
  feed(frameBytes(5, 1, "after"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received after"});
}

// ---------------------------------------------------------------- bad headers

struct CStreamCase {
  const char* what;
  std::string stream;
  const char* trace;  // a line that must be traced, or null
};

class SpdReceiver : public vyxtest::SpdRuntime {};

TEST_F(SpdReceiver, BadHeadersAreSkippedUntilAFrameStartsAgain) {
  const std::string good = frameBytes(5, 1, "ok");
  const std::vector<CStreamCase> cases{
      {"a length of 0", headerBytes(5, 1, 0) + good, "7 bytes on Main skipped to the next frame header"},
      {"a length beyond the port's frames", headerBytes(5, 1, 1887) + good,
       "7 bytes on Main skipped to the next frame header"},
      {"a carrier length on another port", headerBytes(6, 1, 1893) + good,
       "7 bytes on Main skipped to the next frame header"},
      {"ten bytes of noise", repeat('\xFF', 10) + good, "10 bytes on Main skipped to the next frame header"},
      {"noise holding a header with reserved bits", repeat('\xFF', 9) + headerBytes(5, 1, 3, 1) + good,
       "16 bytes on Main skipped to the next frame header"},
      {"noise holding a header with a last byte of 2", repeat('\xFF', 9) + headerBytes(5, 2, 3) + good,
       "16 bytes on Main skipped to the next frame header"},
  };
  open(5);
  connect();
  for (const CStreamCase& c : cases) {
    hearing_.clear();
    lines_->clear();
    feed(c.stream);
    EXPECT_EQ(hearing_.log(), Texts{"5 received ok"}) << c.what;
    EXPECT_TRUE(traced(c.trace)) << c.what;
    // The stream is in step again: a frame right after is read as one.
    hearing_.clear();
    feed(frameBytes(5, 1, "again"));
    EXPECT_EQ(hearing_.log(), Texts{"5 received again"}) << c.what;
  }
}

// The receiver parses the frames that lie whole in what the channel read
// ahead where they lie, and receives the rest: whatever the stream and
// however it arrives, the ports hear the same as when every header and
// payload is received, and the same lines are traced.
TEST_F(SpdReceiver, AStreamIsJoinedTheSameWhetherItsFramesAreParsedInPlaceOrReceived) {
  std::string burst;
  for (int i = 0; i < 700; ++i) {
    burst += frameBytes(i % 3 == 0 ? 2 : 5, i % 5 == 4 ? 1 : 0, "b" + std::to_string(i));
  }
  burst += frameBytes(2, 1, "!") + frameBytes(5, 1, "!");
  std::string large;
  for (int i = 0; i < 40; ++i) {
    large += frameBytes(5, i == 39 ? 1 : 0, repeat(static_cast<char>('A' + i % 26), 1886));
  }
  const std::string good = frameBytes(5, 1, "ok");
  const std::vector<CStreamCase> cases{
      {"frames of open ports and one not open",
       frameBytes(2, 0, "ab") + frameBytes(3, 1, "zz") + frameBytes(5, 1, "x") + frameBytes(2, 1, "cd"),
       nullptr},
      {"a burst beyond one step's share", burst, nullptr},
      {"a message of the largest frames", large, nullptr},
      {"a length of 0 among good frames", good + headerBytes(5, 1, 0) + good + good,
       "7 bytes on Main skipped to the next frame header"},
      {"a length beyond the port's frames among good frames", good + headerBytes(5, 1, 1887) + good,
       "7 bytes on Main skipped to the next frame header"},
      {"a frame one byte longer than the port's, whole", good + frameBytes(5, 1, repeat('L', 1887)) + good,
       "1894 bytes on Main skipped to the next frame header"},
      {"a frame of the carrier's length on another port, whole",
       good + frameBytes(5, 1, repeat('C', 1893)) + good, "1900 bytes on Main skipped to the next frame header"},
      {"noise between good frames", good + repeat('\xFF', 10) + good + good,
       "10 bytes on Main skipped to the next frame header"},
      {"noise holding a header with reserved bits", good + repeat('\xFF', 9) + headerBytes(5, 1, 3, 1) + good,
       "16 bytes on Main skipped to the next frame header"},
  };
  // Fed at once, and in pieces that cut headers and payloads.
  const std::vector<std::size_t> pieces{0, 1000, 5};
  for (const CStreamCase& c : cases) {
    for (const std::size_t piece : pieces) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      std::array<Texts, 2> heard;
      std::array<Texts, 2> lines;
      for (const bool inPlace : {false, true}) {
        TearDown();
        users_.clear();
        hearing_.clear();
        SetUp();
        host_.offerReadAhead(inPlace);
        const std::size_t takenBefore = host_.takenInPlace();
        // Port 2 answers its first message: where the answer's confirmation
        // falls among the messages heard shows where each step ended.
        open(2).answer = "re";
        open(5);
        connect();
        for (std::size_t at = 0; at < c.stream.size(); at += piece == 0 ? c.stream.size() : piece) {
          feed(std::string_view(c.stream).substr(at, piece == 0 ? c.stream.size() : piece));
        }
        feed(frameBytes(5, 1, "after"));
        heard[inPlace] = hearing_.log();
        lines[inPlace] = lines_->lines();
        EXPECT_EQ(host_.unread(), 0u);
        if (c.trace != nullptr) {
          EXPECT_TRUE(traced(c.trace)) << (inPlace ? "in place" : "received");
        }
        if (inPlace && piece == 0 && c.trace == nullptr) {
          EXPECT_GT(host_.takenInPlace() - takenBefore, c.stream.size() / 2)
              << "the frames were not parsed in place";
        }
        if (!inPlace) {
          EXPECT_EQ(host_.takenInPlace(), takenBefore);
        }
      }
      EXPECT_FALSE(heard[0].empty());
      EXPECT_EQ(heard[1], heard[0]);
      EXPECT_EQ(lines[1], lines[0]);
    }
  }
}

// One host at a time: a host that sends no whole frame for the idle time
// (silent, a byte now and then, or a frame cut short) is dropped with one
// line, and the next host is served; a whole frame starts the time anew.
TEST_F(SpdReceiver, AHostThatSendsNoWholeFrameForTheIdleTimeIsDroppedForTheNextHost) {
  struct SCase {
    const char* what;
    // Fed at each second from the connection on (empty: nothing).
    std::function<std::string(int second)> feedAt;
    // The second at whose end the link is dropped.
    int droppedAfter;
  };
  const std::string frame = frameBytes(5, 1, "ping");
  const std::vector<SCase> cases{
      {"silent", [](int) { return std::string(); }, 30},
      {"a byte a second", [](int) { return std::string(1, '\x05'); }, 30},
      {"a whole frame at 20 s, then silent",
       [&](int second) { return second == 20 ? frame : std::string(); }, 50},
      {"the start of a frame at 20 s",
       [&](int second) { return second == 20 ? frame.substr(0, 9) : std::string(); }, 30},
  };
  open(5);
  manager_->getContext(0)->setIdleTimeout(30000);
  int closes = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    lines_->clear();
    connect();
    int second = 0;
    for (; second < 60 && host_.closes() == closes; ++second) {
      const std::string bytes = c.feedAt(second);
      if (!bytes.empty()) feed(bytes);
      oxf::VirtualClock::advance(1000);
    }
    EXPECT_EQ(second, c.droppedAfter);
    ASSERT_EQ(host_.closes(), ++closes);
    EXPECT_EQ(host_.opens(), closes + 1) << "listening again";
    EXPECT_TRUE(traced("No whole frame on Main within 30000 ms: the link is dropped for the next host"));
  }
  hearing_.clear();
  connect();
  feed(frameBytes(5, 1, "next host"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received next host"});
}

// Without an idle time (the default of a context) a quiet link stays.
TEST_F(SpdReceiver, AQuietLinkStaysWithoutAnIdleTime) {
  open(5);
  connect();
  oxf::VirtualClock::advance(3600 * 1000);
  EXPECT_EQ(host_.closes(), 0);
  feed(frameBytes(5, 1, "still here"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received still here"});
}

TEST_F(SpdReceiver, ALinkWithoutAFrameHeaderIn65536BytesIsDroppedAndOpenedAgain) {
  open(5);
  connect();
  // The first header read and the 7 after it, then one byte at a time: the
  // window of 7 bytes holds no header, and 65,536 bytes were given up.
  feed(repeat('\xFF', 7 + 65535));
  EXPECT_EQ(host_.closes(), 0);
  feed(repeat('\xFF', 1));
  EXPECT_EQ(host_.closes(), 1);
  EXPECT_EQ(host_.opens(), 2);
  EXPECT_TRUE(traced("No frame header in 65536 bytes on Main: the link is dropped"));
  EXPECT_EQ(hearing_.log(), Texts{"5 lost"});
  hearing_.clear();
  connect();
  feed(frameBytes(5, 1, "back"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received back"});
}

TEST_F(SpdReceiver, LinkLossIsToldToEveryOpenPortInAscendingOrder) {
  open(22);
  open(5);
  open(2);
  open(81);
  connect();
  host_.hangUp();
  oxf::VirtualClock::drain();
  // The Monitor link rides on the carrier port and stays up.
  EXPECT_EQ(hearing_.log(), (Texts{"2 lost", "5 lost", "22 lost"}));
}

// ---------------------------------------------------------------- memory bounds

class SpdMemory : public vyxtest::SpdRuntime {
 protected:
  // A message of `size` bytes of port 5 as frames.
  static std::string messageFrames(std::size_t size, char fill) {
    std::string out;
    while (size > 0) {
      const std::size_t n = std::min<std::size_t>(size, 1886);
      size -= n;
      out += frameBytes(5, size == 0 ? 1 : 0, repeat(fill, n));
    }
    return out;
  }
  static std::string heardOf(std::size_t size, char fill) { return "5 received " + repeat(fill, size); }
};

// The port's user hears of the drop once, after its last frame, in its
// place among the messages.
TEST_F(SpdMemory, AMessageLargerThan4MiBIsDroppedWithItsLaterFramesAndItsUserHearsOfIt) {
  open(5);
  connect();
  feed(messageFrames((std::size_t{4} << 20) + 1, 'a') + frameBytes(5, 1, "after"));
  EXPECT_EQ(hearing_.log(), (Texts{"5 dropped", "5 received after"}));
  EXPECT_TRUE(traced("A message on port 5 was dropped: it is larger than 4194304 bytes"));
  hearing_.clear();
  feed(messageFrames(std::size_t{4} << 20, 'b'));
  EXPECT_EQ(hearing_.log(), Texts{heardOf(std::size_t{4} << 20, 'b')});
}

// A host that goes in the middle of a message too large to take leaves no
// rest behind: the next host's first message is its own.
TEST_F(SpdMemory, ALargeMessageCutByTheLinksLossDoesNotSwallowTheNextHostsFirstMessage) {
  open(5);
  connect();
  const std::string frames = messageFrames((std::size_t{4} << 20) + 4000, 'a');
  feed(std::string_view(frames).substr(0, frames.size() - 2000));
  EXPECT_TRUE(traced("A message on port 5 was dropped: it is larger than 4194304 bytes"));
  host_.hangUp();
  oxf::VirtualClock::drain();
  hearing_.clear();
  connect();
  feed(frameBytes(5, 1, "next host"));
  EXPECT_EQ(hearing_.log(), Texts{"5 received next host"});
}

// A message of several frames starts with the room of the port's last one:
// a smaller one after a larger one keeps no more room than it needs.
TEST_F(SpdMemory, MessagesAfterALargerOneAreWholeAndKeepNoRoomTheyDoNotNeed) {
  CPortUser& user = open(5);
  user.taking = false;
  connect();
  struct CSize {
    std::size_t size;
    char fill;
  };
  const std::vector<CSize> sizes{{100000, 'a'}, {4000, 'b'}, {100000, 'c'}, {1886, 'd'}, {200000, 'e'}};
  std::string stream;
  for (const CSize& m : sizes) stream += messageFrames(m.size, m.fill);
  feed(stream);
  for (const CSize& m : sizes) {
    SPDI::TReaderPtr message = user.port()->takeMessage();
    ASSERT_FALSE(message.isNull()) << m.fill;
    auto* reader = dynamic_cast<SPDI::CSpdReader*>(message.get());
    ASSERT_NE(reader, nullptr);
    std::string bytes(static_cast<std::size_t>(message->getRemaining()), '\0');
    (void)message->readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(bytes == repeat(m.fill, m.size)) << m.fill;
    EXPECT_LE(reader->capacity(), 2 * m.size) << m.fill;
  }
  EXPECT_TRUE(user.port()->takeMessage().isNull());
}

// A large message is joined in a room kept from one let go before, which
// still holds that one's bytes: the payloads write over them, and what the
// user takes is the message alone, whether the room held more bytes than the
// message, fewer, or has to grow for it.
TEST_F(SpdMemory, AMessageJoinedInAKeptRoomHoldsItsOwnBytesAlone) {
  struct CCase {
    const char* what;
    std::size_t before;  // the port's message before, whose size the room is asked for
    std::size_t keptBytes;
    std::size_t keptRoom;
    std::size_t size;
    std::size_t keptAfter;  // rooms kept once the message is joined
  };
  const std::vector<CCase> cases{
      {"a room with more bytes than the message", 100000, 150000, 150000, 100000, 0},
      {"a room with fewer bytes than the message", 150000, 10000, 200000, 150000, 0},
      {"a room the message outgrows", 100000, 100000, 100000, 250000, 0},
      // Its room goes back: the message is copied into one that fits.
      {"a message much smaller than the room", 200000, 300000, 300000, 30000, 1},
  };
  CPortUser& user = open(5);
  connect();
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    user.taking = true;
    hearing_.clear();
    feed(messageFrames(c.before, 'p'));
    ASSERT_EQ(hearing_.log(), Texts{heardOf(c.before, 'p')});
    SPDI::spareBuffers().clear();
    std::string kept;
    kept.reserve(c.keptRoom);
    kept.assign(c.keptBytes, 'z');
    SPDI::spareBuffers().give(std::move(kept));
    ASSERT_EQ(SPDI::spareBuffers().getCount(), 1u);
    user.taking = false;
    feed(messageFrames(c.size, 'm'));
    EXPECT_EQ(SPDI::spareBuffers().getCount(), c.keptAfter);
    SPDI::TReaderPtr message = user.port()->takeMessage();
    ASSERT_FALSE(message.isNull());
    std::string bytes(static_cast<std::size_t>(message->getRemaining()), '\0');
    (void)message->readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(bytes == repeat('m', c.size)) << bytes.size();
  }
  SPDI::spareBuffers().clear();
}

TEST_F(SpdMemory, MessagesNotTakenHoldAtMost8MiB) {
  CPortUser& user = open(5);
  user.taking = false;
  connect();
  const std::size_t three = std::size_t{3} << 20;
  feed(messageFrames(three, 'a') + messageFrames(three, 'b') + messageFrames(three, 'c'));
  EXPECT_EQ(hearing_.log(), (Texts{"5 waiting", "5 waiting", "5 dropped"}));
  EXPECT_TRUE(traced("A message on port 5 was dropped: 8388608 bytes of messages wait to be taken"));
  // Once one is taken there is room again.
  ASSERT_FALSE(user.port()->takeMessage().isNull());
  feed(messageFrames(three, 'd'));
  EXPECT_EQ(hearing_.log(), (Texts{"5 waiting", "5 waiting", "5 dropped", "5 waiting"}));
}

// A user that takes its messages more slowly than the host sends them: the
// receiver stops reading at the bound of messages not taken (the host's bytes
// wait in the channel), reads on as each is taken, loses none and keeps
// their order; the time it holds does not count as the host's silence.
class SpdHold : public vyxtest::SpdRuntime {
 protected:
  void holdsAndReadsOn(bool readAhead) {
    CPortUser& user = open(5);
    user.taking = false;
    host_.offerReadAhead(readAhead);
    manager_->getContext(0)->setIdleTimeout(2000);
    connect();
    constexpr std::size_t kBound = SPDS::kMaxUntakenMessages;
    std::string stream;
    for (std::size_t i = 0; i < kBound + 20; ++i) stream += frameBytes(5, 1, "m" + std::to_string(i));
    feed(stream);
    EXPECT_EQ(hearing_.log().size(), kBound);
    EXPECT_EQ(manager_->getContext(0)->getUntakenMessages(), kBound);
    EXPECT_GT(host_.unread(), 0u);
    // Held far longer than the idle time, the host is not dropped.
    oxf::VirtualClock::advance(5000);
    EXPECT_EQ(host_.closes(), 0);
    Texts taken;
    const auto takeOne = [&] {
      SPDI::TReaderPtr message = user.port()->takeMessage();
      if (message.isNull()) return false;
      std::string bytes(static_cast<std::size_t>(message->getRemaining()), '\0');
      (void)message->readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
      taken.push_back(bytes);
      return true;
    };
    ASSERT_TRUE(takeOne());
    oxf::VirtualClock::drain();
    EXPECT_EQ(hearing_.log().size(), kBound + 1) << "one more read once one was taken";
    while (takeOne()) oxf::VirtualClock::drain();
    EXPECT_EQ(host_.unread(), 0u);
    ASSERT_EQ(taken.size(), kBound + 20);
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], "m" + std::to_string(i));
    EXPECT_EQ(host_.closes(), 0);
  }
};

TEST_F(SpdHold, AtItsBoundOfMessagesNotTakenTheReceiverStopsReadingUntilOneIsTaken) { holdsAndReadsOn(false); }

TEST_F(SpdHold, FramesParsedInPlaceStopAtTheSameBound) { holdsAndReadsOn(true); }

// ---------------------------------------------------------------- sender

class SpdSender : public vyxtest::SpdRuntime {};

TEST_F(SpdSender, MessagesLeaveInOrderEachConfirmedOnceAfterItsLastFrame) {
  CPortUser& five = open(5);
  CPortUser& six = open(6);
  connect();
  host_.holdConfirmations();
  five.write(repeat('a', 4000));
  six.write("b");
  five.write("c");
  oxf::VirtualClock::drain();
  for (int i = 0; i < 2; ++i) {
    host_.confirm();
    oxf::VirtualClock::drain();
  }
  EXPECT_TRUE(hearing_.log().empty()) << "the 4000 bytes still lack their last frame";
  for (int i = 0; i < 3; ++i) {
    host_.confirm();
    oxf::VirtualClock::drain();
  }
  EXPECT_EQ(hearing_.log(), (Texts{"5 sent", "6 sent", "5 sent"}));
  const std::vector<vyxtest::CFrame> frames = vyxtest::sentFrames(host_);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0], (vyxtest::CFrame{5, false, repeat('a', 1886)}));
  EXPECT_EQ(frames[1], (vyxtest::CFrame{5, false, repeat('a', 1886)}));
  EXPECT_EQ(frames[2], (vyxtest::CFrame{5, true, repeat('a', 228)}));
  EXPECT_EQ(frames[3], (vyxtest::CFrame{6, true, "b"}));
  EXPECT_EQ(frames[4], (vyxtest::CFrame{5, true, "c"}));
}

// A channel that confirms each frame at once: the sender puts frame after
// frame into it in one go; the host gets the message whole and in order, its
// user hears once that it was sent.
TEST_F(SpdSender, AMessageOfManyFramesConfirmedAtOnceLeavesWholeAndIsConfirmedOnce) {
  CPortUser& five = open(5);
  connect();
  std::string message(600 * 1886 + 5, '\0');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>((i * 7 + i / 1886) % 251);
  five.write(message);
  five.write("next");
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), (Texts{"5 sent", "5 sent"}));
  const std::vector<vyxtest::CFrame> frames = vyxtest::sentFrames(host_);
  ASSERT_EQ(frames.size(), 602u);
  std::string joined;
  for (std::size_t i = 0; i < 601; ++i) {
    EXPECT_EQ(frames[i].port, 5) << i;
    EXPECT_EQ(frames[i].last, i == 600) << i;
    joined += frames[i].payload;
  }
  EXPECT_TRUE(joined == message) << "the frames do not carry the message in order";
  EXPECT_EQ(frames[601], (vyxtest::CFrame{5, true, "next"}));
}

TEST_F(SpdSender, AWriterWithNothingWrittenSendsNothingAndAFlushSendsAMessage) {
  CPortUser& five = open(5);
  connect();
  { SPDI::TWriterPtr unused = five.port()->openWriter(); }
  {
    SPDI::TWriterPtr writer = five.port()->openWriter();
    writer->writeUChar(1);
    writer->flush();
    writer->writeUChar(2);
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), (Texts{"5 sent", "5 sent"}));
  EXPECT_EQ(vyxtest::sentFrames(host_), (std::vector<vyxtest::CFrame>{{5, true, "\x01"}, {5, true, "\x02"}}));
}

// A message sent in parts is one message to the host: only the last
// part's last frame ends it; each part is confirmed as it leaves.
TEST_F(SpdSender, AMessageSentInPartsEndsOnlyWithItsLastPart) {
  CPortUser& five = open(5);
  connect();
  {
    SPDI::TWriterPtr writer = five.port()->openWriter();
    auto& parts = dynamic_cast<SPDI::CSpdWriter&>(*writer);
    const std::string first = repeat('a', 3000);
    (void)parts.writeRaw(first.data(), static_cast<std::int32_t>(first.size()));
    EXPECT_EQ(parts.sendPart(), 3000u);
    (void)parts.writeRaw("end", 3);
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), (Texts{"5 sent", "5 sent"}));
  EXPECT_EQ(vyxtest::sentFrames(host_), (std::vector<vyxtest::CFrame>{
                                            {5, false, repeat('a', 1886)}, {5, false, repeat('a', 1114)}, {5, true, "end"}}));
}

TEST_F(SpdSender, AMessageFailsAtOnceWhileTheLinkIsDown) {
  CPortUser& five = open(5);
  five.write("x");
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), Texts{"5 failed"});
  EXPECT_TRUE(host_.sentBytes().empty());
}

TEST_F(SpdSender, AFrameNotConfirmedWithin10000MsFailsEveryMessageAndReopensTheLink) {
  CPortUser& five = open(5);
  CPortUser& six = open(6);
  connect();
  host_.holdConfirmations();
  five.write("first");
  six.write("second");
  oxf::VirtualClock::advance(9990);
  EXPECT_TRUE(hearing_.log().empty());
  EXPECT_EQ(host_.closes(), 0);
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(hearing_.log(), (Texts{"5 lost", "6 lost", "5 failed", "6 failed"}));
  EXPECT_EQ(host_.closes(), 1);
  EXPECT_EQ(host_.opens(), 2) << "the link listens again";
  // The next host is served.
  hearing_.clear();
  host_.clearSent();
  connect();
  six.write("third");
  oxf::VirtualClock::drain();
  host_.confirm();
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), Texts{"6 sent"});
}

// Each frame has its own 10,000 ms: a message whose frames are confirmed
// slowly, each in time, is sent; after frames confirmed at once, a frame
// left unconfirmed is still caught by its time-out.
TEST_F(SpdSender, EveryFrameWaitingForItsConfirmationHasItsOwnTimeout) {
  CPortUser& five = open(5);
  connect();
  host_.holdConfirmations();
  five.write(repeat('a', 4000));
  oxf::VirtualClock::drain();
  for (int i = 0; i < 3; ++i) {
    oxf::VirtualClock::advance(6000);
    host_.confirm();
    oxf::VirtualClock::drain();
  }
  EXPECT_EQ(hearing_.log(), Texts{"5 sent"});
  EXPECT_EQ(host_.closes(), 0);
  EXPECT_EQ(vyxtest::sentFrames(host_).size(), 3u);

  hearing_.clear();
  host_.confirmAtOnce();
  five.write(repeat('b', 4000));
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), Texts{"5 sent"});
  host_.holdConfirmations();
  five.write("c");
  oxf::VirtualClock::advance(9990);
  EXPECT_EQ(hearing_.log(), Texts{"5 sent"});
  EXPECT_EQ(host_.closes(), 0);
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(hearing_.log(), (Texts{"5 sent", "5 lost", "5 failed"}));
  EXPECT_EQ(host_.closes(), 1);
}

TEST_F(SpdSender, ASenderHolding4MiBFailsFurtherMessagesAtOnce) {
  CPortUser& five = open(5);
  CPortUser& six = open(6);
  connect();
  host_.holdConfirmations();
  five.write(repeat('a', std::size_t{3} << 20));
  six.write(repeat('b', std::size_t{2} << 20));
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), Texts{"6 failed"});
  EXPECT_TRUE(traced("Messages fail at once: 4194304 bytes wait to be sent"));
}

// ---------------------------------------------------------------- control port

class SpdControlPort : public vyxtest::SpdRuntime {
 protected:
  // The values of the messages the machine sent on port 0.
  std::vector<std::vector<std::uint32_t>> replies() {
    std::vector<std::vector<std::uint32_t>> out;
    for (const vyxtest::CFrame& f : vyxtest::sentFrames(host_)) {
      if (f.port != 0) continue;
      std::vector<std::uint32_t> values(f.payload.size() / 4);
      std::memcpy(values.data(), f.payload.data(), values.size() * 4);
      out.push_back(values);
    }
    return out;
  }
  void command(std::string bytes) { feed(frameBytes(0, 1, bytes)); }
  static std::string value(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
};

TEST_F(SpdControlPort, CommandsAreAnsweredAsTheHostAsks) {
  struct CCommand {
    const char* what;
    std::string bytes;
    std::vector<std::vector<std::uint32_t>> replies;
  };
  const std::vector<CCommand> cases{
      {"ping while not monitoring", value(4), {{4}}},
      {"accepted without effect", value(5), {}},
      {"unknown", value(9), {}},
      {"short", std::string("\x03\x00", 2), {}},
      {"monitoring", value(3), {{1, 0}, {1, 5}, {1, 89}, {1, 80}}},
      {"ping while monitoring", value(4) + value(3), {{4}}},
  };
  open(5);
  open(80);
  connect();
  for (const CCommand& c : cases) {
    host_.clearSent();
    command(c.bytes);
    EXPECT_EQ(replies(), c.replies) << c.what;
  }
  EXPECT_TRUE(manager_->isMonitoring());
}

TEST_F(SpdControlPort, WhileMonitoringPortsOpeningAndClosingAreReported) {
  CPortUser& five = open(5);
  connect();
  command(value(3));
  host_.clearSent();
  open(22);
  manager_->closePort(five.port());
  open(85);
  oxf::VirtualClock::drain();
  EXPECT_EQ(replies(), (std::vector<std::vector<std::uint32_t>>{{1, 22}, {2, 5}, {1, 85}}));
}

TEST_F(SpdControlPort, AnOpenNumberIsNotOpenedTwice) {
  open(5);
  vyxtest::CHearing other;
  vyxtest::CPortUser second(other, 5);
  EXPECT_EQ(manager_->openPort(5, &second), nullptr);
  EXPECT_EQ(manager_->openPort(89, &second), nullptr) << "the carrier is the manager's";
}

// ---------------------------------------------------------------- nested channel

class SpdMonitor : public vyxtest::SpdRuntime {};

TEST_F(SpdMonitor, MonitorFramesTravelInsideCarrierMessages) {
  CPortUser& user = open(85);
  connect();
  user.write("hi");
  oxf::VirtualClock::drain();
  EXPECT_EQ(vyxtest::sentFrames(host_), (std::vector<vyxtest::CFrame>{{89, true, frameBytes(85, 1, "hi")}}));
  EXPECT_EQ(hearing_.log(), Texts{"85 sent"});
  hearing_.clear();
  feed(frameBytes(89, 1, frameBytes(85, 0, "y")));
  feed(frameBytes(89, 1, frameBytes(85, 1, "o")));
  EXPECT_EQ(hearing_.log(), Texts{"85 received yo"});
}

TEST_F(SpdMonitor, ALargeMonitorFrameFillsOneCarrierFrame) {
  CPortUser& user = open(81);
  connect();
  user.write(repeat('t', 1886));
  oxf::VirtualClock::drain();
  const std::vector<vyxtest::CFrame> frames = vyxtest::sentFrames(host_);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].payload.size(), 1893u);
  feed(frameBytes(89, 1, frameBytes(81, 1, repeat('u', 1886))));
  EXPECT_EQ(hearing_.log(), (Texts{"81 sent", "81 received " + repeat('u', 1886)}));
}

TEST_F(SpdMonitor, ACarrierMessageThatIsNotOneMonitorFrameDropsTheMonitorLink) {
  open(85);
  connect();
  const std::vector<std::string> bad{frameBytes(85, 1, "yo") + "x", "\x55\x00\x01",
                                     frameBytes(89, 1, frameBytes(85, 1, "a")).substr(0, 9)};
  for (const std::string& message : bad) {
    hearing_.clear();
    lines_->clear();
    feed(frameBytes(89, 1, message));
    EXPECT_EQ(hearing_.log(), Texts{"85 lost"});
    EXPECT_TRUE(traced("A message on port 89 is not one Monitor frame: the Monitor link is dropped"));
    hearing_.clear();
    feed(frameBytes(89, 1, frameBytes(85, 1, "fine")));
    EXPECT_EQ(hearing_.log(), Texts{"85 received fine"}) << "the Monitor link is back";
  }
}

TEST_F(SpdMonitor, WithoutAHostMonitorMessagesFailAfterTheFrameTimeoutAndTheLinkReconnects) {
  CPortUser& trace = open(80);
  CPortUser& other = open(85);
  trace.write("line 1");
  other.write("note");
  trace.write("line 2");
  oxf::VirtualClock::advance(9990);
  EXPECT_TRUE(hearing_.log().empty());
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(hearing_.log(), (Texts{"80 lost", "85 lost", "80 failed", "85 failed", "80 failed"}));
  hearing_.clear();
  connect();
  other.write("now");
  oxf::VirtualClock::drain();
  EXPECT_EQ(hearing_.log(), Texts{"85 sent"});
  EXPECT_EQ(vyxtest::sentFrames(host_), (std::vector<vyxtest::CFrame>{{89, true, frameBytes(85, 1, "now")}}));
}

TEST_F(SpdMonitor, ClosingTheManagerTellsTheUsersOfOpenPorts) {
  CPortUser& five = open(5);
  open(80);
  manager_->closePort(five.port());
  closeManager();
  EXPECT_EQ(hearing_.log(), Texts{"80 closed"});
}

}  // namespace
}  // namespace spd_link_test
