// The sewing window adapter's stitch editor: made once over a created
// sewing sub-application, told of its combination preview's snapshots, and
// let go with the adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "system/thm/thread_mgr.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

namespace stitch_editor_adapter_test {
namespace {

using vyxtest::CMsgBusRuntime;
using vyxtest::CRunner;
using vyxtest::ChannelRuntime;

// Checks how a sewing window adapter makes, shares and drops its stitch editor. Whatever touches
// the sub-application runs as a job on the "UI" runner: SetUp creates it there and starts its
// behaviour, and the tests build an adapter over it. An editor counts as connected while its
// address is among the combination preview's callbacks. TearDown goes the other way, the
// sub-application first and the message bus after it.
class CWin final : public UICSew::CUICSewWin {
 public:
  using CUICSewWin::CUICSewWin;
  void close() override {}
};

class StitchEditorAdapter : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("UI", 10);
    ui_->run([this] {
      app_ = std::make_unique<UICSew::CUICSewApp>();
      // A failed ASSERT returns from this lambda only, so SetUp itself goes on.
      ASSERT_TRUE(app_->create());
      // The lookup uses the current OS thread, so this has to stay inside the UI job to find the
      // UI thread.
      ASSERT_TRUE(app_->getContainer().startBehavior(
          THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId())));
    });
  }
  void TearDown() override {
    ui_->run([this] { app_->getContainer().terminate(); });
    // What the termination left queued is worked off while the sub-application still exists; only
    // then is it destroyed.
    oxf::VirtualClock::drain();
    ui_->run([this] { app_.reset(); });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  // Compares addresses and never follows the pointer, so it can be asked about an editor that is
  // already gone.
  bool listed(UICSew::CUIStitchEditor* editor) const {
    const auto& callbacks = app_->getSewControl()->getCombinationPreview()->getCallbacks();
    return std::find(callbacks.begin(), callbacks.end(), editor) != callbacks.end();
  }

  CMsgBusRuntime bus_;
  CRunner* ui_ = nullptr;
  std::unique_ptr<UICSew::CUICSewApp> app_;
};

TEST_F(StitchEditorAdapter, TheAdapterMakesOneEditorAndLetsItGo) {
  ui_->run([this] {
    auto win = std::make_unique<CWin>(app_.get());
    UICSew::CUIStitchEditor* editor = win->getStitchEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(win->getStitchEditor(), editor) << "the second call answers the same editor";
    // Still one after two calls: the second added no reference, and the raw pointer here holds
    // none.
    EXPECT_EQ(editor->getRefCount(), 1);
    EXPECT_TRUE(listed(editor)) << "the combination preview tells it of snapshots";
    // A snapshot loads its first pattern into the empty editor.
    MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
    combination->addPattern(0, 1, PARI::CReadParamSet()).addSegment(0, 1).addStitch(1000, 2000, 0, 0, false, true);
    editor->onSnapshot(combination);
    ASSERT_NE(editor->getFirst(), nullptr);
    win.reset();
    EXPECT_FALSE(listed(editor)) << "gone with the adapter";
  });
}

TEST_F(StitchEditorAdapter, AnAdapterWithoutASubApplicationHasNoEditor) {
  ui_->run([] {
    CWin win(nullptr);
    EXPECT_EQ(win.getStitchEditor(), nullptr);
  });
}

}  // namespace
}  // namespace stitch_editor_adapter_test
