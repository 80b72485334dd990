/*
 * Runs a list model over the files of a container and checks what it lists, selects, shows and
 * runs. Each test writes a ZIP archive into a data root, makes the model on the screen thread,
 * then alternates jobs on that thread with steps of virtual time, so a script moves on only as the
 * clock does. A selection is a number, the index of a file, with -1 for none. With run on select
 * switched on, setting that number also starts or stops the file's script.
 */
#include "ui/util/uicutil/file_container_model.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/text_provider.h"

namespace file_container_model_test {
namespace {

using UICUtil::CUIModelFileContainer;
using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

std::string fixturePicture() {
  std::string bytes;
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/picture.png", bytes)) {
    ADD_FAILURE() << "no fixture picture";
  }
  return bytes;
}

// Builds a command that puts out one line at level Info. The file running the script shows that
// line as its status, which tells a test how far the script has come.
CXmlCommand trace(const std::string& text) {
  return {"CCmdTrace", value("Level", quoted("Info")) + value("Text", quoted(text))};
}
// Holds a script for a span of virtual time, so it counts as running until the test moves the
// clock past it.
CXmlCommand wait(int ms) { return {"CCmdWait", value("TimeoutMs", std::to_string(ms))}; }

// Counts the notifications of one model.
struct SNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// A data root with the archive the test writes, the ZIP handler and the
// screen thread "UI" on which the lists live and their scripts run.
class FileContainerModel : public vyxtest::ChannelRuntime {
 protected:
  // The scripts name their commands as text, so the commands are registered before the first test
  // runs; once serves the whole suite.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
  }
  // The list goes first and on the screen thread, where it was made. The streamed bitmaps follow
  // while the ZIP handler and the data root are still there, and the runtime with its threads goes
  // last. The pointer is null when a test has released its list itself.
  void TearDown() override {
    onUi([this] {
      if (list_ != nullptr) list_->release();
      list_ = nullptr;
    });
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    zip_.reset();
    root_.reset();
    ChannelRuntime::TearDown();
  }

  void archive(const std::string& name, const std::vector<vyxtest::CZipMember>& members) {
    // Writing a name a second time replaces the archive, which the refresh test uses to change the
    // files behind a living list.
    root_->write(name, vyxtest::makeZip(members));
  }
  // Drains the clock after the job, so it suits steps whose effects should all be over before the
  // next check. A test that needs a script to be still running uses onUiFor instead.
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  // Runs on the screen thread and lets only the given time pass.
  void onUiFor(std::uint32_t ms, const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::advance(ms);
  }
  // Makes the list on the screen thread and takes the fixture's one reference to it. The pointer
  // is overwritten without a release, so a test that wants a second list must release the first
  // one itself.
  CUIModelFileContainer& list(const std::string& container, const std::string& filter) {
    onUi([&] {
      list_ = new CUIModelFileContainer(container, filter);
      list_->addRef();
    });
    return *list_;
  }
  // The maximum is the highest index, not the count, hence the <= in the loop: two files give 1
  // and visit 0 and 1, an empty list gives -1 and visits nothing.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i <= static_cast<int>(list_->getMax()); ++i) {
      auto* file = static_cast<CUIModelFileContainer::CFile*>(list_->getModelForValue(static_cast<float>(i)));
      out.push_back(file->getDisplayName() + "=" + file->getFullName());
    }
    return out;
  }
  // Reads the text on the screen thread without draining the clock, so a look at the status does
  // not move a running script on. The word "null" stands for a missing model or provider and keeps
  // that apart from an empty text.
  std::string textOf(UIF::CUIFPresentationModel* model) {
    std::string text = "null";
    ui_->run([&] {
      UIF::IUIFTextProvider* provider = model == nullptr ? nullptr : model->getTextProvider();
      if (provider != nullptr) text = provider->getText();
    });
    return text;
  }
  std::string textAt(int i) { return textOf(list_->getModelForValue(static_cast<float>(i))); }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  CUIModelFileContainer* list_ = nullptr;
};

TEST_F(FileContainerModel, ListsTheMatchingMembersInTheirOrderAndAFilterChangeListsAnew) {
  archive("scripts.zip", {{"b.xml", "x"}, {"a.xml", "x"}, {"a.png", "x"}, {"c.tch", "x"}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  // The archive stores b.xml before a.xml, yet a.xml is listed first: the order goes by name, not
  // by place in the archive. A full name is the container and the member joined by a bar.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.xml=scripts.zip|a.xml", "b.xml=scripts.zip|b.xml"}));
  EXPECT_EQ(files.getMin(), 0.0f);
  EXPECT_EQ(files.getMax(), 1.0f);
  EXPECT_EQ(files.getValue(), -1.0f);
  // A value is cut to its whole part, so 1.9 still means file 1, while 2.0 is past the last index
  // and gives null.
  EXPECT_EQ(files.getModelForValue(1.9f), files.getModelForValue(1.0f));
  EXPECT_EQ(files.getModelForValue(2.0f), nullptr);
  EXPECT_EQ(files.getModelForValue(-1.0f), nullptr);

  // File 1 is selected before the filter changes, so the -1 checked afterwards comes from the
  // change and not from a list in which nothing was ever chosen.
  onUi([&] {
    files.setValue(1);
    files.setFilter("*.tch");
  });
  EXPECT_EQ(names(), std::vector<std::string>{"c.tch=scripts.zip|c.tch"});
  EXPECT_EQ(files.getValue(), -1.0f) << "a new list selects nothing";
}

TEST_F(FileContainerModel, AMarkForRefreshListsTheArchiveAnewAtTheNextUseOnly) {
  archive("scripts.zip", {{"a.xml", "x"}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  archive("scripts.zip", {{"a.xml", "x"}, {"b.xml", "x"}});
  EXPECT_EQ(files.getMax(), 0.0f) << "the list of its making";
  onUi([&] { files.markForRefresh(); });
  // The mark only records that a new listing is due. The next getMax does the listing, finds the
  // second file and clears the mark.
  EXPECT_TRUE(files.isRefreshPending());
  // Listed on the screen thread, where its members take their output.
  onUi([&] { EXPECT_EQ(files.getMax(), 1.0f); });
  EXPECT_FALSE(files.isRefreshPending());
  EXPECT_EQ(names(), (std::vector<std::string>{"a.xml=scripts.zip|a.xml", "b.xml=scripts.zip|b.xml"}));
  // The selection is made on the refreshed list, then the archive is replaced by one that holds
  // only c.xml. With no new mark the name still comes from the earlier listing.
  onUi([&] { files.setValue(1); });
  archive("scripts.zip", {{"c.xml", "x"}});
  EXPECT_EQ(files.getSelectedDisplayName(), "b.xml") << "listed once per mark";
}

TEST_F(FileContainerModel, AMissingContainerOrOneWithoutMatchesGivesAnEmptyList) {
  archive("scripts.zip", {{"a.txt", "x"}});
  // An archive without a match and an archive that does not exist must look the same to a caller:
  // the maximum of -1 leaves no valid index, so even file 0 is null.
  for (const char* container : {"scripts.zip", "missing.zip"}) {
    CUIModelFileContainer& files = list(container, "*.xml");
    EXPECT_EQ(files.getMax(), -1.0f) << container;
    EXPECT_EQ(files.getValue(), -1.0f) << container;
    EXPECT_EQ(files.getModelForValue(0), nullptr) << container;
    EXPECT_EQ(files.getSelectedDisplayName(), "") << container;
    // Each pass gives up its own list before the next one is made. Clearing the pointer keeps
    // TearDown from releasing the last list twice.
    onUi([&] { list_->release(); });
    list_ = nullptr;
  }
}

TEST_F(FileContainerModel, TheTextIsTheNameWithoutChartExtensionsOrTheStatusBesideAThumbnail) {
  // The two members called pictured differ only in their extension, and the picture becomes the
  // thumbnail of the text file. The filter *.txt keeps the picture itself out of the list, which
  // leaves two files.
  archive("charts.zip", {{"Threads.tch", "x"},
                         {"Colours.pch", "x"},
                         {"plain.txt", "x"},
                         {"pictured.txt", "x"},
                         {"pictured.png", fixturePicture()}});
  list("charts.zip", "*.txt");
  ASSERT_EQ(list_->getFileCount(), 2u) << ::testing::PrintToString(names());
  // pictured.txt, then plain.txt.
  EXPECT_EQ(textAt(1), "plain.txt");
  UIF::IUIFBitmapProvider* thumbnail = nullptr;
  onUi([&] { thumbnail = list_->getModelForValue(0)->getBitmapProvider(); });
  ASSERT_NE(thumbnail, nullptr);
  // The mask compares the three low bytes only, so the transparent colour must be white whatever
  // the top byte holds.
  EXPECT_EQ(static_cast<UIF::CUIFStreamedBitmapProvider*>(thumbnail)->getTransparentColor() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(textAt(0), "") << "beside its thumbnail a file shows only its status";
  onUi([&] { EXPECT_EQ(list_->getModelForValue(1)->getBitmapProvider(), nullptr); });

  // The pattern takes in both .tch and .pch. The names come back in lower case although they are
  // stored with capitals, and the text drops these two extensions, where plain.txt kept its own.
  onUi([&] { list_->setFilter("*ch"); });
  EXPECT_EQ(names(), (std::vector<std::string>{"colours.pch=charts.zip|colours.pch", "threads.tch=charts.zip|threads.tch"}));
  EXPECT_EQ(textAt(0), "colours");
  EXPECT_EQ(textAt(1), "threads");
}

TEST_F(FileContainerModel, SelectingByNameIgnoresLetterCaseAndStartsNoScript) {
  archive("scripts.zip", {{"first.xml", vyxtest::script({wait(1000)})}, {"second.xml", "x"}});
  CUIModelFileContainer& files = list("scripts.zip", "*");
  SNotes listNotes;
  SNotes selectedNotes;
  onUi([&] {
    files.setRunOnSelect();
    files.addCallback(&listNotes);
    // With true the call gives a model even while no file is selected, so an observer can be
    // attached before the first selection.
    files.getModelSelectedFile(true)->addCallback(&selectedNotes);
  });
  bool found = false;
  onUi([&] { found = files.selectFileByName("FIRST.xml"); });
  EXPECT_TRUE(found);
  EXPECT_EQ(files.getValue(), 0.0f);
  EXPECT_EQ(files.getSelectedFullName(), "scripts.zip|first.xml");
  EXPECT_FALSE(files.getSelectedFile()->isRunning());
  EXPECT_EQ(listNotes.count, 1);
  EXPECT_EQ(selectedNotes.count, 1);

  // As a UI action: the widget's call and the call with a value select alike.
  const auto runAction = [&](const char* name, bool withValue) {
    onUi([&] {
      UICI::IUIAction* action = files.createActionSelectFile(name);
      action->addRef();
      if (withValue) {
        action->execute(0.5f);
      } else {
        action->execute(nullptr);
      }
      action->release();
    });
  };
  runAction("Second.XML", false);
  EXPECT_EQ(files.getSelectedDisplayName(), "second.xml");
  runAction("FIRST.XML", true);
  EXPECT_EQ(files.getSelectedDisplayName(), "first.xml");
  runAction("second.xml", false);

  onUi([&] { found = files.selectFileByName("third.xml"); });
  EXPECT_FALSE(found);
  EXPECT_EQ(files.getValue(), 1.0f) << "nothing changes when no name matches";
  // Four selections succeeded, first, second, first and second again, and each told the observer
  // once. The failed search for third.xml added nothing.
  EXPECT_EQ(listNotes.count, 4);
  // The observers live on the test's stack while the list lives on until TearDown, so they must be
  // taken off before the function returns.
  onUi([&] {
    files.removeCallback(&listNotes);
    files.getModelSelectedFile(true)->removeCallback(&selectedNotes);
  });
}

TEST_F(FileContainerModel, WithoutRunOnSelectAnyValueIsKeptAndSelectsNothingOutsideTheList) {
  archive("scripts.zip", {{"a.xml", "x"}, {"b.xml", "x"}, {"c.xml", "x"}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  // The value is cut from 7.6 to 7 and kept, although the last index is 2. The number and the
  // selected file are thus separate questions: getValue gives 7, getSelectedFile gives null.
  onUi([&] { files.setValue(7.6f); });
  EXPECT_EQ(files.getValue(), 7.0f);
  EXPECT_EQ(files.getSelectedFile(), nullptr);
  // Without a selected file, false gives null, while true still gives a model, one that is
  // invisible and has no text provider.
  EXPECT_EQ(files.getModelSelectedFile(false), nullptr);
  EXPECT_FALSE(files.getModelStartStopScript()->isEnabled());
  EXPECT_FALSE(files.getModelSelectedFile(true)->isVisible());
  EXPECT_EQ(textOf(files.getModelSelectedFile(true)), "null");
  onUi([&] { files.setValue(2); });
  EXPECT_TRUE(files.getModelStartStopScript()->isEnabled());
  EXPECT_EQ(textOf(files.getModelSelectedFile(true)), "c.xml");
  EXPECT_FALSE(files.getSelectedFile()->isRunning()) << "no script starts without run on select";
}

TEST_F(FileContainerModel, ARunShowsItsProgressAndItsLastLineAndEndsIdle) {
  archive("scripts.zip",
          {{"run.xml", vyxtest::script({trace("step one"), wait(1000), trace("step two"), wait(1000)})},
           {"other.xml", vyxtest::script({wait(10)})}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  SNotes startStopNotes;
  onUi([&] {
    files.setRunOnSelect();
    files.getModelStartStopScript()->addCallback(&startStopNotes);
  });
  // Index 1 is run.xml, because other.xml sorts before it. As no time passes, the script puts out
  // its first line and then stays in its first wait.
  onUiFor(0, [&] { files.setValue(1); });
  // The empty job gives the screen thread a turn to take in the script's output before the test
  // reads the results.
  ui_->run([] {});
  CUIModelFileContainer::CFile* run = files.getSelectedFile();
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->isPressed());
  EXPECT_EQ(files.getModelStartStopScript()->getValue(), 1.0f);
  EXPECT_TRUE(files.getModelStartStopScript()->isSelected());
  EXPECT_TRUE(files.getModelSelectedFile(true)->isPressed());
  EXPECT_EQ(textOf(run), "run.xml: step one");
  EXPECT_GT(startStopNotes.count, 0);

  // Another file cannot be chosen while one runs.
  onUiFor(0, [&] { files.setValue(0); });
  EXPECT_EQ(files.getValue(), 1.0f);

  // The script waits twice for 1000 ms. The first step brings out the second line; the second step
  // ends the script, and the text falls back to the bare name.
  oxf::VirtualClock::advance(1000);
  ui_->run([] {});
  EXPECT_EQ(textOf(run), "run.xml: step two");
  oxf::VirtualClock::advance(1000);
  ui_->run([] {});
  EXPECT_FALSE(run->isPressed());
  EXPECT_EQ(files.getModelStartStopScript()->getValue(), 0.0f);
  EXPECT_EQ(textOf(run), "run.xml");
  onUi([&] { files.getModelStartStopScript()->removeCallback(&startStopNotes); });
}

TEST_F(FileContainerModel, SelectingTheRunningFileAgainOrTheStopModelAbortsItsScript) {
  // The wait is far longer than the time the test lets pass, so a script that has ended was
  // aborted; the check of the clock further down confirms it.
  archive("scripts.zip", {{"long.xml", vyxtest::script({wait(100000)})}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  onUi([&] { files.setRunOnSelect(); });
  // The list still has value 0 after the first pass, so the second pass also shows that setting
  // the same value again starts an idle file, just as it stops a running one.
  for (const bool throughStopModel : {false, true}) {
    onUiFor(0, [&] { files.setValue(0); });
    ASSERT_TRUE(files.getSelectedFile()->isRunning());
    EXPECT_EQ(textOf(files.getSelectedFile()), "long.xml: Running. Press to stop");
    onUiFor(10, [&] {
      if (throughStopModel) {
        files.getModelStartStopScript()->setValue(0);
      } else {
        files.setValue(0);
      }
    });
    ui_->run([] {});
    EXPECT_FALSE(files.getSelectedFile()->isRunning()) << throughStopModel;
    EXPECT_LT(oxf::VirtualClock::nowMs(), 100000u);
  }
  // Setting the value it has already changes nothing.
  onUiFor(0, [&] { files.getModelStartStopScript()->setValue(0); });
  EXPECT_FALSE(files.getSelectedFile()->isRunning());
}

TEST_F(FileContainerModel, AScriptThatDoesNotLoadShowsWhichOne) {
  // The name has 44 characters. The whole text would be 44 for the name, 2 for the colon and
  // space, 16 for the message, 12 for the container with its bar and 44 again, 118 in all, so it
  // is cut inside the second name. The status itself stays whole.
  const std::string name = std::string(40, 'b') + ".xml";
  archive("scripts.zip", {{name, "<OBJECT><nothing"}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  onUi([&] {
    files.setRunOnSelect();
    files.setValue(0);
  });
  EXPECT_FALSE(files.getSelectedFile()->isRunning());
  EXPECT_EQ(files.getSelectedFile()->getStatus(), "Failed to Load: scripts.zip|" + name);
  // The composed text keeps its first 99 characters.
  EXPECT_EQ(textOf(files.getSelectedFile()), (name + ": Failed to Load: scripts.zip|" + name).substr(0, 99));
}

TEST_F(FileContainerModel, OutputOfOtherSessionsIsLeftAlone) {
  archive("scripts.zip", {{"long.xml", vyxtest::script({wait(100000)})}});
  CUIModelFileContainer& files = list("scripts.zip", "*.xml");
  onUiFor(0, [&] {
    files.setRunOnSelect();
    files.setValue(0);
  });
  CUIModelFileContainer::CFile* file = files.getSelectedFile();
  ASSERT_TRUE(file->isRunning());
  CMDI::CMsgCMDOutput::CMsgCMDOutputSender* sender = nullptr;
  ui_->run([&] { sender = new CMDI::CMsgCMDOutput::CMsgCMDOutputSender(); });
  // The first output is handed straight to the file, the second goes through a sender as a
  // message. Neither carries the session of the file's own script, so the status must stay as it
  // was by both ways.
  CMDI::CMsgCMDOutput other(-5, "not mine");
  ui_->run([&] { file->onOutput(other); });
  EXPECT_EQ(file->getStatus(), "Running. Press to stop");
  ui_->run([&] { sender->send(-7, "nor this"); });
  oxf::VirtualClock::advance(0);
  ui_->run([] {});
  EXPECT_EQ(file->getStatus(), "Running. Press to stop");
  ui_->run([&] { delete sender; });
  // Setting the value again stops the script before onUi drains the clock, so the long wait is not
  // run through.
  onUi([&] { files.setValue(0); });
  EXPECT_FALSE(file->isRunning());
}

}  // namespace
}  // namespace file_container_model_test
