// The embroidery messages: every class made by name, its attributes through
// the attribute XML writer and reader, what the kept classes keep, the
// channel's note when nobody listens, the stitch list a stitch-data message
// holds, and the hex dump of the module's send and receive data.
#include "embroidery/ebyi/eby_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "embroidery/ebyi/ebyi_statics.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"

namespace eby_messages_test {
namespace {

using namespace EBYI;
using Texts = std::vector<std::string>;
using vyxtest::EStreamForm;

// One message class: a message of it filled with values other than the
// defaults, its attribute names in order, and its kept message (none for a
// class that keeps nothing).
struct SMessageCase {
  const char* name;
  // Each call makes a new message that nobody holds yet, so the caller passes it to hold() or to a
  // send.
  std::function<MSGI::IMessage*()> filled;
  // In the order the writer puts them out: the round-trip test searches for each name from the
  // place of the one before, so a swapped pair fails.
  Texts attributes;
  // An empty function marks a class that keeps nothing. That differs from a function that answers
  // null, which means that nothing has been delivered yet.
  std::function<MSGI::IMessage*()> kept;
};

// The lookup happens when the function is called, not when the table is built, so one entry
// answers null before a delivery and the newest message after it. The pointer carries no reference
// of its own and is good only while the class keeps that message.
template <class T>
std::function<MSGI::IMessage*()> keptOf() {
  return [] { return static_cast<MSGI::IMessage*>(T::getLastMessage().get()); };
}

// The tests assert 22 rows and 6 kept classes, so a new row means changing those numbers too. A
// row with attributes needs at least one value that differs from the default, or the round-trip
// test fails.
const std::vector<SMessageCase>& messageCases() {
  // Some values probe the edges: the received data holds the bytes 0x01 and 0xFF around a letter,
  // and the stitch index 4000000000 lies above 2147483647, so it survives only as an unsigned
  // number.
  static const std::vector<SMessageCase> cases = {
      {"CMsgEBYHoopPosition", [] { return new CMsgEBYHoopPosition(-7, 8); }, {"PositionX", "PositionY"}, nullptr},
      {"CMsgEBYMoveHoopToPosition", [] { return new CMsgEBYMoveHoopToPosition(110, -195); },
       {"PositionX", "PositionY"}, nullptr},
      {"CMsgEBYStitchData", [] { return new CMsgEBYStitchData(); }, {}, nullptr},
      {"CMsgEBYEmbroideryTimes", [] { return new CMsgEBYEmbroideryTimes({1.5, 2.25}, {0.5}); },
       {"DesignLayerTimes", "DraftLayerTimes"}, nullptr},
      {"CMsgEBYReceiveData", [] { return new CMsgEBYReceiveData(std::string("\x01Z\xff", 3)); }, {"DataReceived"},
       nullptr},
      {"CMsgEBYRunningIsAllowed", [] { return new CMsgEBYRunningIsAllowed(true); }, {"IsAllowed"},
       keptOf<CMsgEBYRunningIsAllowed>()},
      {"CMsgEBYSendData", [] { return new CMsgEBYSendData("M12", 4); }, {"DataToSend", "ResponseSize"}, nullptr},
      {"CMsgEBYCalibrateModule", [] { return new CMsgEBYCalibrateModule(); }, {}, nullptr},
      {"CMsgEBYSetUartDeviceBaudrate", [] { return new CMsgEBYSetUartDeviceBaudrate("uartEmbroidery", 57600); },
       {"UartDeviceName", "Baudrate"}, nullptr},
      {"CMsgEBYTraceBufferElement", [] { return new CMsgEBYTraceBufferElement(); }, {}, nullptr},
      {"CMsgEBYIncreaseThreadTensionOnEbyStart", [] { return new CMsgEBYIncreaseThreadTensionOnEbyStart(); }, {},
       nullptr},
      {"CMsgEBYTriggerThreadTensionStrategy", [] { return new CMsgEBYTriggerThreadTensionStrategy(); }, {}, nullptr},
      {"CMsgEBYModuleSensorsActiveState", [] { return new CMsgEBYModuleSensorsActiveState(true, true); },
       {"XAxisSensorIsActive", "YAxisSensorIsActive"}, keptOf<CMsgEBYModuleSensorsActiveState>()},
      {"CMsgEBYErrorCode", [] { return new CMsgEBYErrorCode(4); }, {"ErrorCode"}, keptOf<CMsgEBYErrorCode>()},
      {"CMsgEBYWriteStitchIndexToEeprom", [] { return new CMsgEBYWriteStitchIndexToEeprom(); }, {}, nullptr},
      {"CMsgEBYStitchingStatus", [] { return new CMsgEBYStitchingStatus(4000000000U, 3, -2, 75); },
       {"StitchIndex", "LayerIndex", "LayerTime", "TotalTime"}, keptOf<CMsgEBYStitchingStatus>()},
      {"CMsgEBYStitchingStopped", [] { return new CMsgEBYStitchingStopped(6); }, {"StopReason"},
       keptOf<CMsgEBYStitchingStopped>()},
      {"CMsgEBYMoveToDefinedPosition", [] { return new CMsgEBYMoveToDefinedPosition(4); }, {"PositionId"}, nullptr},
      {"CMsgEBYMoveHoopToPositionAndSetStitchIndex",
       [] { return new CMsgEBYMoveHoopToPositionAndSetStitchIndex(-30, 40, 123); },
       {"PositionX", "PositionY", "StitchIndex"}, nullptr},
      {"CMsgEBYDetectHoop", [] { return new CMsgEBYDetectHoop(); }, {}, nullptr},
      {"CMsgEBYStitchingStarted", [] { return new CMsgEBYStitchingStarted(); }, {}, nullptr},
      {"CMsgEBYHoopStatus", [] { return new CMsgEBYHoopStatus(3, 2, -100, 200, true, true); },
       {"HoopType", "MovingStatus", "PosInHoopX", "PosInHoopY", "XSensorIsOk", "YSensorIsOk"},
       keptOf<CMsgEBYHoopStatus>()},
  };
  return cases;
}

// A counted message released when the test is done with it.
struct CMessageRelease {
  // Released rather than deleted, because a channel or a class's kept slot may hold the same
  // message.
  void operator()(MSGI::IMessage* message) const { message->release(); }
};
using TMessagePtr = std::unique_ptr<MSGI::IMessage, CMessageRelease>;
// Takes the reference that CMessageRelease later gives back; without the addRef the release would
// drop one that was not taken.
TMessagePtr hold(MSGI::IMessage* message) {
  message->addRef();
  return TMessagePtr(message);
}

// The tests compare messages through this text, so two messages count as equal when their
// attributes are written alike.
std::string textOf(MSGI::IMessage& message) { return vyxtest::writeInForm(EStreamForm::eAttributeXml, message); }

class EbyMessages : public vyxtest::ChannelRuntime {
 protected:
  // Kept messages belong to the classes, not to a test, so they are cleared before anything is
  // sent. Registration comes before the tests ask the factory for a class by name.
  void SetUp() override {
    ChannelRuntime::SetUp();
    EBYI::detail::forgetKeptMessages();
    registerMessages();
    MSGI::startMessageDelivery();
    worker_ = &thread("WORKER", 15);
  }
  void TearDown() override {
    // Cleared while the channel runtime still stands, ahead of the base's teardown.
    EBYI::detail::forgetKeptMessages();
    ChannelRuntime::TearDown();
  }

  // Sends the message on its own channel from the worker thread; answers
  // its sequence number.
  std::uint32_t sendOnWorker(MSGI::IMessage* message) {
    // Captured by reference and read right after run(), which therefore has to return only when
    // the send is over. The caller must not count on the message afterwards unless it holds a
    // reference.
    std::uint32_t number = 0;
    worker_->run([&] {
      MSGI::IMsgSender sender(&message->getChannel());
      number = sender.send(message);
    });
    return number;
  }

  // Borrowed from the base fixture, which hands it out by reference; it is not deleted here.
  vyxtest::CRunner* worker_ = nullptr;
};

// The filled message is written, its text is read into a default message made by name, and that
// one is written again. Equal texts show that no attribute was lost or changed on the way.
TEST_F(EbyMessages, TheFactoryMakesEveryClassAndItsAttributesGoThroughTheAttributeXmlForm) {
  ASSERT_EQ(messageCases().size(), 22U);
  for (const SMessageCase& c : messageCases()) {
    SCOPED_TRACE(c.name);
    const TMessagePtr written = hold(c.filled());
    const std::string text = textOf(*written);
    std::size_t at = 0;
    // A name may appear as "<Name>" or as "<Name " with more behind it. The form that is missing
    // gives npos, the largest size, so min picks the one that is there.
    for (const std::string& attribute : c.attributes) {
      // A collection's element carries its size.
      const std::size_t found = std::min(text.find("<" + attribute + ">", at), text.find("<" + attribute + " ", at));
      ASSERT_NE(found, std::string::npos) << attribute << " in order in " << text;
      at = found;
    }
    MSGI::IMessage* made = MSGI::IMsgFactory::instance().create(c.name);
    ASSERT_NE(made, nullptr);
    const TMessagePtr read = hold(made);
    EXPECT_STREQ(read->getClassName(), c.name);
    EXPECT_STREQ(read->getChannel().getName(), c.name);
    // Without attributes a filled and a default message have nothing to differ in, so the check is
    // left out.
    if (!c.attributes.empty()) {
      // Guards the last comparison: if the default text were already the same, a reader that did
      // nothing would pass.
      EXPECT_NE(textOf(*read), text) << "a default message differs";
    }
    vyxtest::readInForm(EStreamForm::eAttributeXml, text, *read);
    EXPECT_EQ(textOf(*read), text);
  }
}

TEST_F(EbyMessages, AMissingAttributeIsReportedByTheReader) {
  // Both messages live on the stack and are neither held nor sent, so no release can try to delete
  // them.
  CMsgEBYHoopStatus full(1, 1, 5, 6, false, true);
  std::string text = textOf(full);
  const std::size_t from = text.find("<PosInHoopY>");
  const std::size_t to = text.find("</PosInHoopY>");
  // Must hold before the length is worked out, since npos plus the size of the tag would wrap
  // round to a small number.
  ASSERT_NE(to, std::string::npos);
  // Cuts the whole element, tags included: written as "<PosInHoopY>6</PosInHoopY>" it is 12 + 1 +
  // 13 = 26 characters. The rest of the text stays whole, so the missing element is what the
  // reader reports.
  text.erase(from, to + std::string("</PosInHoopY>").size() - from);
  CMsgEBYHoopStatus read;
  EXPECT_NE(vyxtest::readInForm(EStreamForm::eAttributeXml, text, read), SERI::eStateOk);
}

TEST_F(EbyMessages, TheKeptClassesKeepTheirLastMessageForAnyReaderAndTheOthersNothing) {
  // Counted because rows without a kept function are skipped: a row that lost its function would
  // otherwise pass unnoticed.
  int keptClasses = 0;
  for (const SMessageCase& c : messageCases()) {
    SCOPED_TRACE(c.name);
    if (!c.kept) continue;
    ++keptClasses;
    EXPECT_EQ(c.kept(), nullptr) << "none before the first delivery";
    MSGI::IMessage* first = c.filled();
    // Taken before the send, as the test holds no reference to the message and may not read it
    // through this pointer later.
    const std::string text = textOf(*first);
    (void)sendOnWorker(first);
    MSGI::IMessage* last = c.kept();
    ASSERT_NE(last, nullptr) << "kept although nobody received it";
    EXPECT_EQ(textOf(*last), text);
    MSGI::IMessage* second = MSGI::IMsgFactory::instance().create(c.name);
    (void)sendOnWorker(second);
    // Compared by identity this time: the kept message must be the very object just sent, not the
    // filled one before it.
    EXPECT_EQ(c.kept(), second) << "the newer one replaces it";
  }
  EXPECT_EQ(keptClasses, 6);
}

TEST_F(EbyMessages, TheHoopStatusKeepsItsPositionApartFromTheMessage) {
  // Starts at a value the getter should overwrite, so the zeros below are really written by it.
  // They also need SetUp to have cleared the position left by a status of an earlier test.
  std::int32_t x = -1;
  std::int32_t y = -1;
  CMsgEBYHoopStatus::getLastPosInHoop(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  (void)sendOnWorker(new CMsgEBYHoopStatus(1, 1, 100, 200, true, true));
  (void)sendOnWorker(new CMsgEBYHoopStatus(1, 0, -3, 7, true, true));
  // The later status wins: 100, 200 from the first message has given way to -3, 7.
  CMsgEBYHoopStatus::getLastPosInHoop(x, y);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(CMsgEBYHoopStatus::getLastMessage()->getPosInHoopY(), 7);
}

TEST_F(EbyMessages, EveryClassNotesNoReceiverWhenNobodyListens) {
  for (const SMessageCase& c : messageCases()) {
    SCOPED_TRACE(c.name);
    // A capture for each class, so a line from the class before cannot satisfy this one.
    vyxtest::CLineCapture lines;
    MSGI::IMessage* message = c.filled();
    // Fetched while the message surely exists; after the send the level is reset through this
    // reference and not through the message.
    TCSI::CTraceSource& source = message->getChannel().getTraceSource();
    source.setLevel(TCSI::eTraceInfo);
    const std::uint32_t number = sendOnWorker(message);
    // The level belongs to the channel, which outlives this loop, so it is put back for the tests
    // that follow.
    source.resetLevel();
    EXPECT_TRUE(lines.has(std::to_string(number) + " No receiver!"));
  }
}

TEST_F(EbyMessages, AStitchDataMessageHoldsItsListUntilItGoes) {
  auto* stitches = new CEbyStitches(4);
  // The test's own reference keeps the list alive after the message goes, so its count can still
  // be read. It runs from 1 to 2 with the message, then back to 1.
  stitches->addRef();
  {
    const TMessagePtr message = hold(new CMsgEBYStitchData(stitches));
    EXPECT_EQ(stitches->getRefCount(), 2);
    EXPECT_EQ(static_cast<CMsgEBYStitchData&>(*message).getStitches(), stitches);
  }
  EXPECT_EQ(stitches->getRefCount(), 1);
  stitches->release();

  const TMessagePtr byName = hold(MSGI::IMsgFactory::instance().create("CMsgEBYStitchData"));
  EXPECT_EQ(static_cast<CMsgEBYStitchData&>(*byName).getStitches(), nullptr) << "clears the design";
}

// ---------------------------------------------------------------- hex dump

// Sends the module's data from the worker thread.
class CModuleData final : public CMsgEBYSendData::CMsgEBYSendDataSender,
                          public CMsgEBYReceiveData::CMsgEBYReceiveDataSender {};

// `count` bytes 0x00, 0x01, ... as the dump shows them, with the count after
// the 34th.
std::string dumped(std::size_t count) {
  // For 33 bytes the text ends with "0x20 " and no count; for 34 it ends with "0x21  ...34 ", and
  // for 40 it shows the same 34 bytes, then " ...40 ".
  std::string out;
  for (std::size_t i = 0; i < count && i < 34; ++i) {
    std::array<char, 8> hex{};
    (void)std::snprintf(hex.data(), hex.size(), "0x%02X ", static_cast<unsigned>(i));
    out += hex.data();
  }
  // At exactly 34 nothing is left out, yet the count is shown.
  if (count >= 34) out += " ..." + std::to_string(count) + " ";
  return out;
}

// The first byte is 0x00, so the data must travel by its length and not as a C string.
std::string bytes(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(i);
  return out;
}

class EbyHexDump : public EbyMessages {
 protected:
  // The text of the send line of the number after the sender's name, or
  // "no line".
  static std::string sentLine(vyxtest::CLineCapture& lines, std::uint32_t number) {
    for (const std::string& line : lines.lines()) {
      const std::size_t at = line.find("> ");
      if (at == std::string::npos) continue;
      const std::string text = line.substr(at + 2);
      // A match at position 0 only, so number 12 is not found in a line that starts with 112.
      if (text.rfind(std::to_string(number) + " >>> ", 0) != 0) continue;
      // The first ": " ends the sender's name. The blank in front of the class name stays in the
      // answer, which is why the expected texts begin with one.
      const std::size_t name = text.find(": ");
      return text.substr(name + 2);
    }
    return "no line";
  }
};

TEST_F(EbyHexDump, TheDataIsDumpedUpToTheThirtyFourthByteThenCounted) {
  CModuleData* module = nullptr;
  // Made, used and deleted on the worker thread, as are the other senders in these tests.
  worker_->run([&] { module = new CModuleData(); });
  // Nothing at all, the last size without a count, the first with one, and a size that is cut.
  for (const std::size_t count : {0U, 33U, 34U, 40U}) {
    SCOPED_TRACE(count);
    vyxtest::CLineCapture lines;
    CMsgEBYSendData::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
    CMsgEBYReceiveData::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
    std::uint32_t sent = 0;
    std::uint32_t received = 0;
    worker_->run([&] {
      // Both bases have a send, so each call must name the one it means; the plain name would be
      // ambiguous.
      sent = module->CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes(count), 7);
      received = module->CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(bytes(count));
    });
    CMsgEBYSendData::channel().getTraceSource().resetLevel();
    CMsgEBYReceiveData::channel().getTraceSource().resetLevel();
    EXPECT_EQ(sentLine(lines, sent), " CMsgEBYSendData DataToSend: " + dumped(count) + "ResponseSize: 7");
    EXPECT_EQ(sentLine(lines, received), " CMsgEBYReceiveData DataReceived: " + dumped(count));
  }
  worker_->run([&] { delete module; });
}

TEST_F(EbyHexDump, NothingIsDumpedWhileTheChannelTracesBelowItsMessageLevel) {
  // No level is set here, so the channel stays at its default; this depends on the other tests
  // resetting theirs.
  vyxtest::CLineCapture lines;
  const std::uint32_t number = sendOnWorker(new CMsgEBYSendData("AB", 2));
  EXPECT_EQ(sentLine(lines, number), "no line");
}

}  // namespace
}  // namespace eby_messages_test
