// Designs read from the embroidery card: a directory device hands out the
// readers of ".exp" and ".dst" entries and their companions' colours, and
// the combined design reads, colours and writes them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/lettering_design.h"
#include "designs/uepexp/stitch_coord.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/storage_devices.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"

namespace design_files_test {
namespace {

using vyxtest::SColour;
using vyxtest::TBytes;
using vyxtest::TDesignPoints;

// Building from the range keeps zero bytes, at which a C string would end.
std::string text(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Colour data of two records: (1, 2, 3) "Chart" 40 "Red", (4, 5, 6) "Chart" 41 "".
const TBytes kColours{'i', 'n', 'f', 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 43, 0, 0, 0, 2,
                      0, 19, 0, 1, 1, 2, 3, 0, 40, 'C', 'h', 'a', 'r', 't', 0, 'R', 'e', 'd', 0,
                      0, 16, 0, 2, 4, 5, 6, 0, 41, 'C', 'h', 'a', 'r', 't', 0, 0};

// Gives each test a card folder under a fresh data root, and one client that receives the folder,
// reader and writer a device opens. Tests write files with root_, load them through the card and
// compare designs, colours and trace lines.
class DesignFiles : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    std::filesystem::create_directories(root_->file("EBY_PC_CARD"));
  }
  void TearDown() override {
    // What the client got from a device refers to files under the data root, so it is let go
    // before the root is.
    client_.forget();
    root_.reset();
    SystemRuntime::TearDown();
  }

  // Loads the named entry of the card into the combined design.
  UEPI::IDesign* load(UEPExp::CCombinedDesign& combined, const std::string& name) {
    // The position 0 appends the design behind those already loaded.
    return withReaderOf(name, [&](const SDDI::TCatalogEntryPtr& entry) {
      return combined.loadAndAddDesign(client_.reader(), entry, 0);
    });
  }
  // Loads the named font of the card as a lettering design, with the
  // supported characters as the entry's property when there are any.
  UEPI::IDesign* loadLettering(UEPExp::CCombinedDesign& combined, const std::string& name,
                               const char* characters) {
    return withReaderOf(name, [&](const SDDI::TCatalogEntryPtr& entry) {
      // Null leaves the property out altogether, which is how a test reaches the loader's path for
      // a missing property.
      if (characters != nullptr) {
        entry->setProperty(MMU::CRcPtrConst<PARI::CParameter>(new PARI::CParameter(
            PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, new PARI::CVariant(std::string(characters)))));
      }
      return combined.loadAndAddLetteringDesign(client_.reader(), entry, 0);
    });
  }
  // Opens the reader of the named entry of the card and loads through it.
  template <class TLoad>
  UEPI::IDesign* withReaderOf(const std::string& name, TLoad load) {
    // Null comes back for a missing folder or entry as well as for a refused design, so null alone
    // does not show why a load failed.
    SDDWin32::CWin32FsDevice device("EBY_PC_CARD", true);
    // Drops the folder of an earlier load, which could otherwise be taken for this one if the
    // catalog did not open.
    client_.forget();
    device.openCatalog(&client_);
    const SDDI::TCatalogFolderPtr folder = client_.folder();
    if (folder.isNull()) return nullptr;
    const SDDI::TCatalogEntryPtr entry(static_cast<PCC::CCatalogEntry*>(folder->findChild(name).get()));
    if (entry.isNull()) return nullptr;
    device.openCatalogEntryReader(entry, &client_);
    // The load runs here, while the device that opened the reader still exists; the device ends
    // with this function.
    return load(entry);
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  vyxtest::CDeviceClient client_;
};

TEST_F(DesignFiles, AnExpandedFormatDesignIsReadAndColouredByItsCompanion) {
  root_->write("EBY_PC_CARD/rose.exp",
               text({0x0A, 0x00, 0x0A, 0x00, 0x80, 0x01, 0x05, 0x05, 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x02, 0x00,
                     0x80, 0x81}));
  root_->write("EBY_PC_CARD/rose.inf", text(kColours));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  UEPI::IDesign* const design = load(combined, "rose.exp");
  ASSERT_NE(design, nullptr);
  // The cast tells the two kinds of design apart: null means that the name did not lead to the DST
  // reader.
  EXPECT_EQ(dynamic_cast<UEPExp::CDSTDesign*>(design), nullptr);
  EXPECT_EQ(combined.getFirstDesign(), design);
  EXPECT_EQ(vyxtest::designsOf(combined),
            (std::vector<TDesignPoints>{{{{0, 0}, {10, 0}, {20, 0}}, {{25, 5, 1}, {26, 5}}, {{26, 5, 1}, {28, 5}}}}));
  // Three layers meet two colour records: the first two layers take them in order, and the third
  // keeps the colour it had by default.
  EXPECT_EQ(vyxtest::coloursOf(combined), (std::vector<SColour>{{1, 2, 3}, {4, 5, 6}, {120, 210, 55}}));
  const UEPExp::CStopLayer* const first = combined.getFirstDesign()->getFirstLayer();
  EXPECT_EQ(first->getChartName(), "Chart");
  EXPECT_EQ(first->getThreadNumber(), "40");
  EXPECT_EQ(first->getThreadName(), "Red");
  // An empty trace also shows that the companion was found, since a missing one leaves a warning.
  EXPECT_EQ(trace.lines, std::vector<std::string>{});
}

TEST_F(DesignFiles, ADstDesignIsChosenByItsNameInAnyCase) {
  // The header has to be there in full, but blanks will do for its content.
  TBytes dst(512, ' ');
  dst.insert(dst.end(), {0x01, 0x00, 0x03, 0x00, 0x00, 0xC3, 0x80, 0x00, 0x03, 0x00, 0x00, 0xF3});
  root_->write("EBY_PC_CARD/leaf.DST", text(dst));
  root_->write("EBY_PC_CARD/leaf.inf", text(kColours));
  UEPExp::CCombinedDesign combined;
  UEPI::IDesign* const design = load(combined, "leaf.DST");
  ASSERT_NE(design, nullptr);
  EXPECT_NE(dynamic_cast<UEPExp::CDSTDesign*>(design), nullptr);
  EXPECT_EQ(vyxtest::designsOf(combined),
            (std::vector<TDesignPoints>{{{{0, 0, 1}, {1, 0}}, {{1, 0, 1}, {1, 1}}}}));
  EXPECT_EQ(vyxtest::coloursOf(combined), (std::vector<SColour>{{1, 2, 3}, {4, 5, 6}}));
}

// Larger than any window a reader of the card keeps: read as from memory.
TEST_F(DesignFiles, ALargeDstDesignReadsFromTheCardAsFromMemory) {
  TBytes dst(512, ' ');
  for (std::int32_t i = 0; i < 5000; ++i) {
    // Stitches one to four steps right or left and up, a jump each 100th.
    const auto step = static_cast<std::uint8_t>(i % 4 == 0 ? 0x01 : (i % 4 == 1 ? 0x02 : 0x80));
    dst.insert(dst.end(), {step, 0x00, static_cast<std::uint8_t>(i % 100 == 99 ? 0x83 : 0x03)});
  }
  dst.insert(dst.end(), {0x00, 0x00, 0xF3});
  root_->write("EBY_PC_CARD/large.dst", text(dst));
  root_->write("EBY_PC_CARD/large.inf", text(kColours));
  UEPExp::CCombinedDesign combined;
  ASSERT_NE(load(combined, "large.dst"), nullptr);
  const auto fromMemory = vyxtest::decodeBytes<UEPExp::CDSTDesign>(dst);
  const std::vector<TDesignPoints> designs = vyxtest::designsOf(combined);
  EXPECT_EQ(designs, vyxtest::designsOf(*fromMemory));
  ASSERT_EQ(designs.size(), 1u);
  ASSERT_EQ(designs[0].size(), 1u);
  // 5000 records and the start entry. The fixed number is needed as well, because two readings
  // that both stopped at the same early point would still equal each other.
  EXPECT_EQ(designs[0][0].size(), 5001u);
}

TEST_F(DesignFiles, ADesignWithoutCompanionKeepsItsColoursWithAWarning) {
  // No ".inf" file is written beside it. Missing colours do not refuse the design: it loads with
  // its default colour and leaves one warning.
  root_->write("EBY_PC_CARD/bare.exp", text({0x0A, 0x00, 0x80, 0x81}));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  ASSERT_NE(load(combined, "bare.exp"), nullptr);
  EXPECT_EQ(vyxtest::coloursOf(combined), (std::vector<SColour>{{255, 30, 150}}));
  EXPECT_EQ(trace.count("CCombinedDesign::loadAndAddDesign: property EBY_DESIGN_COLOR_INFORMATION is not available!"),
            1u);
}

// Plain stitches up to the end of the file, as other programs write them:
// no end token.
TEST_F(DesignFiles, AnExpFileWithoutItsEndTokenIsReadWhole) {
  TBytes bytes;
  // 0xF6 is -10 as a signed byte, so y goes up and down by 10 while x gains 5 each time. Ten
  // stitches and the start entry make 11 entries, the last at x 10 * 5 = 50 with y back at 0.
  for (int i = 0; i < 10; ++i) bytes.insert(bytes.end(), {0x05, static_cast<std::uint8_t>(i % 2 == 0 ? 0x0A : 0xF6)});
  root_->write("EBY_PC_CARD/other.exp", text(bytes));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  ASSERT_NE(load(combined, "other.exp"), nullptr);
  const auto designs = vyxtest::designsOf(combined);
  ASSERT_EQ(designs.size(), 1u);
  ASSERT_EQ(designs[0].size(), 1u);
  ASSERT_EQ(designs[0][0].size(), 11u);
  EXPECT_EQ(designs[0][0].back(), (vyxtest::SPoint{50, 0}));
  // The file ends between two pairs, which is accepted as an end; a file that stops inside a pair
  // is refused as damaged.
  EXPECT_EQ(trace.count("is damaged"), 0u);
}

// The stitches of the designs in the hoop have a room in the stitch pool: a
// design that would take more is refused whole before it reaches the hoop,
// the designs there and the pool as they were, and the next design that
// fits loads whole.
TEST_F(DesignFiles, ADesignThatDoesNotFitIsRefusedWholeLeavingTheHoopAndThePoolAsTheyWere) {
  // Writes two bytes for each stitch: one step right and, by turns, 5 up or 5 down. A file of n
  // stitches takes n + 1 pool entries, because the start has an entry of its own.
  const auto exp = [](std::size_t stitches) {
    TBytes bytes;
    for (std::size_t i = 0; i < stitches; ++i) bytes.insert(bytes.end(), {0x01, static_cast<std::uint8_t>(i % 2 == 0 ? 0x05 : 0xFB)});
    return bytes;
  };
  TBytes dst(512, ' ');
  for (int i = 0; i < 1'000'000; ++i) dst.insert(dst.end(), {static_cast<std::uint8_t>(i % 2 == 0 ? 0x81 : 0x41), 0x00, 0x03});
  dst.insert(dst.end(), {0x00, 0x00, 0xF3});
  root_->write("EBY_PC_CARD/small.exp", text(exp(10)));
  // With the start entry this is one more than the room holds, so it would not fit even into an
  // empty hoop.
  root_->write("EBY_PC_CARD/large.exp", text(exp(UEPExp::CStitchCoord::kReadRoom)));
  root_->write("EBY_PC_CARD/large.dst", text(dst));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  ASSERT_NE(load(combined, "small.exp"), nullptr);
  const auto inHoop = vyxtest::designsOf(combined);
  // Taken with the small design already loaded, so that a refused load that left stitches behind
  // or took some away would show in the comparison.
  const std::size_t live = UEPExp::CStitchCoord::getLiveCount();
  for (const char* name : {"large.exp", "large.dst"}) {
    EXPECT_EQ(load(combined, name), nullptr) << name;
    EXPECT_EQ(vyxtest::designsOf(combined), inHoop) << name;
    EXPECT_EQ(UEPExp::CStitchCoord::getLiveCount(), live) << name;
    EXPECT_TRUE(combined.didLoadFailForMemory()) << name;
    EXPECT_EQ(combined.getLoadFailure().rfind("does not fit: Not enough Memory!", 0), 0u) << combined.getLoadFailure();
    EXPECT_EQ(trace.count("CCombinedDesign::loadAndAddDesign: the design <" + std::string(name) +
                              "> does not fit: Not enough Memory! The designs may hold 150000 stitches in all",
                          2),
              1u)
        << name;
  }
  // What fills the room to the last entry fits: its start and its stitches.
  const std::size_t room = UEPExp::CStitchCoord::kReadRoom - live;
  // With the start entry, room - 1 stitches use up exactly what is left. If 11 entries are live,
  // that is kReadRoom - 12 stitches.
  root_->write("EBY_PC_CARD/fits.exp", text(exp(room - 1)));
  root_->write("EBY_PC_CARD/more.exp", text(exp(1)));
  UEPI::IDesign* const fits = load(combined, "fits.exp");
  ASSERT_NE(fits, nullptr);
  // A load that succeeds clears the failure text left by the refused ones.
  EXPECT_EQ(combined.getLoadFailure(), "");
  EXPECT_EQ(fits->getStitchIterator().get()->getCount(), static_cast<std::int32_t>(room));
  // A single stitch needs two entries, its start and itself, and none is left.
  EXPECT_EQ(load(combined, "more.exp"), nullptr) << "the room is taken";
  // Gives the entries back to the pool. The pointer fits must not be used after this.
  combined.removeDesign(fits->getDesignId());
  UEPI::IDesign* const more = load(combined, "more.exp");
  ASSERT_NE(more, nullptr) << "a refusal is no lasting state";
  EXPECT_EQ(more->getStitchIterator().get()->getCount(), 2);
}

TEST_F(DesignFiles, AStreamThatEndsInsideAPairIsNoDesign) {
  // Five bytes make two pairs and a half. The whole pairs before the cut do not save the design:
  // nothing of it reaches the hoop.
  root_->write("EBY_PC_CARD/cut.exp", text({0x0A, 0x00, 0x80, 0x01, 0x05}));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  EXPECT_EQ(load(combined, "cut.exp"), nullptr);
  EXPECT_EQ(combined.getFirstDesign(), nullptr);
  EXPECT_EQ(trace.count("CCombinedDesign::loadAndAddDesign: the design <cut.exp> is damaged: the file ends inside a "
                        "pair of bytes",
                        2),
            1u);
}

TEST_F(DesignFiles, ADamagedDstFileIsNoDesignAndTheLineNamesItAndWhy) {
  TBytes random(512, ' ');
  // The fixed start value makes the bytes the same on every run, and unsigned arithmetic wraps
  // without undefined behaviour. The upper bits are used because the low bits of such a generator
  // repeat quickly. 1500 bytes make 500 whole records, so the file does not end inside one.
  std::uint32_t state = 7;
  for (int i = 0; i < 1500; ++i) {
    state = state * 1103515245u + 12345u;
    random.push_back(static_cast<std::uint8_t>(state >> 16));
  }
  const auto dst = [](const TBytes& records) {
    TBytes bytes(512, ' ');
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
  };
  // The rows separate causes that lie close together. Five bytes after the header leave a record
  // cut, while six make two whole records with no end after them; 300 bytes fall short of the
  // header itself; and a lone jump before a proper end record gives a design without a stitch.
  const struct {
    const char* name;
    TBytes bytes;
    const char* why;
  } cases[] = {
      {"random.dst", random, "the DST records end without the end record"},
      {"cut.DST", dst({0x01, 0x00, 0x03, 0x01, 0x00}), "the file ends inside a DST record"},
      {"open.dst", dst({0x01, 0x00, 0x03, 0x02, 0x00, 0x03}), "the DST records end without the end record"},
      {"short.dst", TBytes(300, ' '), "the file ends inside the 512-byte DST header"},
      {"jumps.dst", dst({0x05, 0x00, 0x83, 0x00, 0x00, 0xF3}), "the design holds no stitch"},
  };
  for (const auto& c : cases) {
    root_->write(std::string("EBY_PC_CARD/") + c.name, text(c.bytes));
    // A new capture and a new combined design for each case keep the count of 1 and the empty list
    // free of earlier cases.
    vyxtest::CTraceCapture trace;
    UEPExp::CCombinedDesign combined;
    EXPECT_EQ(load(combined, c.name), nullptr) << c.name;
    EXPECT_EQ(combined.getFirstDesign(), nullptr) << c.name;
    EXPECT_EQ(trace.count("CCombinedDesign::loadAndAddDesign: the design <" + std::string(c.name) +
                              "> is damaged: " + c.why,
                          2),
              1u)
        << c.name;
  }
}

TEST_F(DesignFiles, LoadedDesignsAreInsertedWhereAskedAndWrittenBackAsOneStream) {
  root_->write("EBY_PC_CARD/a.exp", text({0x0A, 0x00, 0x80, 0x81}));
  root_->write("EBY_PC_CARD/b.exp", text({0x00, 0x0A, 0x80, 0x81}));
  UEPExp::CCombinedDesign combined;
  UEPI::IDesign* const a = load(combined, "a.exp");
  UEPI::IDesign* const b = load(combined, "b.exp");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(combined.getFirstDesign(), a);
  EXPECT_EQ(combined.getFirstDesign()->getNext(), b);
  // Both start at (0, 0): b's first entry is 10 back from a's last.
  EXPECT_EQ(vyxtest::encode(combined), (TBytes{0x0A, 0x00, 0x80, 0x04, 0xF6, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80,
                                               0x80, 0x07, 0x00, 0x00, 0x0A, 0x80, 0x81}));
  // The device used by load() ended with that call, so the card is opened again, this time to get
  // a writer.
  SDDWin32::CWin32FsDevice device("EBY_PC_CARD", true);
  client_.forget();
  device.openCatalog(&client_);
  const SDDI::TCatalogEntryPtr entry(
      static_cast<PCC::CCatalogEntry*>(client_.folder()->findChild("a.exp").get()));
  device.openCatalogEntryWriter(entry, &client_);
  // Both designs go into a.exp, which held just the first. The encoded bytes were compared with
  // literal values above, so encode() can serve as the reference here.
  combined.writeTo(client_.writer());
  EXPECT_EQ(root_->read("EBY_PC_CARD/a.exp"), text(vyxtest::encode(combined)));
}

TEST_F(DesignFiles, InsertingPutsAChainFirstLastOrAfterADesign) {
  UEPExp::CCombinedDesign combined;
  auto* first = new UEPExp::CDesign();
  auto* second = new UEPExp::CDesign();
  auto* third = new UEPExp::CDesign();
  // The position 0 appends and -1 puts the design in front, so these three calls give first,
  // second, third.
  combined.insertDesign(second, 0);
  combined.insertDesign(third, 0);
  combined.insertDesign(first, -1);
  auto* chainHead = new UEPExp::CDesign();
  auto* chainTail = new UEPExp::CDesign();
  chainHead->setNext(chainTail);
  // A design's id as the position means behind that design. The chain of two goes in whole and
  // keeps its order.
  combined.insertDesign(chainHead, first->getDesignId());
  auto* unknownAfter = new UEPExp::CDesign();
  // An id that no design has is not refused: the design is put last.
  combined.insertDesign(unknownAfter, 99999);
  std::vector<UEPExp::CDesign*> order;
  for (UEPExp::CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext()) {
    order.push_back(d);
    EXPECT_EQ(d->getOwner(), &combined);
  }
  EXPECT_EQ(order, (std::vector<UEPExp::CDesign*>{first, chainHead, chainTail, second, third, unknownAfter}));
  // Takes out the head alone; the rest of its chain moves up and stays.
  combined.removeDesign(chainHead->getDesignId());
  EXPECT_EQ(combined.getFirstDesign()->getNext(), chainTail);
}

TEST_F(DesignFiles, AStreamWithItsColourParameterSetIsReadAsAnExpandedFormatDesign) {
  const TBytes bytes{0x0A, 0x00, 0x80, 0x81};
  // No card takes part here: the stream reads from memory, and the colour data comes as a
  // parameter instead of from a companion file.
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj stream(&reader);
  PARI::CRwParamSet properties;
  properties.addParameter(new PARI::CParameter(
      PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(new BTI::CByteArray(kColours.data(), static_cast<std::uint16_t>(kColours.size())))));
  UEPExp::CCombinedDesign combined;
  ASSERT_NE(combined.loadAndAddDesign(stream, &properties, 0), nullptr);
  // The single layer takes the first colour record, and the second record is left over.
  EXPECT_EQ(vyxtest::coloursOf(combined), (std::vector<SColour>{{1, 2, 3}}));
}

// A font of the glyphs "A" (a step right) and "B" (a step up).
const TBytes kFont{0x0A, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x80, 0x81};

TEST_F(DesignFiles, AFontIsReadWithTheSupportedCharactersOfItsEntry) {
  root_->write("EBY_PC_CARD/font.exp", text(kFont));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  auto* const design = dynamic_cast<UEPExp::CLetteringDesign*>(loadLettering(combined, "font.exp", "AB"));
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(combined.getFirstDesign(), design);
  EXPECT_EQ(design->getSupportedCharacters(), (std::vector<std::int32_t>{'A', 'B'}));
  // The glyphs join end to end in the order of the text, not of the font: "B" goes from (0, 0) up
  // to (0, 12), and "A" from there right to (10, 12).
  design->setText("BA");
  EXPECT_EQ(vyxtest::designsOf(combined),
            (std::vector<TDesignPoints>{{{{0, 0, 1}, {0, 0, 1}, {0, 12}, {10, 12}}}}));
  EXPECT_EQ(trace.lines, std::vector<std::string>{});
}

TEST_F(DesignFiles, AFontWithoutItsSupportedCharactersIsReadWithAnError) {
  root_->write("EBY_PC_CARD/font.exp", text(kFont));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  auto* const design = dynamic_cast<UEPExp::CLetteringDesign*>(loadLettering(combined, "font.exp", nullptr));
  ASSERT_NE(design, nullptr);
  EXPECT_TRUE(design->getSupportedCharacters().empty());
  // The font has loaded, but with no supported characters there is no glyph to find for "A", so
  // the text gives no layer.
  design->setText("A");
  EXPECT_EQ(design->getFirstLayer(), nullptr);
  // Comparing the whole trace also shows that setText() adds no line of its own for the unknown
  // character.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "UEPExp/Error/Default> CCombinedDesign::loadAndAddLetteringDesign: property "
                             "EBY_FONT_FILE_SUPPORTED_CHARACTERS is not available!"}));
}

TEST_F(DesignFiles, AFontThatEndsWithoutItsEndTokenIsNoDesign) {
  root_->write("EBY_PC_CARD/cut.exp", text({0x0A, 0x00, 0x80, 0x01, 0x05}));
  vyxtest::CTraceCapture trace;
  UEPExp::CCombinedDesign combined;
  // The supported characters are given, so the refusal comes from the cut file and not from a
  // missing property.
  EXPECT_EQ(loadLettering(combined, "cut.exp", "A"), nullptr);
  EXPECT_EQ(combined.getFirstDesign(), nullptr);
  EXPECT_EQ(trace.count("CCombinedDesign::loadAndAddLetteringDesign: the font <cut.exp> is damaged: the file ends "
                        "inside a pair of bytes",
                        2),
            1u);
}

}  // namespace
}  // namespace design_files_test
