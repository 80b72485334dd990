// The XML file device: the members of a real ZIP archive listed with the
// properties of their "MetaParams" and the colour information of designs,
// members read in place, a missing archive, listings after a release,
// entries and folders it does not keep, its writer's file, and its space
// figures.
#include "storage/pla/xml_file_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "parameters/pari/param_ids.h"
#include "persistence_device_fixture.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/zip_file_handler.h"
#include "support/zip_archive.h"

namespace xml_file_device_test {
namespace {

using platest::CHeld;
using PLA::CXMLFileDevice;

// A stitch program as the archive holds it: its head, then its body.
class CProgram final : public SERI::IComplexType {
 public:
  ~CProgram() override = default;
  const char* getClassName() const override { return "Program"; }
  // One description serves both writing and reading. The order matters: the head goes out before
  // the body, so a listing can take the properties from the front of a member and leave the rest
  // unread.
  void describe(SERI::ISerContext& context) override {
    SERI::CComplexAttribute meta("MetaParams", &meta_);
    context.addComplex(meta);
    SERI::CSimpleAttribute<std::string> body("Body", &body_);
    context.addSimple(body);
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}

  PARI::CRwParamSet meta_;
  std::string body_;
};

// Sets up one device named "Practical" over the data root of the base fixture. The device's name
// decides which archive it lists, Practical.zip, and in which folder its loose files lie,
// Practical/.
class XmlFileDevice : public platest::PersistenceDevices {
 protected:
  // The base comes first because the later steps need its data root, and the ZIP handler exists
  // before the device that reads through it.
  void SetUp() override {
    PersistenceDevices::SetUp();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    held_ = std::make_unique<CHeld<CXMLFileDevice>>(new CXMLFileDevice("Practical"));
    device_ = &**held_;
  }
  // Takes things down in the reverse order of SetUp, the device while the handler and the data
  // root still exist. device_ dangles from the first reset on.
  void TearDown() override {
    held_.reset();
    zip_.reset();
    PersistenceDevices::TearDown();
  }

  // The XMLENV text of a program whose head holds the two parameters.
  std::string programText(std::int32_t type, std::int32_t space, const std::string& body) {
    CProgram program;
    program.meta_.addParameterPtr(PARI::TParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(type))));
    program.meta_.addParameterPtr(PARI::TParameterPtr(
        new PARI::CParameter(PARI::VYX_FLASH_USER_SPACE, new PARI::CVariant(space))));
    program.body_ = body;
    {
      // The block ends the life of the output before the file is read back; without it the text
      // could still lack what the output had not yet written.
      SERI::CTextFileOutput output("made.xml", SERI::eFormatByName);
      output.doWriteObject(program);
    }
    std::string text = root_->read("made.xml");
    // Leaves no trace of the helper file, so the data root holds just what a test puts there
    // itself.
    std::filesystem::remove(root_->file("made.xml"));
    return text;
  }
  void writeArchive(const std::vector<vyxtest::CZipMember>& members) {
    // Lets go of opened archives before the file is replaced, so that the next listing takes its
    // members from the new bytes and not from a directory read earlier.
    PLA::CZIPFileHandler::releaseContainer("");
    root_->write("Practical.zip", vyxtest::makeZip(members));
  }
  // Gives -1 for a property the node does not have, so a test must not use -1 as a real value.
  static std::int32_t longProperty(const MMU::CRcPtr<PCC::CCatalogNode>& node, std::int32_t id) {
    const MMU::CRcPtrConst<PARI::CParameter> p = node->getProperty(id);
    return p.isNull() ? -1 : p->getValue(PARI::TEMP, true)->getLong();
  }

  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CHeld<CXMLFileDevice>> held_;
  CXMLFileDevice* device_ = nullptr;
};

// An absent archive is no error: the root still opens under the device's name, just without
// children. That first empty result must not stick, so the second opening has to look for the
// archive again.
TEST_F(XmlFileDevice, WithoutItsArchiveTheRootIsEmptyAndTheNextOpeningListsTheArchive) {
  const SDDI::TCatalogFolderPtr before = openRoot(*device_);
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(before->getName(), "Practical");
  EXPECT_TRUE(namesIn(before).empty());
  writeArchive({{"Case1.xml", programText(1, 2, "b")}});
  // An XML member is named by its archive, a bar and its own name in lower case: Case1.xml becomes
  // "Practical.zip|case1.xml".
  EXPECT_EQ(namesIn(openRoot(*device_)), std::vector<std::string>{"Practical.zip|case1.xml"});
}

TEST_F(XmlFileDevice, AnXmlMemberIsListedWithItsMetaParamsAndReadInPlace) {
  // The first member is deflated, the second stored (method 0), so both ways of packing go through
  // the listing.
  writeArchive({{"Case1.xml", programText(5, 1234, "straight stitch")},
                {"Stored.xml", programText(6, 99, "stored"), 0}});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  EXPECT_EQ(namesIn(root),
            (std::vector<std::string>{"Practical.zip|case1.xml", "Practical.zip|stored.xml"}));
  const MMU::CRcPtr<PCC::CCatalogNode> entry = childOf(root, "Practical.zip|case1.xml");
  // Exactly the two parameters of the head; the body adds no property.
  EXPECT_EQ(entry->getProperties().size(), 2);
  EXPECT_EQ(longProperty(entry, PARI::SEW_PATTERN_TYPE), 5);
  EXPECT_EQ(longProperty(entry, PARI::VYX_FLASH_USER_SPACE), 1234);
  EXPECT_EQ(longProperty(childOf(root, "Practical.zip|stored.xml"), PARI::SEW_PATTERN_TYPE), 6);

  vyxtest::CDeviceClient client;
  // The cast down from node to entry holds because this child is a member of the archive and not a
  // folder.
  device_->openCatalogEntryReader(
      SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(entry.get())), &client);
  ASSERT_FALSE(client.reader().isNull());
  CProgram program;
  EXPECT_TRUE(client.reader()->read(program));
  EXPECT_EQ(program.body_, "straight stitch");
  EXPECT_FALSE(root_->exists("case1.xml")) << "read without extracting the archive";
}

TEST_F(XmlFileDevice, OnlyTheHeadOfAMemberIsReadAndADamagedOneGivesAnEntryWithoutProperties) {
  std::string cut = programText(5, 7, "x");
  // 13 is the length of "</MetaParams>", so the cut keeps the whole head and what follows is no
  // XML. A listing that parsed past the head would fail on it and lose the value 5.
  cut = cut.substr(0, cut.find("</MetaParams>") + 13) + "<<<not xml at all";
  writeArchive({{"Cut.xml", cut}, {"Noise.xml", "<<<"}, {"Bare.xml", "<Program/>"}});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  EXPECT_EQ(longProperty(childOf(root, "Practical.zip|cut.xml"), PARI::SEW_PATTERN_TYPE), 5);
  // A member whose head cannot be read, or that has none, stays in the list; it merely carries no
  // properties.
  EXPECT_EQ(childOf(root, "Practical.zip|noise.xml")->getProperties().size(), 0);
  EXPECT_EQ(childOf(root, "Practical.zip|bare.xml")->getProperties().size(), 0);
}

TEST_F(XmlFileDevice, ADesignCarriesItsColourFileFoundWhateverTheCaseOfItsName) {
  writeArchive({{"Design.DST", "stitches"}, {"Plain.EXP", "more"}});
  std::filesystem::create_directory(root_->file("Practical"));
  // The colour file shares the design's base name apart from case and lies in the device's folder,
  // not in the archive. The length 4 is given because the third byte is zero and would end a plain
  // C string.
  root_->write("Practical/DESIGN.Inf", std::string("\x01\x02\x00\x03", 4));
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"design.dst", "plain.exp"}));
  const MMU::CRcPtrConst<PARI::CParameter> colours =
      childOf(root, "design.dst")->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
  ASSERT_FALSE(colours.isNull());
  const BTI::CByteArray& bytes = colours->getValue(PARI::TEMP, true)->getByteArray();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize()),
            std::string("\x01\x02\x00\x03", 4));
  // Without a colour file the property is absent, not present with empty bytes.
  EXPECT_FALSE(childOf(root, "plain.exp")->hasProperty(PARI::EBY_DESIGN_COLOR_INFORMATION));
}

TEST_F(XmlFileDevice, AnArchiveWithoutMembersIsAnEmptyCatalog) {
  writeArchive({});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  EXPECT_TRUE(namesIn(root).empty());
  // Asked a second time on the same folder, since an empty result must hold as well as a filled
  // one.
  EXPECT_TRUE(namesIn(root).empty());
}

// A member in a subfolder and one named ".." are left out, while the ordinary member beside them
// is still listed.
TEST_F(XmlFileDevice, MembersThatANameCouldNotReachBackAreNotListed) {
  writeArchive({{"sub/Inner.xml", "<Program/>"}, {"..", "<Program/>"}, {"Top.dst", "x"}});
  EXPECT_EQ(namesIn(openRoot(*device_)), std::vector<std::string>{"top.dst"});
}

TEST_F(XmlFileDevice, AReleasedFolderListsItsMembersAgain) {
  writeArchive({{"12.dst", "a"}, {"3.exp", "b"}});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  EXPECT_EQ(namesIn(root).size(), 2u);
  root->getChildNodeFactory()->unloadChildren();
  // The same folder object fills itself again after the release. The order is that of text, so
  // "12.dst" comes before "3.exp".
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"12.dst", "3.exp"}));
  vyxtest::CDeviceClient client;
  device_->makeUniqueName(root, &client);
  // The new name is one above the highest number, 12 + 1 = 13; neither the last name in the list,
  // 3, nor the number of members decides it.
  EXPECT_EQ(client.lines(), std::vector<std::string>{"name 13"});
}

TEST_F(XmlFileDevice, NewEntriesAreNotListedAndFoldersAreNeitherMadeChangedNorRemoved) {
  writeArchive({{"Case1.xml", programText(1, 2, "b")}});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  vyxtest::CDeviceClient client;
  device_->createCatalogEntry("New.xml", properties(PARI::SEW_PATTERN_TYPE, 1), root, &client);
  device_->createCatalogEntry("..", {}, root, &client);
  device_->createCatalogFolder("Sub", root, &client);
  device_->deleteCatalogFolder("Sub", root, &client);
  device_->changeCatalogFolder(root, properties(PARI::SEW_PATTERN_TYPE, 1), &client);
  // One answer for each of the five calls, in their order: only "New.xml" gives an entry, and ".."
  // is refused as a name.
  EXPECT_EQ(client.lines(),
            (std::vector<std::string>{"entry New.xml", "error", "error", "error", "error"}));
  // Drops the children already loaded, so the next listing comes from the archive and would show a
  // new entry if one had been kept there.
  root->getChildNodeFactory()->unloadChildren();
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Practical.zip|case1.xml"});
}

TEST_F(XmlFileDevice, AWriterWritesInTheDevicesFolderAndADeletionRemovesTheFile) {
  std::filesystem::create_directory(root_->file("Practical"));
  writeArchive({{"Case1.xml", programText(1, 2, "b")}});
  const SDDI::TCatalogFolderPtr root = openRoot(*device_);
  vyxtest::CDeviceClient client;
  device_->createCatalogEntry("new.xml", {}, root, &client);
  device_->openCatalogEntryWriter(client.entry(), &client);
  ASSERT_FALSE(client.writer().isNull());
  CProgram program;
  program.body_ = "written";
  EXPECT_TRUE(client.writer()->write(program));
  EXPECT_TRUE(root_->exists("Practical/new.xml"));
  // The device's folder must be put in front of the name once, not twice.
  EXPECT_FALSE(root_->exists("Practical/Practical/new.xml"));

  client.clear();
  // An entry that lies inside the archive gets no writer; this is the first "error" in the answers
  // below.
  device_->openCatalogEntryWriter(
      SDDI::TCatalogEntryPtr(
          static_cast<PCC::CCatalogEntry*>(childOf(root, "Practical.zip|case1.xml").get())),
      &client);
  device_->deleteCatalogEntry("new.xml", root, &client);
  // The second deletion finds the file gone and must answer with an error, which shows that the
  // first one really removed it.
  device_->deleteCatalogEntry("new.xml", root, &client);
  EXPECT_EQ(client.lines(), (std::vector<std::string>{"error", "success", "error"}));
  EXPECT_FALSE(root_->exists("Practical/new.xml"));
}

TEST_F(XmlFileDevice, TheOfferedSpaceIsTheInitialFreeSpaceOrALimitedMedium) {
  FSAI::deleteFileAccessFactory();
  // The raw pointer is kept so that the test can change the free space after the factory is
  // installed.
  auto* volume = new platest::CVolume;
  FSAI::setFileAccessFactory(volume);
  volume->free = 90'000'000'000;
  EXPECT_EQ(device_->getTotalSpace(), 2400000.0);
  // The free space offered is capped: 90,000,000,000 bytes give 2,400,000, while 1,000 bytes lie
  // below the cap and come back as they are. The medium's own size is not held to it.
  EXPECT_EQ(device_->getFreeSpace(), 2400000.0);
  volume->free = 1000;
  EXPECT_EQ(device_->getFreeSpace(), 1000.0);
  EXPECT_EQ(device_->getMediumSpace(), 100'000'000'000.0);
}

}  // namespace
}  // namespace xml_file_device_test
