// The audio output's messages: the start message is sent either for a wave
// file (sound number 0) or for a numbered sound (no file name), the start and
// the playing state stream their attributes in their own order, every message
// comes back whole from the attribute XML and the byte stream, and the
// factory makes each by name.
#include "machine/aodi/aod_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/aodi/aodi_statics.h"
#include "support/factory_made.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace aod_messages_test {
namespace {

using namespace AODI;  // NOLINT: the three message classes
using Lines = std::vector<std::string>;
using vyxtest::EStreamForm;

class CAudioLog final : public CMsgAODStartPlayingWaveFile::Receiver,
                        public CMsgAODStopPlayingWaveFile::Receiver,
                        public CMsgAODPlayingWaveFileStateChanged::Receiver {
 public:
  void onMessage(CMsgAODStartPlayingWaveFile& m) override {
    note("start \"" + m.getFileName() + "\" " + std::to_string(m.getSoundEnum()) + " x" +
         std::to_string(m.getRepeat()));
  }
  void onMessage(CMsgAODStopPlayingWaveFile&) override { note("stop"); }
  void onMessage(CMsgAODPlayingWaveFileStateChanged& m) override {
    note(std::string(m.isPlaying() ? "playing " : "idle ") + m.getFileName() + " " +
         std::to_string(m.getSecondsPlayed()) + "/" + std::to_string(m.getSecondsTotal()));
  }
  Lines take() { return log_.take(); }

 private:
  void note(const std::string& line) { log_.add(line); }
  vyxtest::CStringLog log_;
};

class AodMessages : public vyxtest::ChannelRuntime {};

TEST_F(AodMessages, TheStartIsSentForAFileOrForASoundNeverBothAndEachMessageReachesItsReceivers) {
  MSGI::startMessageDelivery();
  vyxtest::CRunner& tester = thread("TESTER", 15);
  auto log = makeOn<CAudioLog>(tester);
  tester.run([] {
    CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender start;
    (void)start.send(std::string("beep.wav"), 2);
    (void)start.send(9, 1);
    (void)CMsgAODStopPlayingWaveFile::CMsgAODStopPlayingWaveFileSender().send();
    (void)CMsgAODPlayingWaveFileStateChanged::CMsgAODPlayingWaveFileStateChangedSender().send(true, "song.wav",
                                                                                              30, 12);
  });
  EXPECT_EQ(log->take(), (Lines{"start \"beep.wav\" 0 x2", "start \"\" 9 x1", "stop", "playing song.wav 12/30"}));
  tester.run([&] { log.reset(); });
}

// Each name must come after the one before it in the attribute XML.
void expectOrder(const std::string& text, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(text.find("<" + names[i] + ">"), std::string::npos) << names[i] << " in " << text;
    if (i > 0) {
      EXPECT_LT(text.find("<" + names[i - 1] + ">"), text.find("<" + names[i] + ">")) << text;
    }
  }
}

TEST_F(AodMessages, TheStartStreamsSoundEnumBeforeRepeatAndTheStateSecondsTotalBeforeSecondsPlayed) {
  CMsgAODStartPlayingWaveFile start("beep.wav", 1, 0);
  CMsgAODPlayingWaveFileStateChanged state(true, "song.wav", 30, 12);
  expectOrder(vyxtest::writeInForm(EStreamForm::eAttributeXml, start), {"FileName", "SoundEnum", "Repeat"});
  expectOrder(vyxtest::writeInForm(EStreamForm::eAttributeXml, state),
              {"Playing", "FileName", "SecondsTotal", "SecondsPlayed"});
}

TEST_F(AodMessages, EveryMessageComesBackWholeFromBothFormsAndTheFactoryMakesEach) {
  for (const EStreamForm form : {EStreamForm::eAttributeXml, EStreamForm::eByteStream}) {
    SCOPED_TRACE(form == EStreamForm::eByteStream ? "byte stream" : "attribute XML");
    CMsgAODStartPlayingWaveFile start("beep.wav", 3, 7);
    CMsgAODStopPlayingWaveFile stop;
    CMsgAODPlayingWaveFileStateChanged state(true, "song.wav", 4000000000u, 12);
    CMsgAODStartPlayingWaveFile startBack;
    CMsgAODStopPlayingWaveFile stopBack;
    CMsgAODPlayingWaveFileStateChanged stateBack;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, start), startBack), SERI::eStateOk);
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, stop), stopBack), SERI::eStateOk);
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, state), stateBack), SERI::eStateOk);
    EXPECT_EQ(startBack.getFileName(), "beep.wav");
    EXPECT_EQ(startBack.getRepeat(), 3u);
    EXPECT_EQ(startBack.getSoundEnum(), 7);
    EXPECT_TRUE(stateBack.isPlaying());
    EXPECT_EQ(stateBack.getFileName(), "song.wav");
    EXPECT_EQ(stateBack.getSecondsTotal(), 4000000000u) << "unsigned 32 bits";
    EXPECT_EQ(stateBack.getSecondsPlayed(), 12u);
  }
  AODI::registerMessages();
  vyxtest::expectFactoryMakes({"CMsgAODStartPlayingWaveFile", "CMsgAODStopPlayingWaveFile",
                               "CMsgAODPlayingWaveFileStateChanged"});
}

}  // namespace
}  // namespace aod_messages_test
