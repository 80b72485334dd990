// The operating items: announced output item first, then its input items;
// input items take changes to their id only once announced; output items
// report their changes only once announced; input item values stored for the
// next start, except by an item that keeps no value.
#include "emulator/pfe/items.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "points_fixture.h"

namespace items_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using PFEI::CMsgPFEChangeItemValue;
using PFEI::CMsgPFEItemInitialized;
using PFEI::CMsgPFEItemValueChanged;
using PFEI::CMsgPFESaveItemValues;
using Lines = std::vector<std::string>;

// Every announcement with every field.
class CAnnouncements final : public CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
 public:
  // Flattens the message into one string, so a single comparison checks the fields and the order
  // of arrival together. Numbers take the stream's default format: a value of 4.0 appears as "4".
  void onMessage(CMsgPFEItemInitialized& m) override {
    std::ostringstream line;
    line << m.ItemId << " type " << m.ItemType << (m.Output ? " out" : " in") << " '"
         << m.Description << "' value " << m.Value << " factor " << m.Factor << " range "
         << m.RangeMin << ".." << m.RangeMax << " '" << m.Unit << "'";
    lines.push_back(line.str());
  }
  Lines lines;
};

// The value reports of one item id.
class CReports final : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
 public:
  // The filter is set from the member, because the parameter has already been moved from when the
  // body runs. The id is kept so that the destructor can take back the same filter.
  explicit CReports(std::string itemId) : itemId_(std::move(itemId)) { setItemIdFilter(itemId_, true); }
  ~CReports() override { setItemIdFilter(itemId_, false); }
  void onMessage(CMsgPFEItemValueChanged& m) override {
    std::ostringstream line;
    line << m.ItemId << "=" << m.Value;
    lines.push_back(line.str());
  }
  Lines lines;

 private:
  std::string itemId_;
};

// Factor, range and unit are fixed here, which is why the expected announcements repeat "factor 2
// range -1..5 'mm'". The caller picks the kind, the id and the network piece wired to Value.
std::string outputItem(const std::string& kind, const std::string& itemId, const std::string& value) {
  return node(kind,
              text("ItemId", itemId) + text("Description", "Knob " + itemId) + real("Factor", "2") +
                  real("RangeMin", "-1") + real("RangeMax", "5") + text("Unit", "mm"),
              entry("Value", value));
}
// Gives an input item nothing but its start value and its id.
std::string inputItem(const std::string& kind, const std::string& itemId, const std::string& initial) {
  return node(kind, real("InitialValue", initial) + text("ItemId", itemId));
}

// Two threads take part: the network is initialised and torn down on pfe_, while the sender and
// the receivers are made, used and destroyed on win_.
class Items : public PointsRuntime {
 protected:
  void SetUp() override {
    // The base comes first, and the window thread must exist before the three message objects can
    // be made on it.
    PointsRuntime::SetUp();
    win_ = &thread("WinThread", 12);
    MSGI::startMessageDelivery();
    announcements_ = makeOn<CAnnouncements>(*win_);
    reports_ = makeOn<CReports>(*win_, std::string("K"));
    changer_ = makeOn<CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*win_);
  }
  void TearDown() override {
    // The message objects go on the thread they were made on, and before the base is torn down.
    win_->run([&] {
      announcements_.reset();
      reports_.reset();
      changer_.reset();
    });
    PointsRuntime::TearDown();
  }

  // Output item "Out" of id K shows the sum of the input items "InA" and
  // "InB" of id K; "Lone" has an id of its own.
  void buildKnob() {
    // With the initial values 3 and 1, Out starts at 4. InA and InB share the id K with Out, so
    // one change message is meant for both.
    build(network(
        entry("InA", inputItem("FloatingInputItem", "K", "3")) +
        entry("InB", inputItem("BinaryInputItem", "K", "1")) +
        entry("Lone", inputItem("RoundInputItem", "L", "0.25")) +
        entry("Out", outputItem("FloatingOutputItem", "K",
                                node("Addition", "",
                                     entry("SummandA", reference("InA")) +
                                         entry("SummandB", reference("InB")))))));
  }
  void publish() {
    // Announcing is part of the initialisation. The token is empty, as no test here waits for its
    // confirmation.
    pfe_->run([&] { space_->initialize(SYMI::TConfirmationTokenPtr()); });
  }
  void change(const std::string& itemId, double value) {
    win_->run([&] { changer_->send(itemId, value); });
  }

  vyxtest::CRunner* win_ = nullptr;
  std::unique_ptr<CAnnouncements> announcements_;
  std::unique_ptr<CReports> reports_;
  std::unique_ptr<CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> changer_;
};

TEST_F(Items, TheOutputItemAnnouncesItselfWithItsValueThenItsInputItemsWithNothing) {
  buildKnob();
  publish();
  // Out shows 3 + 1 = 4. The input items follow in the order of the network, with zeros although
  // they hold 3 and 1. Lone is missing because no output item has the id L.
  EXPECT_EQ(announcements_->lines,
            (Lines{"K type 1 out 'Knob K' value 4 factor 2 range -1..5 'mm'",
                   "K type 1 in '' value 0 factor 0 range 0..0 ''",
                   "K type 0 in '' value 0 factor 0 range 0..0 ''"}));
}

TEST_F(Items, EachKindAnswersItsTypeCode) {
  // The codes seen here are 0 for the binary and 2 for the round kind; the floating kind's 1
  // appears in the test before. A has no input item, so its line is followed directly by that of
  // B.
  build(network(entry("A", outputItem("BinaryOutputItem", "A", constant("1"))) +
                entry("B", outputItem("RoundOutputItem", "B", constant("0.5"))) +
                entry("BIn", inputItem("RoundInputItem", "B", "0"))));
  publish();
  EXPECT_EQ(announcements_->lines,
            (Lines{"A type 0 out 'Knob A' value 1 factor 2 range -1..5 'mm'",
                   "B type 2 out 'Knob B' value 0.5 factor 2 range -1..5 'mm'",
                   "B type 2 in '' value 0 factor 0 range 0..0 ''"}));
}

TEST_F(Items, AnInputItemTakesChangesToItsIdOnlyOnceAnnounced) {
  buildKnob();
  // Sent before the announcement, the message must have no effect: InA keeps its initial 3.
  change("K", 7);
  EXPECT_EQ(at("InA").getCachedValue(), 3.0);
  publish();
  // The same message now reaches both items of id K. The binary InB takes 7 as it is, without
  // limiting it to 0 or 1, so Out becomes 7 + 7 = 14.
  change("K", 7);
  EXPECT_EQ(at("InA").getCachedValue(), 7.0);
  EXPECT_EQ(at("InB").getCachedValue(), 7.0);
  EXPECT_EQ(at("Out").getCachedValue(), 14.0);
  change("L", 0.5);  // never announced: no output item of its id
  EXPECT_EQ(at("Lone").getCachedValue(), 0.25);
  change("k", 9);  // ids are compared exactly
  EXPECT_EQ(at("InA").getCachedValue(), 7.0);
}

TEST_F(Items, AnOutputItemReportsItsChangesOnlyOnceAnnounced) {
  build(network(entry("In", testInput()) +
                entry("Out", outputItem("FloatingOutputItem", "K", reference("In")))));
  // Set before the announcement, so the 1 must not turn up among the reports below.
  input("In").set(1);
  publish();
  input("In").set(2);
  input("In").set(2);  // no change, no report
  input("In").set(3.5);
  // The empty job gives the receiver's thread a turn before its lines are read.
  win_->run([] {});
  EXPECT_EQ(reports_->lines, (Lines{"K=2", "K=3.5"}));
}

TEST_F(Items, AChangeToTheValueAnInputItemHasLeavesTheNetworkAlone) {
  buildKnob();
  publish();
  // Brings both items to 2. The reports of this step are dropped, so that what follows is judged
  // alone.
  change("K", 2);
  reports_->lines.clear();
  change("K", 2);
  EXPECT_TRUE(reports_->lines.empty());
  // Beyond the range: the model does not limit. Each input item takes the
  // change into the network on its own.
  change("K", 6);
  // InA changes first and gives 6 + 2 = 8, then InB gives 6 + 6 = 12: two reports for one message.
  EXPECT_EQ(reports_->lines, (Lines{"K=8", "K=12"}));
}

TEST_F(Items, SavedItemValuesAreTheStartValuesOfTheNextBuild) {
  buildKnob();
  publish();
  change("K", 2.5);
  auto saver = makeOn<CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender>(*win_);
  win_->run([&] { saver->send(); });
  // The save request was sent from the window thread. This empty job lets the network's thread
  // take it before the space with the values is destroyed.
  pfe_->run([] {});
  win_->run([&] { saver.reset(); });
  // The first network has to be gone, so that the values found after the second build can come
  // from storage alone.
  pfe_->run([&] { space_.reset(); });
  buildKnob();
  EXPECT_EQ(at("InA").getCachedValue(), 2.5);
  EXPECT_EQ(at("InB").getCachedValue(), 2.5);
  // Lone took no change, so it starts at 0.25 in both builds, while InA and InB start at 2.5
  // instead of 3 and 1.
  EXPECT_EQ(at("Lone").getCachedValue(), 0.25);
  EXPECT_EQ(at("Out").getCachedValue(), 5.0);
}

TEST_F(Items, AnItemThatKeepsNoValueStartsFromItsInitialValueEveryTime) {
  // One builder serves both starts, so the two networks are identical. Held and Kept share kind,
  // id and initial value and differ in KeepValue alone. Out is needed for its id: without an
  // output item K neither of them would be announced or take the change.
  const auto buildKeys = [&] {
    build(network(entry("Held", node("BinaryInputItem", real("InitialValue", "0") + text("ItemId", "K") +
                                                         attribute("KeepValue", "UnsignedInteger", "0"))) +
                  entry("Kept", inputItem("BinaryInputItem", "K", "0")) +
                  entry("Out", outputItem("BinaryOutputItem", "K", reference("Held")))));
  };
  buildKeys();
  publish();
  change("K", 1);
  // Proves that Held did take the 1; otherwise the 0 after the second build would say nothing
  // about storing.
  ASSERT_EQ(at("Held").getCachedValue(), 1.0);
  auto saver = makeOn<CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender>(*win_);
  win_->run([&] { saver->send(); });
  pfe_->run([] {});
  win_->run([&] { saver.reset(); });
  pfe_->run([&] { space_.reset(); });
  buildKeys();
  EXPECT_EQ(at("Held").getCachedValue(), 0.0) << "neither stored nor restored";
  EXPECT_EQ(at("Kept").getCachedValue(), 1.0) << "the plain item next to it";
}

}  // namespace
}  // namespace items_test
