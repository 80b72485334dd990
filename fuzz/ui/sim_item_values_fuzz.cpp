// What the emulator announces and reports of its items is outside input: a
// host injects item values, of any size and NaN included. Whatever the
// announcements, values, hoop statuses and pointer positions, the
// simulation's models keep their bounds (800 stitches, 5000 samples a
// track) and every drawer paints at any scale and flags without a fault.
//
// The bytes are a program of steps, one byte choosing each:
//   0 announce item i: value, factor, range minimum and maximum (doubles)
//   1 report item i: value (double)
//   2 hoop status: x, y (int32, tenths)
//   3 pointer on the fabric's picture: press, release or move at x, y (int16)
//   4 the track manager's value (float)
//   5 the fabric picture's value (float)
//   6 draw every picture with the widget's value (float) and flags (uint16)
// and at the end every picture is drawn once more. Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "../../bench/core/bench_threads.h"
#include "embroidery/ebyi/eby_messages.h"
#include "emulator/pfei/item_messages.h"
#include "fuzz_target.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "support/settings_file.h"
#include "ui/framework/uif/panel.h"
#include "ui/service/uicsim/sim_bobbin_winder.h"
#include "ui/service/uicsim/sim_fabric.h"
#include "ui/service/uicsim/sim_item_model.h"
#include "ui/service/uicsim/sim_track_mgr.h"

namespace sim_item_values_fuzz {

namespace {

// Every item a model of the simulation follows, and one nobody does.
constexpr const char* kItems[] = {
    "FeedDogXPosition", "FeedDogYPosition", "FeedDogZPosition", "NeedleBar",      "NeedlePosition",
    "FabricPositionX",  "FabricPositionY",  "Handwheel",        "CNSWheel",       "TTAMotorAxis",
    "doNbcMagnet",      "NPXMotorAxis",     "FFYMotorAxis",     "FFXMotorAxis",   "UFYMotorAxis",
    "doMainMotorBrake", "MainDriveSpeed",   "BobbinWinderMotor", "BobbinWinderFillLevel", "Dial",
    "Nobody"};
constexpr std::size_t kMaxSteps = 256;
// Steps between two waits for the window thread, so that its queue never
// fills.
constexpr std::size_t kFlushEvery = 16;

class CInput {
 public:
  CInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const noexcept { return pos_ < size_; }
  template <class T>
  T read() noexcept {
    T value{};
    unsigned char bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T) && pos_ < size_; ++i) bytes[i] = data_[pos_++];
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class CEmulator final : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender,
                        public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender,
                        public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {};

// The kit on a screen of its own and a widget to draw into, made on the
// window thread once.
struct SKit {
  SKit() {
    screen = std::make_unique<peg::L32Screen>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(&queue);
    pm = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setPresentation(pm.get());
    widget = new UIF::CUIFPanel(0, 0, 480, 272, nullptr, 0, 0);
    pm->add(widget, false);
    widget->updateRect();
  }
  ~SKit() {
    pm->remove(widget, false);
    delete widget;
    pm.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  SKit(const SKit&) = delete;
  SKit& operator=(const SKit&) = delete;
  std::unique_ptr<peg::L32Screen> screen;
  peg::PegMessageQueue queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
  UIF::CUIFPanel* widget = nullptr;
};

// The simulation's models of one input.
struct SModels {
  SModels() : dial(new UICSim::CUICSimModelPFEItem("Dial", 1)) {}
  UICSim::CSimFabricObserver fabric;
  UICSim::CUICSimBobbinWinder winder;
  UICSim::CUICSimTrackMgr tracks;
  MMU::CRcPtr<UICSim::CUICSimModelPFEItem> dial;
};

void drawAll(SKit& kit, SModels& models, float value, std::uint16_t flags) {
  kit.widget->setValueFloat(value);
  kit.widget->setFlags(flags);
  kit.screen->invalidate(peg::PegRect(0, 0, 479, 271));
  kit.widget->beginDraw();
  models.fabric.getFabricModel()->getBitmapProvider()->drawMissing(kit.widget);
  models.tracks.getBitmapProvider()->drawMissing(kit.widget);
  models.dial->getBitmapProvider()->drawMissing(kit.widget);
  kit.widget->endDraw();
}

void checkBounds(SModels& models) {
  if (models.fabric.stitches().size() > UICSim::CSimFabricObserver::kMaxStitches) std::abort();
  for (std::size_t i = 0; i < models.tracks.getTrackCount(); ++i) {
    if (models.tracks.getTrack(i)->getSampleCount() > UICSim::CUICSimTrackMgr::kMaxSamples) std::abort();
  }
}

void step(CInput& in, CEmulator& emulator, SKit& kit, SModels& models) {
  const std::uint8_t op = in.read<std::uint8_t>() % 7;
  switch (op) {
    case 0: {
      const char* id = kItems[in.read<std::uint8_t>() % std::size(kItems)];
      const auto value = in.read<double>();
      const auto factor = in.read<double>();
      const auto min = in.read<double>();
      const auto max = in.read<double>();
      (void)emulator.CMsgPFEItemInitializedSender::send(id, PFEI::eItemFloating, true, "fuzz", value, factor, min,
                                                        max, "");
      break;
    }
    case 1: {
      const char* id = kItems[in.read<std::uint8_t>() % std::size(kItems)];
      (void)emulator.CMsgPFEItemValueChangedSender::send(id, in.read<double>());
      break;
    }
    case 2: {
      const auto x = in.read<std::int32_t>();
      const auto y = in.read<std::int32_t>();
      (void)emulator.EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(1, 1, x, y, true, true);
      break;
    }
    case 3: {
      const std::uint8_t kind = in.read<std::uint8_t>() % 3;
      const auto x = in.read<std::int16_t>();
      const auto y = in.read<std::int16_t>();
      UIF::IUIFActionPosCB* const action = kind == 0   ? models.fabric.getActionLBPressed()
                                           : kind == 1 ? models.fabric.getActionLBReleased()
                                                       : models.fabric.getActionPointerMoved();
      action->executeAt(kit.widget, x, y);
      break;
    }
    case 4:
      models.tracks.setValue(in.read<float>());
      break;
    case 5:
      models.fabric.getFabricModel()->setValue(in.read<float>());
      break;
    default: {
      const auto value = in.read<float>();
      drawAll(kit, models, value, in.read<std::uint16_t>());
      break;
    }
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static benchsupport::CWorkingThreads threads({"UI"});
  // The tracks' choices go to a store of the run's own.
  static vyxtest::CSettingsFile settings;
  static CEmulator emulator;
  benchsupport::CRunner& ui = threads.runner(0);
  static SKit* kit = nullptr;
  if (kit == nullptr) {
    ui.run([] { kit = new SKit(); });
    // The widget goes before its pool, on its thread: the pool was built
    // first, so its end comes after this.
    std::atexit([] {
      threads.runner(0).run([] {
        delete kit;
        kit = nullptr;
      });
    });
  }
  PFEI::detail::forgetLastAnnouncements();

  std::unique_ptr<SModels> models;
  ui.run([&] { models = std::make_unique<SModels>(); });
  CInput in(data, size);
  for (std::size_t n = 0; n < kMaxSteps && in.more();) {
    ui.run([&] {
      for (std::size_t k = 0; k < kFlushEvery && n < kMaxSteps && in.more(); ++k, ++n) {
        step(in, emulator, *kit, *models);
      }
    });
    // The messages of those steps have been handled once this returns.
    ui.run([&] { checkBounds(*models); });
  }
  ui.run([&] {
    drawAll(*kit, *models, 0.0f, UICSim::CSimFabricObserver::kMeasureFlag);
    checkBounds(*models);
    models.reset();
  });
  return 0;
}

VYX_FUZZ_TARGET(sim_item_values_fuzz, fuzzOneInput, nullptr);

}  // namespace sim_item_values_fuzz
