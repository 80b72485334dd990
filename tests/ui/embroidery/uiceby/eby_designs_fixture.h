// The embroidery screens' design side on its test bed: the embroidery
// control on a thread of its own over the real design manager and storage
// devices, the sample designs of tools/examples on the card, the factory's
// hoop data, and a window thread on which the combined design's models
// live. The design manager is wrapped so that the test learns on which
// threads the combined design was asked for. The members are compiled once,
// in eby_designs_bed.cpp (the test-support library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/uep_mgr.h"
#include "platform/oxf/om_thread.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "support/persistence_double.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace vyxtest {

// One row of the control's state table: from a state, by an input, with
// the facts, to a state (none: the input is refused) and the page shown.
struct SEbyRoadCase {
  const char* what;
  UICEby::EEbyState from;
  UICEby::EEbyInput input;
  UICEby::SEbyFacts facts;
  std::optional<UICEby::EEbyState> to;
  int page;
};

// Checks each row against the table: a refused input leaves the state,
// and so its page.
template <std::size_t N>
void expectRoad(const SEbyRoadCase (&cases)[N]) {
  for (const SEbyRoadCase& c : cases) {
    const std::optional<UICEby::EEbyState> next = UICEby::nextState(c.from, c.input, c.facts);
    ASSERT_EQ(next.has_value(), c.to.has_value()) << c.what;
    const UICEby::EEbyState shown = next.value_or(c.from);
    if (c.to) {
      EXPECT_EQ(UICEby::nameOf(shown), std::string(UICEby::nameOf(*c.to))) << c.what;
    }
    EXPECT_EQ(UICEby::pageOf(shown), c.page) << c.what;
  }
}

// The real design manager, noting the OS threads that ask it for its
// combined design (every design call starts there).
class CWatchedUepMGR final : public UEPI::IUepMGR {
 public:
  UEPI::ICombinedDesign* getCombinedDesign() override;
  UEPI::ICombinedDesign* createCombinedDesign() override;
  void setRecalculationThread(oxf::OMThread* thread) override;
  bool askedOn(std::uint32_t thread);

 private:
  UEPExp::CUepExpMGR real_;
  std::mutex mutex_;
  std::set<std::uint32_t> askers_;
};

// The factory's stored hoops and the screens' hoop-type table, read from
// the checkout.
class CFactoryHoops final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override;
};

// The bytes of a sample file of tools/examples.
std::string exampleFile(const std::string& name);

class EbyDesignsTest : public ChannelRuntime {
 protected:
  EbyDesignsTest();
  ~EbyDesignsTest() override;

  void SetUp() override;
  void TearDown() override;

  // Loads the card's file after the last design (on the control's thread).
  void load(const std::string& path);
  // Runs the job on the control's thread and lets the process rest.
  void onControl(std::function<void(UICEby::CUICEbyControl&)> job);
  // The control's status, and its state's name, as they stand now.
  UICEby::SEbyControlStatus status();
  std::string state();
  // Posts the event to the control and lets the process rest.
  void post(oxf::OMEvent* event);
  // Whether a captured trace line holds the text.
  bool traced(const std::string& text);
  // Runs the code on the window thread and lets the process rest.
  void onWindow(std::function<void()> job);
  // Asks for a snapshot and waits for it.
  void refresh();
  const UICEby::SDesignSnapshot& snapshot();

  std::optional<CLineCapture> lines_;
  CFactoryHoops hoops_;
  std::unique_ptr<CDataRoot> root_;
  CMsgBusRuntime bus_;
  CRecalculationListener listener_;
  CWatchedUepMGR* manager_ = nullptr;
  std::unique_ptr<oxf::OMThread> controlThread_;
  std::unique_ptr<UICEby::CUICEbyControl> control_;
  CRunner* window_ = nullptr;
  oxf::OMThread* windowThread_ = nullptr;
  std::uint32_t windowOs_ = 0;
  std::unique_ptr<UICEby::CUICEbyCombinedDesign> designs_;
};

}  // namespace vyxtest
