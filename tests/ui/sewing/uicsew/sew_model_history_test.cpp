// The sewing history: what a drive stop remembers, how a pick from the list
// comes back with its settings, the filter, and the file "sewhistory.bin"
// byte for byte, also when it is damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/data_root.h"
#include "ui/sewing/uicsew/sew_control_fixture.h"
#include "ui/sewing/uicsew/sew_model_history.h"
#include "ui/util/uicutil/param_owner.h"

namespace sew_model_history_test {
namespace {

using vyxtest::CDataRoot;
using vyxtest::CRunner;
using vyxtest::CScriptedDevice;
using vyxtest::SewControlTest;
using vyxtest::addEntry;
using vyxtest::boolProperty;
using vyxtest::bytesProperty;
using vyxtest::emptyProperty;
using vyxtest::longProperty;
using vyxtest::newMemoryRoot;

using History = UICSew::CUICSewModelHistory;
using TBytes = std::vector<std::uint8_t>;

// Writes the least significant byte first by shifting, so the expected bytes don't depend on the
// byte order of the host: 1 becomes 01 00 00 00.
void put32(TBytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put16(TBytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
// One long value of a parameter value list: id, type 2, value.
void putLong(TBytes& bytes, std::uint16_t id, std::int32_t value) {
  // Each such value takes 8 bytes: two for the id, two for the type and four for the number. A
  // negative number goes out as its two's complement bits.
  put16(bytes, id);
  put16(bytes, 2);
  put32(bytes, static_cast<std::uint32_t>(value));
}
// A file of items that each carry the number 43 and the object id 45.
TBytes historyFile(std::int32_t version, std::int32_t announced, std::int32_t items) {
  // The header is 8 bytes and each item 24: a count of 2, two long values, and a count of 0 for
  // the settings list. The announced count is written as given and not checked against the items,
  // so a test can make the two disagree.
  TBytes bytes;
  put32(bytes, static_cast<std::uint32_t>(version));
  put32(bytes, static_cast<std::uint32_t>(announced));
  for (std::int32_t i = 0; i < items; ++i) {
    put32(bytes, 2);
    putLong(bytes, 43, i + 1);
    // Object ids start at 1000 while numbers start at 1, so the item at index 1 has the number 2
    // and the object id 1001. Later tests pick and select by that id.
    putLong(bytes, 45, 1000 + i);
    put32(bytes, 0);
  }
  return bytes;
}

class CCountingObserver final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The control over stitches that carry object ids (45), one with a
// thumbnail (44) and one that moves sideways (120), in a data root of its
// own.
class SewHistoryTest : public SewControlTest {
 public:
  void buildDevices() override {
    // Hands back the root that the device was given, so the entries added to it afterwards are the
    // ones the device offers.
    const auto device = [this](const char* name) {
      SDDI::TCatalogFolderPtr root = newMemoryRoot();
      devices_.emplace_back(name, SDD::TProviderPtr(new CScriptedDevice(name, root)));
      return root;
    };
    const SDDI::TCatalogFolderPtr basics = device("Practical");
    addEntry(basics, "1", {number(1), index(1), id(101), bytesProperty(PARI::VYX_THUMBNAIL)});
    addEntry(basics, "2", {number(2), index(2), id(102), boolProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true)});
    addEntry(basics, "3", {number(3), index(3), id(103)});
    // The only stitch here without an object id. The history has nothing to find it again by,
    // which the drive stop test relies on.
    addEntry(basics, "N", {number(4), index(4)});
    personalRoot_ = device("Personal");
    device("PatternFamilies");
  }
  void SetUp() override {
    // The base set-up has to come first, because it provides the control whose history is fetched
    // here. The observer is added on the control's thread, as is every later access to the
    // history.
    SewControlTest::SetUp();
    history_ = control_->getHistory();
    ASSERT_NE(history_, nullptr);
    onControl([this] { history_->addCallback(&observer_); });
    showPractical();
  }
  void TearDown() override {
    // The observer is a member of the fixture, so it is taken off the history while the control
    // still exists, before the base class tears down.
    onControl([this] { history_->removeCallback(&observer_); });
    SewControlTest::TearDown();
  }

  static PARI::TParameterPtr id(std::int32_t n) { return longProperty(PARI::VYX_PERSISTENT_OBJECT_ID, n); }
  // The sewer's own value of a setting, as the last published one.
  static void sewerSets(std::int32_t id, PARI::CVariant* value) {
    // The value is set as the temporary one on a parameter that has nothing else. This is what
    // marks it as the sewer's own, in contrast to a parameter made by longProperty.
    const PARI::TParameterPtr p(new PARI::CParameter(id));
    p->setTemp(value);
    PARI::detail::rememberLastParameterValue(p);
  }
  void setMax(std::int32_t n) {
    onControl([&] { control_->setHistoryMaxItems(n); });
  }
  // Loads the listed stitch and stops the drive.
  void sew(const std::string& name) {
    touch(name);
    drive(0);
  }
  std::vector<std::int32_t> numbers() {
    std::vector<std::int32_t> found;
    onControl([&] {
      // getMax is the index of the last item, not a count, hence the inclusive comparison. An
      // empty list gives -1 and the loop doesn't run; two items give 1 and the loop reads items 0
      // and 1.
      for (std::int32_t i = 0; i <= static_cast<std::int32_t>(history_->getMax()); ++i) {
        const PARI::TParameterConstPtr n = history_->getItem(i)->getEntryValues().getParameterById(43);
        found.push_back(n.isNull() ? -1 : n->getValue(PARI::TEMP, true)->getLong());
      }
    });
    return found;
  }
  float maxOf() {
    float max = 0;
    // Asking for the maximum is also an access that makes the history read its file, so this call
    // can change the list and not just report it.
    onControl([&] { max = history_->getMax(); });
    return max;
  }
  void writeFile(const TBytes& bytes) {
    std::ofstream out(root_.file(History::kFileName), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TBytes fileBytes() {
    const std::string text = root_.read(History::kFileName);
    return TBytes(text.begin(), text.end());
  }
  SDDI::TCatalogEntryPtr entryWith(const std::vector<PARI::TParameterPtr>& properties) {
    // The entry lives in a memory root of its own, outside the control's devices, so a test can
    // pass any mix of properties straight to the history.
    return addEntry(newMemoryRoot(), "e", properties);
  }

  CDataRoot root_;
  History* history_ = nullptr;
  CCountingObserver observer_;
};

TEST_F(SewHistoryTest, WithTheMaximumZeroNothingIsReadAddedOrWritten) {
  // The file is valid and holds one item, so a read would show up as a maximum of 0 instead of -1.
  // No test step calls setMax, which leaves the maximum as the fixture starts it.
  writeFile(historyFile(1, 1, 1));
  EXPECT_EQ(maxOf(), -1.0f);
  sew("1");
  EXPECT_EQ(maxOf(), -1.0f);
  EXPECT_EQ(fileBytes(), historyFile(1, 1, 1));
}

TEST_F(SewHistoryTest, ADriveStopAfterALoadPutsThePatternInFrontAndRewritesTheFile) {
  setMax(5);
  sew("1");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(root_.exists(History::kFileName));
  // The stop has used up the pending mark that the load had set. Without a new one, the next stop
  // has nothing to remember, as the second half of this test shows.
  EXPECT_FALSE(control_->isHistoryPending());
  sew("3");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{3, 1}));
  float selected = 0;
  // The value of the model is the index of the selected item, so the pattern just added at the
  // front is also the selected one.
  onControl([&] { selected = history_->getValue(); });
  EXPECT_EQ(selected, 0.0f);
  // A second stop without a new selection or setting adds nothing.
  const TBytes written = fileBytes();
  const int notified = observer_.count;
  drive(0);
  EXPECT_EQ(observer_.count, notified);
  EXPECT_EQ(fileBytes(), written);
  // A pattern without an object id is not remembered.
  sew("N");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{3, 1}));
}

TEST_F(SewHistoryTest, TheFrontPatternAgainRefreshesItsSettingsWithoutNotifying) {
  setMax(5);
  sew("1");
  const int notified = observer_.count;
  // Both calls are needed. The first makes 4 the last published value, which is what gets
  // captured; the second is the change of a setting that makes the following stop count, since a
  // stop after no change adds nothing.
  sewerSets(PARI::SEW_PATTERN_REPEAT_COUNT, new PARI::CVariant(std::int32_t{4}));
  request(PARI::SEW_PATTERN_REPEAT_COUNT, new PARI::CVariant(std::int32_t{4}));
  drive(0);
  EXPECT_EQ(observer_.count, notified);
  std::int32_t captured = 0;
  onControl([&] {
    captured = history_->getItem(0)->getSettings().getParameterById(PARI::SEW_PATTERN_REPEAT_COUNT)->getValue(PARI::TEMP, true)->getLong();
  });
  EXPECT_EQ(captured, 4);
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1}));
}

TEST_F(SewHistoryTest, AKnownPatternMovesToTheFrontKeepingItsBitmapAndText) {
  setMax(5);
  sew("1");
  // The pointers are kept for comparing identity only. Equal pointers after the move show that the
  // providers were carried over and not built again from the entry.
  UIF::IUIFBitmapProvider* bitmap = nullptr;
  UIF::IUIFTextProvider* text = nullptr;
  onControl([&] {
    bitmap = history_->getItem(0)->getBitmapProvider();
    text = history_->getItem(0)->getTextProvider();
  });
  ASSERT_NE(bitmap, nullptr);
  EXPECT_STREQ(text->getText(), "1");
  sew("3");
  sew("1");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 3}));
  onControl([&] {
    EXPECT_EQ(history_->getItem(0)->getBitmapProvider(), bitmap);
    EXPECT_EQ(history_->getItem(0)->getTextProvider(), text);
    EXPECT_EQ(history_->getValue(), 0.0f);
    // Stitch "3" is now at index 1 and was listed without a thumbnail, so it has no bitmap
    // provider.
    EXPECT_EQ(history_->getItem(1)->getBitmapProvider(), nullptr);
  });
}

TEST_F(SewHistoryTest, AFullListReleasesTheBackItem) {
  setMax(2);
  sew("1");
  sew("2");
  UICSew::CUICSewModelHistory::CHistoryItem* back = nullptr;
  onControl([&] {
    // After "1" and "2" the list is {2, 1}, so index 1 is stitch "1", the next to be dropped. The
    // extra reference keeps the item alive once the list lets go; a count of 1 then means that
    // only the test still holds it.
    back = history_->getItem(1);
    back->addRef();
  });
  sew("3");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{3, 2}));
  onControl([&] {
    EXPECT_EQ(back->getRefCount(), 1);
    back->release();
  });
  // A lower maximum shortens the list only at the next addition.
  setMax(1);
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{3, 2}));
  // One addition brings the list down to the new maximum: {3, 2} becomes {1}, so both older items
  // go at once.
  sew("1");
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1}));
}

TEST_F(SewHistoryTest, APickSelectsThePatternByItsIdLoadsItAndAppliesTheSettingsOnce) {
  CRunner& params = thread("Params", 11);
  // The owner has to be in place before the pick, because it records the change requests that the
  // applied settings turn into. It takes the skip count as well, so that a request for it would be
  // seen and fail the comparison.
  uicutiltest::CParamOwner owner(params, {PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_PATTERN_FAMILY_INDEX,
                                          PARI::SEW_SKIP_STITCHES_COUNT});
  setMax(5);
  sewerSets(PARI::SEW_PATTERN_REPEAT_COUNT, new PARI::CVariant(std::int32_t{3}));
  sewerSets(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(std::int32_t{2}));
  // Published without a value of the sewer's own: not captured.
  PARI::detail::rememberLastParameterValue(longProperty(PARI::SEW_SKIP_STITCHES_COUNT, 9));
  sew("3");
  sew("1");
  // Sewing the two stitches has already caused loads and perhaps requests. Both records are
  // emptied so that what follows comes from the pick alone.
  forget();
  (void)owner.takeRequests();
  // The list is {1, 3} at this point, so index 1 picks stitch "3", which was sewn with repeat
  // count 3 and family index 2.
  onControl([&] { history_->setValue(1.0f); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(listener_.take(), (std::vector<std::string>{"load"}));
  EXPECT_EQ(loaded_.names, (std::vector<std::string>{"3"}));
  // Parameter 23 is the repeat count and 203 the family index. The skip count of 9 is missing
  // because it was never the sewer's own value.
  EXPECT_EQ(owner.takeRequests(), (std::vector<std::string>{"23=3", "203=2"}));
  float selected = 0;
  onControl([&] {
    selected = history_->getValue();
    // Applying again by hand sends no further request: the settings of a pick are used up by the
    // load that follows it.
    history_->applySelectedSettings({});
  });
  EXPECT_EQ(selected, 1.0f);
  EXPECT_TRUE(owner.takeRequests().empty());
  // Outside the list: stored, nothing selected, notified.
  const int notified = observer_.count;
  onControl([&] {
    history_->setValue(7.0f);
    EXPECT_EQ(history_->getValue(), 7.0f);
    EXPECT_EQ(history_->getModelForValue(7.0f), nullptr);
  });
  EXPECT_GT(observer_.count, notified);
  EXPECT_TRUE(listener_.take().empty());
}

TEST_F(SewHistoryTest, AFilterOnSidewaysMotionDisablesTheItemsThatMoveSideways) {
  setMax(5);
  sew("1");
  sew("2");
  onControl([&] {
    // The list is {2, 1}, and stitch "2" at index 0 is the one that moves sideways. Filtering for
    // false therefore disables item 0 and leaves item 1; an empty property lifts the filter again.
    history_->setFilterParameter(boolProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false));
    EXPECT_FALSE(history_->getItem(0)->isEnabled());
    EXPECT_TRUE(history_->getItem(1)->isEnabled());
    history_->setFilterParameter(emptyProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
    EXPECT_TRUE(history_->getItem(0)->isEnabled());
  });
  // The control's flag counts too: nothing is picked while the machine runs.
  // The safety circuit's message goes out only when its value changes, and
  // the last one is the process's: it is left off again.
  safety(false);
  safety(true);
  EXPECT_FALSE(control_->isSelectionEnabled());
  onControl([&] { EXPECT_FALSE(history_->getItem(1)->isEnabled()); });
  safety(false);
}

TEST_F(SewHistoryTest, TheFileHoldsVersionCountAndTheValueListsByteForByte) {
  setMax(10);
  sewerSets(PARI::SEW_BALANCE_X, new PARI::CVariant(0.1f));
  // This one is published through longProperty and not through sewerSets, and it is still expected
  // in the file, with the value 0.
  PARI::detail::rememberLastParameterValue(longProperty(PARI::SEW_PATTERN_FAMILY_INDEX, 0));
  const SDDI::TCatalogEntryPtr entry = entryWith({number(7), id(1234)});
  // Adds the entry directly, without a load or a drive stop, so the file depends only on this
  // entry and the two published settings.
  onControl([&] { history_->addPattern(entry); });
  TBytes expected;
  put32(expected, 1);
  put32(expected, 1);
  // The two ones above are the version and the number of items. Then come the entry values and the
  // settings, each list led by its own count, which makes 48 bytes in all.
  put32(expected, 2);
  putLong(expected, 43, 7);
  putLong(expected, 45, 1234);
  put32(expected, 2);
  put16(expected, 12);
  put16(expected, 3);
  std::uint32_t bits = 0;
  const float tenth = 0.1f;
  // The float is stored as its raw 32 bits under type 3, so the pattern is copied out and written
  // like any other 32-bit number. Settings follow in ascending id, 12 before 203.
  std::memcpy(&bits, &tenth, sizeof bits);
  put32(expected, bits);
  putLong(expected, 203, 0);
  EXPECT_EQ(fileBytes(), expected);
}

TEST_F(SewHistoryTest, TheFileIsReadLazilyAndDamageYieldsTheItemsReadSoFar) {
  struct Case {
    const char* what;
    TBytes bytes;
    std::int32_t max;
    std::int32_t items;
  };
  TBytes cut = historyFile(1, 3, 3);
  // Three items make 80 bytes, and 75 are left. The third item starts at byte 56, so it loses its
  // settings count and the last byte of its object id, and only the two before it count.
  cut.resize(cut.size() - 5);
  // A second item whose entry list announces more values than any list
  // can hold, and holds them.
  TBytes huge = historyFile(1, 2, 1);
  put32(huge, History::kMaxListedValues + 1);
  // The inclusive bound writes exactly as many values as were announced, one above the limit. The
  // data doesn't run out, so it has to be the count itself that ends the reading, after the first
  // item.
  for (std::int32_t i = 0; i <= History::kMaxListedValues; ++i) putLong(huge, 43, i);
  put32(huge, 0);
  // An object id written as a text identifies nothing, but the item stays.
  TBytes textId;
  put32(textId, 1);
  put32(textId, 1);
  put32(textId, 1);
  put16(textId, 45);
  put16(textId, 4);
  // A text is stored as a 16-bit length followed by its characters, here 2 and "ab", in place of
  // the four bytes of a long.
  put16(textId, 2);
  textId.push_back('a');
  textId.push_back('b');
  put32(textId, 0);
  const std::vector<Case> cases{
      {"an object id of another type", textId, 10, 1},
      {"version 1", historyFile(1, 2, 2), 10, 2},
      {"version 2", historyFile(2, 2, 2), 10, 0},
      {"30 items, maximum 10", historyFile(1, 30, 30), 10, 10},
      {"cut short", cut, 10, 2},
      {"more announced than held", historyFile(1, 1000000, 2), 10, 2},
      {"a list of more values than any", huge, 10, 1},
      {"empty", {}, 10, 0},
  };
  for (const Case& c : cases) {
    History* history = nullptr;
    writeFile(c.bytes);
    onControl([&] {
      // Each case needs a new history, since one that has read its file would not show the next.
      // The order matters too: the maximum is set before the first access, getItemCount reads
      // nothing, and getMax then triggers the read.
      history = new History(control_);
      history->addRef();
      history->setMaxItems(c.max);
      EXPECT_EQ(history->getItemCount(), 0) << "nothing before the first access";
      EXPECT_EQ(history->getMax(), static_cast<float>(c.items - 1)) << c.what;
      history->release();
    });
  }
}

TEST_F(SewHistoryTest, AFileCreatedLaterIsReadAtTheNextAccess) {
  setMax(10);
  EXPECT_EQ(maxOf(), -1.0f);
  // The access before this found no file and must not count as a completed read, or the list would
  // stay empty for good.
  writeFile(historyFile(1, 2, 2));
  EXPECT_EQ(maxOf(), 1.0f);
  // Entries select the item of their object id.
  const SDDI::TCatalogEntryPtr second = entryWith({id(1001)});
  onControl([&] {
    // Object id 1001 belongs to the second item, index 1. A null entry matches no item and clears
    // the selection to -1.
    history_->selectEntry(second);
    EXPECT_EQ(history_->getValue(), 1.0f);
    history_->selectEntry({});
    EXPECT_EQ(history_->getValue(), -1.0f);
  });
}

// The history alone, with an owner of the test's own: what it asks of the
// pattern control is only whether a pick is possible and the selection of
// the picked pattern's object id.
class COwnerDouble final : public History::IOwner {
 public:
  bool isSelectionEnabled() const noexcept override { return enabled; }
  bool selectPatternByKey(const PARI::TParameterConstPtr& key, bool notify) override {
    // A null key is recorded as -1, so a pick without an object id would show in the comparison
    // and not crash the double.
    selected.push_back(key.isNull() ? -1 : key->getValue(PARI::TEMP, true)->getLong());
    notified.push_back(notify);
    return true;
  }
  bool enabled = true;
  std::vector<std::int32_t> selected;
  std::vector<bool> notified;
};

TEST(SewHistoryOwner, APickAsksTheOwnerToSelectThePatternsIdAndItsSelectionGreysTheItems) {
  CDataRoot root;
  const std::string bytes = [] {
    const TBytes file = historyFile(1, 2, 2);
    return std::string(file.begin(), file.end());
  }();
  // The file has to be there before getMax below, which reads it. There is no control thread in
  // this test, so the history is called directly.
  root.write(History::kFileName, bytes);
  COwnerDouble owner;
  History* history = new History(&owner);
  history->addRef();
  history->setMaxItems(10);
  ASSERT_EQ(history->getMax(), 1.0f);
  history->setValue(1.0f);
  EXPECT_EQ(owner.selected, (std::vector<std::int32_t>{1001}));
  EXPECT_EQ(owner.notified, (std::vector<bool>{true}));
  EXPECT_TRUE(history->getItem(0)->isEnabled());
  // Only the flag changes and the history isn't told. The items still turn disabled, because they
  // ask the owner each time they are queried.
  owner.enabled = false;
  EXPECT_FALSE(history->getItem(0)->isEnabled()) << "no pick while the owner's selection is off";
  EXPECT_FALSE(history->getItem(1)->isEnabled());
  history->release();
}

TEST(SewHistoryKeys, TheSettingKeysAreTheTwentyCapturedSettings) {
  std::vector<std::int32_t> ids;
  History::getSettingKeys().toIdList(ids);
  // The ids come in ascending order. A change to this set also changes what is written into the
  // settings list of the file. The number, 43, belongs to the entry values and so is no setting
  // key.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{12, 13, 14, 23, 34, 37, 128, 167, 183, 203, 213, 214, 215, 216, 302,
                                            303, 304, 334, 395, 408}));
  EXPECT_TRUE(History::isSettingKey(214));
  EXPECT_FALSE(History::isSettingKey(43));
}

}  // namespace
}  // namespace sew_model_history_test
