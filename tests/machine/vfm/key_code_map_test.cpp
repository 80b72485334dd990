// The key-code map as it is loaded from the store: empty, in any stored
// order, with two entries of one function, without keys, with an element of
// another class, and the entries' own object id; its lookups and its
// stored form.
#include "machine/vfm/key_code_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/stored_key_code_map.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"

namespace key_code_map_test {
namespace {

using vyxtest::SKeyMapEntry;

// Fills a store with entries, asks CKeyCodeMap::instance() for the map and checks what its lookups
// answer. The store has to be set before the map is asked for, which load() takes care of, and it
// lives as long as the test. Two tests work on maps of their own instead: one tries the factory
// that makes elements by class name, the other writes the loaded map out as text and reads it back
// into a fresh object. The last one asks for the instance from several threads.
class KeyCodeMap : public ::testing::Test {
 protected:
  const VFM::CKeyCodeMap& load(const std::vector<SKeyMapEntry>& entries) {
    store.set(entries);
    // A reference to the shared instance, not a copy, so callers must not keep it beyond the test.
    return *VFM::CKeyCodeMap::instance();
  }
  std::vector<std::uint16_t> codesInOrder(const VFM::CKeyCodeMap& map) {
    std::vector<std::uint16_t> codes;
    for (const VFM::CKeyCodeMapEntry* e : map.getEntries()) codes.push_back(e->getVirtualFunctionCode());
    return codes;
  }

  vyxtest::CKeyCodeMapStore store;
};

TEST_F(KeyCodeMap, NothingStoredAndAnEmptyStoreLeaveItEmpty) {
  const std::vector<std::uint16_t> kCodes = {0, 1, 28, 42, 0xFFFF};
  // The first pass asks with nothing ever stored, the second with a stored but empty list; both
  // must give a usable map whose lookups answer null and false.
  for (bool storedEmpty : {false, true}) {
    if (storedEmpty) store.set({});
    const VFM::CKeyCodeMap& map = *VFM::CKeyCodeMap::instance();
    EXPECT_TRUE(map.getEntries().empty());
    for (std::uint16_t code : kCodes) {
      EXPECT_EQ(map.findEntry(code), nullptr) << code;
      EXPECT_FALSE(map.containsKeyCode(code, 5)) << code;
    }
  }
}

TEST_F(KeyCodeMap, EntriesStoredInAnyOrderAreSortedAndFound) {
  const VFM::CKeyCodeMap& map = load({{.function = 49, .keys = {9}},
                                      {.function = 2, .keys = {6}},
                                      {.function = 32, .keys = {5}},
                                      {.function = 1, .keys = {1}},
                                      {.function = 16, .keys = {3}},
                                      {.function = 33, .keys = {5}, .onPressed = false}});
  // Stored as 49, 2, 32, 1, 16, 33; the map puts them in ascending order of function code.
  EXPECT_EQ(codesInOrder(map), (std::vector<std::uint16_t>{1, 2, 16, 32, 33, 49}));
  struct CCase {
    std::uint16_t function;
    std::uint16_t key;
    bool onPressed;
  };
  constexpr CCase kCases[] = {{1, 1, true}, {2, 6, true}, {16, 3, true}, {32, 5, true}, {33, 5, false}, {49, 9, true}};
  for (const CCase& c : kCases) {
    const VFM::CKeyCodeMapEntry* entry = map.findEntry(c.function);
    // Ends the test at a missing entry, since the lines below dereference it.
    ASSERT_NE(entry, nullptr) << c.function;
    EXPECT_EQ(entry->getVirtualFunctionCode(), c.function);
    EXPECT_EQ(entry->getKeyCodes(), std::vector<std::uint16_t>{c.key});
    EXPECT_EQ(entry->isActivationOnPressed(), c.onPressed);
    EXPECT_TRUE(map.containsKeyCode(c.function, c.key));
  }
  // One code below the first entry, some in the gaps and one beyond the last, so a search that
  // settles for a neighbour would be noticed: 31 must not yield 32, nor 34 yield 33.
  for (std::uint16_t missing : {0, 3, 31, 34, 50}) EXPECT_EQ(map.findEntry(missing), nullptr) << missing;
  // Key 6 is in the map, but under function 2; a key counts for its own function alone.
  EXPECT_FALSE(map.containsKeyCode(32, 6));
}

TEST_F(KeyCodeMap, TwoEntriesOfOneFunctionAreBothConsultedForTheirKeys) {
  // Function 3 is stored between the two entries of 7, so they are not neighbours in the store.
  const VFM::CKeyCodeMap& map = load({{.function = 7, .keys = {1}}, {.function = 3, .keys = {4}}, {.function = 7, .keys = {2}}});
  const VFM::CKeyCodeMapEntry* entry = map.findEntry(7);
  ASSERT_NE(entry, nullptr);
  // Which of the two entries comes back is left open; callers who need all keys of a function have
  // to use containsKeyCode(), which answers for key 1 and key 2 alike.
  EXPECT_EQ(entry->getVirtualFunctionCode(), 7);
  EXPECT_TRUE(map.containsKeyCode(7, 1));
  EXPECT_TRUE(map.containsKeyCode(7, 2));
  EXPECT_FALSE(map.containsKeyCode(7, 4));
}

TEST_F(KeyCodeMap, EveryFieldIsKeptAsStoredAlsoWhereItHasNoEffect) {
  const VFM::CKeyCodeMap& map =
      load({{.function = 12, .keys = {}, .onPressed = true, .priority = 0},
            {.function = 20, .keys = {7, 3, 9}, .onPressed = false, .priority = 5, .excludes = {21, 12}}});
  const VFM::CKeyCodeMapEntry* keyless = map.findEntry(12);
  // An entry without keys is kept and found like the others, not dropped on loading.
  ASSERT_NE(keyless, nullptr);
  EXPECT_TRUE(keyless->getKeyCodes().empty());
  const VFM::CKeyCodeMapEntry* combination = map.findEntry(20);
  ASSERT_NE(combination, nullptr);
  // Unlike the entries themselves, the keys within an entry keep their stored order: 7, 3, 9.
  EXPECT_EQ(combination->getKeyCodes(), (std::vector<std::uint16_t>{7, 3, 9}));
  EXPECT_FALSE(combination->isActivationOnPressed());
  EXPECT_EQ(combination->getPriority(), 5);
  // Function 21 has no entry in this map, yet the exclusion naming it is kept.
  EXPECT_EQ(combination->getXorFunctions(), (std::vector<std::uint16_t>{21, 12}));
}

// The stored form's reader stops at an element it cannot make: the element
// is traced, the entries before it stay and the map is usable.
TEST_F(KeyCodeMap, AnElementOfAnotherClassIsRefusedWithItsTraceLine) {
  // Must be in place before load(), because the refusal is traced while the map is being read.
  vyxtest::CLineCapture lines;
  const VFM::CKeyCodeMap& map = load({{.function = 1, .keys = {1}},
                                      {.function = 2, .keys = {2}, .className = "KeyCodeMapEntryX"},
                                      {.function = 3, .keys = {3}}});
  // Entry 3 is well formed but comes after the refused one, so it is missing too: one bad element
  // costs everything behind it.
  EXPECT_EQ(codesInOrder(map), (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(map.findEntry(2), nullptr);
  EXPECT_TRUE(map.containsKeyCode(1, 1));
  EXPECT_TRUE(lines.has("Failed to read a ComplexCollection-Item of Entries"));
}

TEST_F(KeyCodeMap, TheMapIsObjectOneAndItsEntriesAlwaysZero) {
  const VFM::CKeyCodeMap& map = load({{.function = 1, .keys = {1}}});
  EXPECT_EQ(map.getObjectId(), VFM::CKeyCodeMap::kObjectId);
  EXPECT_STREQ(map.getClassName(), "VFM::CKeyCodeMap");
  VFM::CKeyCodeMapEntry entry;
  // The setter has no effect on an entry: 7 goes in and the id stays 0.
  entry.setObjectId(7);
  EXPECT_EQ(entry.getObjectId(), 0);
  EXPECT_STREQ(entry.getClassName(), "KeyCodeMapEntry");
  EXPECT_EQ(map.getEntries().front()->getObjectId(), 0);
}

TEST_F(KeyCodeMap, ItsFactoryMakesEntriesOnly) {
  VFM::CKeyCodeMap map;
  // create() hands over a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<SERI::IComplexType> made(map.create("KeyCodeMapEntry"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "KeyCodeMapEntry");
  // Names must match exactly, including case, and the map's own class name is refused as well.
  for (const char* other : {"", "keycodemapentry", "VFM::CKeyCodeMap", "CWhiteListEntry"}) {
    EXPECT_EQ(map.create(other), nullptr) << other;
  }
}

TEST_F(KeyCodeMap, TheStoredFormComesBackWhole) {
  const VFM::CKeyCodeMap& map = load({{.function = 32, .keys = {5}, .priority = 2, .excludes = {33}},
                                      {.function = 20, .keys = {7, 3}, .onPressed = false}});
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, const_cast<VFM::CKeyCodeMap&>(map));
  // The attributes of an entry in their streamed order.
  const std::size_t at[] = {text.find("<Priority>"), text.find("<ActivationOnPressed>"), text.find("<KeyCode>"),
                            text.find("<VirtualFunctionCode>"), text.find("<XOR_Functions>")};
  for (std::size_t i = 0; i < std::size(at); ++i) {
    // Stops at a missing element. npos is the largest size_t, so without this check an absent
    // element would pass the order comparison with the one before it.
    ASSERT_NE(at[i], std::string::npos) << i;
    if (i > 0) {
      EXPECT_LT(at[i - 1], at[i]) << i;
    }
  }
  VFM::CKeyCodeMap back;
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, back), SERI::eStateOk);
  // Fatal on a wrong count, because the loop below indexes both lists.
  ASSERT_EQ(back.getEntries().size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    // Loading has sorted the entries, so index 0 is function 20 and index 1 is function 32, the
    // reverse of the order given to load().
    const VFM::CKeyCodeMapEntry& a = *map.getEntries()[i];
    const VFM::CKeyCodeMapEntry& b = *back.getEntries()[i];
    EXPECT_EQ(a.getVirtualFunctionCode(), b.getVirtualFunctionCode());
    EXPECT_EQ(a.getKeyCodes(), b.getKeyCodes());
    EXPECT_EQ(a.isActivationOnPressed(), b.isActivationOnPressed());
    EXPECT_EQ(a.getPriority(), b.getPriority());
    EXPECT_EQ(a.getXorFunctions(), b.getXorFunctions());
  }
}

TEST_F(KeyCodeMap, ThreadsAskingAtOnceShareOneMap) {
  store.set({{.function = 1, .keys = {1}}});
  std::vector<const VFM::CKeyCodeMap*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes a slot of its own in a vector sized beforehand, so no lock is needed. The
    // index is captured by value because the loop goes on changing it.
    threads.emplace_back([&seen, i] { seen[i] = VFM::CKeyCodeMap::instance(); });
  }
  // The slots may be read only once every thread has finished.
  for (std::thread& t : threads) t.join();
  for (const VFM::CKeyCodeMap* map : seen) EXPECT_EQ(map, seen.front());
  EXPECT_NE(seen.front()->findEntry(1), nullptr);
}

}  // namespace
}  // namespace key_code_map_test
