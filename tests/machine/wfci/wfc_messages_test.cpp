// The wireless foot control's pairing messages: each reaches every receiver
// of its channel with what it was sent with, the acceptance streams "ID"
// before "Accept", every message comes back whole from the attribute XML and
// the byte stream, and the factory makes each by name.
#include "machine/wfci/wfc_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/wfci/wfci_statics.h"
#include "support/factory_made.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace wfc_messages_test {
namespace {

using namespace WFCI;  // NOLINT: the four message classes
using Lines = std::vector<std::string>;
using vyxtest::EStreamForm;

// One receiver class listens on four channels and turns each delivery into a line of text, so
// content and order across the channels are checked by comparing lists. The first test sends real
// messages on a runtime thread to two such receivers. The other two need no receiver: they write
// messages into a stream form and examine the text, or read it back into fresh objects. The
// factory check depends on the messages having been registered by name.
class CPairingLog final : public CMsgWFCNewFootControlDetected::Receiver,
                          public CMsgWFCNewFootControlPedalPressed::Receiver,
                          public CMsgWFCAcceptNewFootControl::Receiver,
                          public CMsgWFCRejectAllFeetControls::Receiver {
 public:
  void onMessage(CMsgWFCNewFootControlDetected& m) override { note("detected " + m.getID()); }
  void onMessage(CMsgWFCNewFootControlPedalPressed& m) override { note("pedal " + m.getID()); }
  // The flag is written out as a word, so FC-3 sent with false gives "accept FC-3 false" and a
  // flag lost on the way would show.
  void onMessage(CMsgWFCAcceptNewFootControl& m) override {
    note("accept " + m.getID() + (m.getAccept() ? " true" : " false"));
  }
  void onMessage(CMsgWFCRejectAllFeetControls&) override { note("reject all"); }
  Lines take() { return log_.take(); }

 private:
  void note(const std::string& line) { log_.add(line); }
  vyxtest::CStringLog log_;
};

// Adds nothing to the runtime; it gives these tests a suite name of their own.
class WfcMessages : public vyxtest::ChannelRuntime {};

TEST_F(WfcMessages, EachReachesEveryReceiverWithWhatItWasSentWith) {
  MSGI::startMessageDelivery();
  vyxtest::CRunner& tester = thread("TESTER", 15);
  // Both receivers live on the thread that also sends, and they are destroyed there again at the
  // end of the test.
  auto first = makeOn<CPairingLog>(tester);
  auto second = makeOn<CPairingLog>(tester);
  // The senders are temporaries that last for one statement, so a message must arrive even though
  // its sender is already gone when the next one is sent.
  tester.run([] {
    (void)CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender().send("FC-1");
    (void)CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender().send("FC-2");
    (void)CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender().send("FC-2", true);
    (void)CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender().send("FC-3", false);
    (void)CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsSender().send();
  });
  const Lines all{"detected FC-1", "pedal FC-2", "accept FC-2 true", "accept FC-3 false", "reject all"};
  // The logs are read without draining the clock first, so this relies on the deliveries being
  // finished when run() returns. Two equal lists show that one receiver does not use up a message
  // meant for both.
  EXPECT_EQ(first->take(), all);
  EXPECT_EQ(second->take(), all);
  tester.run([&] {
    first.reset();
    second.reset();
  });
}

TEST_F(WfcMessages, TheAcceptanceStreamsIDBeforeAccept) {
  CMsgWFCAcceptNewFootControl accept("FC-9", true);
  const std::string text = vyxtest::writeInForm(EStreamForm::eAttributeXml, accept);
  // Both tags must be found before their places are compared: a missing "<Accept>" would give
  // npos, the largest value, and the order check below would pass.
  ASSERT_NE(text.find("<ID>"), std::string::npos) << text;
  ASSERT_NE(text.find("<Accept>"), std::string::npos) << text;
  EXPECT_LT(text.find("<ID>"), text.find("<Accept>")) << text;
}

TEST_F(WfcMessages, EveryMessageComesBackWholeFromBothFormsAndTheFactoryMakesEach) {
  for (const EStreamForm form : {EStreamForm::eAttributeXml, EStreamForm::eByteStream}) {
    SCOPED_TRACE(form == EStreamForm::eByteStream ? "byte stream" : "attribute XML");
    CMsgWFCNewFootControlDetected detected("FC-1");
    // The blanks are there to show a text that is cut at a separator: it would come back as "FC".
    CMsgWFCNewFootControlPedalPressed pedal("FC 2 with blanks");
    CMsgWFCAcceptNewFootControl accept("FC-3", true);
    CMsgWFCRejectAllFeetControls reject;
    // The targets start out default-constructed, so the IDs compared below can come from nowhere
    // but the stream.
    CMsgWFCNewFootControlDetected detectedBack;
    CMsgWFCNewFootControlPedalPressed pedalBack;
    CMsgWFCAcceptNewFootControl acceptBack;
    CMsgWFCRejectAllFeetControls rejectBack;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, detected), detectedBack), SERI::eStateOk);
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, pedal), pedalBack), SERI::eStateOk);
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, accept), acceptBack), SERI::eStateOk);
    // This message has no content to compare, so the state of the read is its whole check.
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, reject), rejectBack), SERI::eStateOk);
    EXPECT_EQ(detectedBack.getID(), "FC-1");
    EXPECT_EQ(pedalBack.getID(), "FC 2 with blanks");
    EXPECT_EQ(acceptBack.getID(), "FC-3");
    EXPECT_TRUE(acceptBack.getAccept());
  }
  // The factory is asked by name, so the names have to be registered first.
  WFCI::registerMessages();
  vyxtest::expectFactoryMakes({"CMsgWFCNewFootControlDetected", "CMsgWFCNewFootControlPedalPressed",
                               "CMsgWFCAcceptNewFootControl", "CMsgWFCRejectAllFeetControls"});
}

}  // namespace
}  // namespace wfc_messages_test
