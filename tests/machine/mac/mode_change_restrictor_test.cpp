// The stored white list of mode changes: its stored form in every stream
// form, the factory of its entries, and that the loaded list restricts no
// change.
#include "machine/mac/mode_change_restrictor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "serialization/seri/streamer.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace mode_change_restrictor_test {
namespace {

using MAC::CModeChangeRestrictor;
using vyxtest::EStreamForm;

// The entry is handed over as a bare pointer: the tests pass it straight to setEntry and never
// delete it.
CModeChangeRestrictor::CWhiteListEntry* entryOf(std::vector<std::uint16_t> toModes) {
  auto* entry = new CModeChangeRestrictor::CWhiteListEntry();
  entry->ToModes = std::move(toModes);
  return entry;
}

// The target modes per starting mode, in key order.
std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> contentOf(
    const CModeChangeRestrictor& restrictor) {
  std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> content;
  // The target modes are copied out, so two lists compare by their values and not by the addresses
  // of their entries.
  for (const auto& [key, entry] : restrictor.getWhiteMap()) content.emplace_back(key, entry->ToModes);
  return content;
}

// The values probe the edges of the stored form: a repeated mode and its order, the key 0, the
// largest 16-bit value 65535, and the key 513, which would come back as 1 if its upper byte were
// lost.
TEST(ModeChangeWhiteListStoredForm, TwoEntriesComeBackWhole) {
  for (EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    CModeChangeRestrictor written;
    written.setEntry(0, entryOf({1, 0, 1}));
    written.setEntry(513, entryOf({0, 65535}));
    const std::string text = vyxtest::writeInForm(form, written);

    CModeChangeRestrictor read;
    read.setEntry(7, entryOf({9}));  // replaced by what is read
    EXPECT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk);
    // The entry under key 7 has to be gone: had reading merged into the old list, there would be
    // three entries here.
    EXPECT_EQ(contentOf(read), contentOf(written));
    // The size is asserted first because the next line indexes the second entry, which in key
    // order is the one for 513.
    ASSERT_EQ(contentOf(read).size(), 2u);
    EXPECT_EQ(contentOf(read)[1].second, (std::vector<std::uint16_t>{0, 65535}));
  }
}

TEST(ModeChangeWhiteListStoredForm, NamesItsClassVersionAndAttributes) {
  CModeChangeRestrictor restrictor;
  restrictor.setEntry(2, entryOf({1}));
  EXPECT_STREQ(restrictor.getClassName(), "ModeChangeWhiteList");
  EXPECT_EQ(restrictor.getVersion(), 1);
  // The list and its entries carry separate versions, 1 and 0, so one can change without the
  // other.
  EXPECT_EQ(restrictor.getWhiteMap().at(2)->getVersion(), 0);

  const std::string attributeXml = vyxtest::writeInForm(EStreamForm::eAttributeXml, restrictor);
  // The parts are searched one by one, so the text between them is left open. The blank after each
  // number belongs to the stored form.
  for (const char* part : {"<ModeChangeWhiteList ID=\"1 \"", "VERSION=\"1 \">", "<Value TYPE=\"CWhiteListEntry\">"}) {
    EXPECT_NE(attributeXml.find(part), std::string::npos) << part << " in " << attributeXml;
  }
  const std::string compact = vyxtest::writeInForm(EStreamForm::eXmlenv, restrictor);
  // The compact form names the entry's class in the attribute `v` where the attribute form uses
  // `TYPE`, and its lines end in a carriage return and a line feed.
  for (const char* part : {"<WhiteMap>", "<Key>2 </Key>", "<Value v=\"CWhiteListEntry\">", "<ToModes>\r\n<e>1 </e>\r\n</ToModes>"}) {
    EXPECT_NE(compact.find(part), std::string::npos) << part << " in " << compact;
  }
}

TEST(ModeChangeWhiteListFactory, MakesOnlyItsEntries) {
  CModeChangeRestrictor restrictor;
  // create returns a bare pointer that the caller has to delete, hence the unique_ptr.
  std::unique_ptr<SERI::IComplexType> made(restrictor.create("CWhiteListEntry"));
  // An ASSERT is needed, as the next line dereferences the result.
  ASSERT_NE(dynamic_cast<CModeChangeRestrictor::CWhiteListEntry*>(made.get()), nullptr);
  EXPECT_STREQ(made->getClassName(), "CWhiteListEntry");

  // Any other name, which only a damaged stored list holds, makes nothing
  // and says which name it was.
  for (const char* name : {"", "cwhitelistentry", "ModeChangeWhiteList", "CWhiteListEntry "}) {
    SCOPED_TRACE(name);
    // A new capture for each name makes the expected count of 1 apply to that name alone. Case and
    // a trailing blank matter: the name has to match exactly.
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(restrictor.create(name), nullptr);
    EXPECT_EQ(trace.count(std::string("ModeChangeWhiteList: the class '") + name + "' is no white-list entry"), 1U);
  }
}

TEST(ModeChangeWhiteListRestriction, EveryChangeIsAllowedWhateverTheListHolds) {
  CModeChangeRestrictor restrictor;
  EXPECT_TRUE(restrictor.isModeChangeAllowed(0, 1)) << "empty list";
  // Mode 0 lists only itself, mode 1 lists nothing, and modes 2 to 7 have no entry. If the list
  // were applied, a change such as 0 to 1 would be refused; all 64 pairs must be allowed.
  restrictor.setEntry(0, entryOf({0, 0, 0, 0, 0, 0, 0}));
  restrictor.setEntry(1, entryOf({}));
  for (std::int32_t from = 0; from < 8; ++from) {
    for (std::int32_t to = 0; to < 8; ++to) {
      EXPECT_TRUE(restrictor.isModeChangeAllowed(from, to)) << from << " to " << to;
    }
  }
}

}  // namespace
}  // namespace mode_change_restrictor_test
