// The emulated audio output writes each sound request as one line of its
// own trace source and counts it.
#include "emulator/pfe/audio_sink.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "support/trace_capture.h"

namespace audio_sink_test {
namespace {

class AudioSink : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    emulator_ = &thread("PFE", 12);
    ui_ = &thread("UI", 10);
    emulator_->run([this] { sink_ = std::make_unique<PFE::CAudioSink>(); });
    ui_->run([this] { sender_ = std::make_unique<AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender>(); });
  }
  void TearDown() override {
    ui_->run([this] { sender_.reset(); });
    emulator_->run([this] { sink_.reset(); });
    ChannelRuntime::TearDown();
  }
  vyxtest::CRunner* emulator_ = nullptr;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<PFE::CAudioSink> sink_;
  std::unique_ptr<AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender> sender_;
};

TEST_F(AudioSink, EachRequestIsTracedAsItsSoundAndRepeatAndCounted) {
  vyxtest::CTraceCapture trace;
  ui_->run([this] {
    (void)sender_->send(3, 1);
    (void)sender_->send(12, 2);
    (void)sender_->send(std::string("bell.wav"), 1);
  });
  EXPECT_EQ(sink_->getRequestCount(), 3u);
  EXPECT_EQ(trace.count("PFEAudio"), 3u);
  EXPECT_EQ(trace.count("sound 3 repeat 1"), 1u);
  EXPECT_EQ(trace.count("sound 12 repeat 2"), 1u);
  EXPECT_EQ(trace.count("sound 0 repeat 1 file bell.wav"), 1u);
}

TEST_F(AudioSink, TheSourceShowsEveryRequestByDefault) {
  EXPECT_EQ(PFE::CAudioSink::traceSource().getLevel(), TCSI::eTraceInfo);
  EXPECT_STREQ(PFE::CAudioSink::traceSource().getName(), "PFEAudio");
}

}  // namespace
}  // namespace audio_sink_test
