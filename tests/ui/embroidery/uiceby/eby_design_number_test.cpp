// The designs' catalog of the embroidery screens, on the catalog's test bed
// (its entries numbered 1 to 3 by their node index, property 195; number 4
// is a folder): what a typed design number selects and what a finished one
// leaves in the text; and the catalog opened again when the setup ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/channel_fixture.h"
#include "system/thm/thread_mgr.h"
#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/util/uicutil/storage_device_catalog_fixture.h"

namespace eby_design_number_test {
namespace {

using vyxtest::CRunner;
using vyxtest::CWorkOwner;
using vyxtest::StorageDeviceCatalogTest;
using vyxtest::TLines;
using vyxtest::nameOf;

// Types design numbers into a control's text model and watches two results: the node the catalog's
// value points at while keys arrive, and the entries the catalog's client has logged once the
// number is finished. The fixture makes the control over the opened catalog and runs the control's
// calls on a window thread, while the catalog is read from the test's own thread. The last test
// leaves that control aside and builds a sub-application with a catalog of its own, which it must
// drain, deinitialize and destroy before the application goes.
class EbyDesignNumber : public StorageDeviceCatalogTest {
 public:
  void SetUp() override {
    StorageDeviceCatalogTest::SetUp();
    open();
    // The text model takes the knobs' messages on a thread of the thread
    // manager's.
    owner_ = std::make_unique<CWorkOwner>("UI", 10);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    window_ = std::make_unique<CRunner>(owner_->getThread());
    window_->run([this] {
      control_ = new UICEby::CUICEbyControlModel(nullptr, catalog_);
      text_ = control_->getModelText();
    });
  }
  void TearDown() override {
    // The control is released on the thread that made it, and text_, a plain pointer got from it,
    // is cleared first. The runner then ends before the owner of its thread, and the owner is
    // unregistered before it is freed because the manager was handed its raw pointer.
    window_->run([this] {
      text_ = nullptr;
      control_ = nullptr;
    });
    window_.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    StorageDeviceCatalogTest::TearDown();
  }
  void type(const std::string& keys) {
    window_->run([&] {
      // Keys go in one by one, so "12" passes through 1 before it is 12.
      for (const char key : keys) text_->addText(std::string(1, key).c_str());
    });
  }
  void finish() {
    window_->run([this] { text_->finished(); });
  }
  void clearText() {
    window_->run([this] { text_->setText(""); });
  }
  // The catalog's value is a float used as a node index; the cases expect "none" when the typed
  // number selects no entry.
  std::string selected() { return nameOf(catalog_->getNodeAt(static_cast<std::int32_t>(catalog_->getValue())).get()); }

  std::unique_ptr<CWorkOwner> owner_;
  std::unique_ptr<CRunner> window_;
  MMU::CRcPtr<UICEby::CUICEbyControlModel> control_;
  UICUtil::CUIModelText* text_ = nullptr;
};

TEST_F(EbyDesignNumber, TypingSelectsTheEntryOfTheNumberAndAFinishedHitHandsItOnAndClearsTheText) {
  struct SCase {
    const char* keys;
    const char* selectedWhileTyping;
    const char* text;
    std::vector<std::string> handedOn;
  };
  // The keys count as a number, so "01" finds entry 1. Number 4 exists but is a folder, so it
  // misses just as 9 does.
  const SCase cases[] = {{"2", "b", "", {"entry b"}},
                         {"3", "c", "", {"entry c"}},
                         {"01", "a", "", {"entry a"}},
                         {"9", "none", "???", {}},
                         {"4", "none", "???", {}},
                         {"", "none", "???", {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.keys);
    clearText();
    forget();
    type(c.keys);
    EXPECT_EQ(selected(), c.selectedWhileTyping);
    EXPECT_EQ(client_.log.take(), TLines{}) << "typing hands nothing on";
    finish();
    EXPECT_STREQ(text_->getText(), c.text);
    // The log was found empty just before finish(), so what is read here came from finishing.
    EXPECT_EQ(client_.log.take(), c.handedOn);
  }
}

TEST_F(EbyDesignNumber, AMissShowsQuestionMarksThatTheNextKeyReplaces) {
  type("12");
  finish();
  EXPECT_STREQ(text_->getText(), UICEby::CUICEbyControlModel::kNoSuchDesign);
  type("3");
  EXPECT_STREQ(text_->getText(), "3") << "the question marks are replaced, not extended";
  EXPECT_EQ(selected(), "c");
  finish();
  EXPECT_STREQ(text_->getText(), "");
  EXPECT_EQ(client_.log.take(), TLines{"entry c"});
}

TEST_F(EbyDesignNumber, WithoutACatalogEveryFinishedNumberIsAMiss) {
  window_->run([] {
    // The control lives and dies inside this one run on the window thread, and the text pointer is
    // good just as long. The number 1 would be a hit on the test bed, so the miss comes from the
    // absent catalog.
    const MMU::CRcPtr<UICEby::CUICEbyControlModel> control(new UICEby::CUICEbyControlModel());
    UICUtil::CUIModelText* const text = control->getModelText();
    text->addText("1");
    text->finished();
    EXPECT_STREQ(text->getText(), "???");
  });
}

// The component's sub-application as a machine's sub-application makes it.
class CEbyTestApp final : public UICEby::CUICEbyApp {
 public:
  void activate(UICI::CUIConfirmationTokenPtr /*token*/) override {}
  void deactivate(UICI::CUIConfirmationTokenPtr /*token*/) override {}
};

TEST_F(EbyDesignNumber, LeavingTheSetupOpensTheCatalogAgainAtTheRootOfItsDevice) {
  std::unique_ptr<CEbyTestApp> app;
  Catalog* catalog = nullptr;
  window_->run([&] {
    app = std::make_unique<CEbyTestApp>();
    ASSERT_TRUE(app->create());
    catalog = app->getStorageDeviceCatalog();
    ASSERT_TRUE(catalog->resolveRelations());
    ASSERT_TRUE(catalog->startBehavior(THMI::IWinThread::instance()->getThread()));
  });
  // A failed ASSERT in the lambda above leaves just the lambda; if create() failed, the pointer is
  // still null and the test stops here.
  ASSERT_NE(catalog, nullptr);
  initialize(*catalog);
  catalog->acquireDevice("Personal", {}, false);
  // Opening a device or a folder is finished by queued events, so each request is drained before
  // the next step relies on its result.
  oxf::VirtualClock::drain();
  catalog->openFolder(folderNamed("Sub"));
  oxf::VirtualClock::drain();
  ASSERT_EQ(nameOf(catalog->getCurrentFolder().get()), "Sub");
  window_->run([&] {
    app->onEnterSetup();
    EXPECT_EQ(app->getModelSetupActive()->getValue(), 1.0F);
  });
  EXPECT_EQ(nameOf(catalog->getCurrentFolder().get()), "Sub") << "entering the setup keeps the folder";
  window_->run([&] {
    app->onExitSetup();
    EXPECT_EQ(app->getModelSetupActive()->getValue(), 0.0F);
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(catalog->getCurrentFolder().get(), catalog->getRootFolder().get());
  EXPECT_STREQ(catalog->getDeviceName(), "Personal");
  // The maximum is the highest node index, so six nodes numbered 0 to 5 give 5.
  EXPECT_EQ(catalog->getMax(), 5.0F) << "the root's six nodes listed";
  // The catalog is reached through a plain pointer got from the application, so it is shut down,
  // with a drain after each step, while the application still exists. The application then goes on
  // the window thread that made it.
  catalog->deinitialize(tokens_.token());
  oxf::VirtualClock::drain();
  catalog->destroy();
  oxf::VirtualClock::drain();
  window_->run([&] { app.reset(); });
}

}  // namespace
}  // namespace eby_design_number_test
