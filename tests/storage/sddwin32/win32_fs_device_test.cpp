// The directory devices: catalogs of real directories under a temporary
// data root, their listings (the embroidery card's designs and colours),
// folders and entries made and deleted, unique names, readers and writers,
// the names they refuse, and the devices made and registered at start-up.
#include "storage/sddwin32/win32_fs_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/catalog_visitors.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_device_io.h"
#include "storage/sddwin32/win32_fs_node_factory.h"
#include "support/data_root.h"
#include "support/fake_device_provider.h"
#include "support/storage_devices.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"

namespace win32_fs_device_test {
namespace {

using SDDWin32::CWin32FsDevice;
using vyxtest::CDeviceClient;
using TLines = std::vector<std::string>;
using vyxtest::CNote;

// Runs the directory devices against real files under a temporary data root, mostly by calling a
// device directly with a client that notes its answers. A direct call has answered by the time it
// returns, so a test makes a request and then reads the noted lines, the node or the reader from
// the client. Files are also written and removed behind the device's back, to tell what it reads
// afresh from what it has kept. The last tests go through the device manager, where a request is
// queued and the clock must be drained before its answer can be read.
class DirectoryDevice : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
  }
  // The client still holds nodes, readers and writers from the device, so it lets go of them
  // before the data root disappears.
  void TearDown() override {
    client_.forget();
    root_.reset();
    SystemRuntime::TearDown();
  }
  // The folder the device answered, its answer taken as seen.
  SDDI::TCatalogFolderPtr openQuietly(CWin32FsDevice& device) {
    // The folder is held before the answers are cleared, so a test starts with an open catalog and
    // an empty list of answers.
    const SDDI::TCatalogFolderPtr root = open(device);
    client_.clear();
    return root;
  }

  void makeDirectory(const std::string& name) const {
    std::filesystem::create_directories(root_->file(name));
  }
  // A device over the directory, which is made first unless told otherwise.
  SDDI::TCatalogFolderPtr open(CWin32FsDevice& device) {
    // Forgets the folder of an earlier opening. Without this a failed opening would hand back the
    // old folder and look like a success.
    client_.forget();
    device.openCatalog(&client_);
    return client_.folder();
  }
  // The names a folder lists, in its order; folders end in "/".
  static TLines listing(const SDDI::TCatalogFolderPtr& folder) {
    // Lists with every property allowed, so what is missing from the result was left out by the
    // device or by the catalog's own filter.
    TLines names;
    std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
    folder->listChildren(PCC::kAllProperties, true, children);
    for (const auto& child : children)
      names.push_back(child->getName() + (child->isEntry() ? "" : "/"));
    return names;
  }
  // The answers since the last look.
  TLines answers() {
    // Clears the lines but not the objects that came with them: a test can check the answers first
    // and then still fetch the entry or writer from the client.
    TLines lines = client_.lines();
    client_.clear();
    return lines;
  }
  static MMU::CRcPtr<PCC::CCatalogNode> childOf(const SDDI::TCatalogFolderPtr& folder,
                                                const std::string& name) {
    return folder->findChild(name);
  }
  static SDDI::TCatalogEntryPtr entryOf(const SDDI::TCatalogFolderPtr& folder,
                                        const std::string& name) {
    // Unchecked cast: the name must be that of an entry, not of a folder.
    return SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(childOf(folder, name).get()));
  }
  // The bytes of the entry's colour property, or "(none)".
  static std::string coloursOf(const SDDI::TCatalogFolderPtr& folder, const std::string& name) {
    // The entry has to exist, since the child is used without a null test.
    const MMU::CRcPtrConst<PARI::CParameter> property =
        childOf(folder, name)->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
    if (property.isNull()) return "(none)";
    // The string is built with the array's size, so the bytes need no closing NUL.
    const BTI::CByteArray& bytes = property->getValue(PARI::TEMP, true)->getByteArray();
    return std::string(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize());
  }
  static SDDI::TCatalogFolderPtr folderOf(const SDDI::TCatalogFolderPtr& folder,
                                          const std::string& name) {
    // The counterpart for folders, with the same unchecked cast.
    return SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(childOf(folder, name).get()));
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  CDeviceClient client_;
};

// Of the four files two are listed: the designs, whatever the case of their extension. The text
// file and the .inf file are left out, the latter turning up as the colour property of the design
// with the same stem. Folders are listed on this card too.
TEST_F(DirectoryDevice, TheEmbroideryCardListsDesignsWithTheirColours) {
  makeDirectory("EBY_PC_CARD/X");
  root_->write("EBY_PC_CARD/a.exp", "design");
  root_->write("EBY_PC_CARD/a.inf", "12345");
  root_->write("EBY_PC_CARD/b.DST", "design");
  root_->write("EBY_PC_CARD/c.txt", "text");
  CWin32FsDevice device("EBY_PC_CARD", true);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root->getName(), "\\");
  EXPECT_EQ(listing(root), (TLines{"X/", "a.exp", "b.DST"}));
  EXPECT_EQ(coloursOf(root, "a.exp"), "12345");
  EXPECT_EQ(coloursOf(root, "b.DST"), "(none)");
}

// Three ways to have no colours: an empty companion, none at all, and one of 70000 bytes. In each
// case the design must still be listed, since a bad companion must not hide it.
TEST_F(DirectoryDevice, AnEmptyMissingOrOverlongCompanionGivesNoColours) {
  vyxtest::CTraceCapture trace;
  makeDirectory("EBY_PC_CARD");
  root_->write("EBY_PC_CARD/e.exp", "design");
  root_->write("EBY_PC_CARD/e.inf", "");
  root_->write("EBY_PC_CARD/f.EXP", "design");
  root_->write("EBY_PC_CARD/g.exp", "design");
  root_->write("EBY_PC_CARD/g.inf", std::string(70000, 'c'));
  CWin32FsDevice device("EBY_PC_CARD", true);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  EXPECT_EQ(listing(root), (TLines{"e.exp", "f.EXP", "g.exp"}));
  EXPECT_EQ(trace.count("g.inf is too long (70000 bytes); listed without it"), 1u)
      << "its length would not fit the property";
  for (const char* design : {"e.exp", "f.EXP", "g.exp"}) {
    EXPECT_EQ(coloursOf(root, design), "(none)") << design;
  }
}

// An exact name wins over one that differs in case, so d.exp takes d.inf although D.INF is there
// as well. C.EXP has no exact companion and gets c.inf.
TEST_F(DirectoryDevice, ColourFilesAreFoundAsThePathLayerFindsNames) {
  makeDirectory("EBY_PC_CARD");
  root_->write("EBY_PC_CARD/C.EXP", "design");
  root_->write("EBY_PC_CARD/c.inf", "lower");
  root_->write("EBY_PC_CARD/d.exp", "design");
  root_->write("EBY_PC_CARD/D.INF", "upper");
  root_->write("EBY_PC_CARD/d.inf", "exact");
  CWin32FsDevice device("EBY_PC_CARD", true);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);

  EXPECT_EQ(coloursOf(root, "C.EXP"), "lower") << "another case when there is no exact name";
  EXPECT_EQ(coloursOf(root, "d.exp"), "exact");
}

// Without the embroidery flag there is no choice by extension and no companion is read, so the
// text file appears with an empty set of properties.
TEST_F(DirectoryDevice, ThePcCardListsEveryFileWithoutProperties) {
  makeDirectory("PC_CARD/Backup");
  root_->write("PC_CARD/c.txt", "text");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  EXPECT_EQ(listing(root), (TLines{"Backup/", "c.txt"}));
  const MMU::CRcPtr<PCC::CCatalogNode> file = childOf(root, "c.txt");
  EXPECT_EQ(file->getProperties().size(), 0);
  // The content written above, "text", is four bytes long.
  EXPECT_EQ(file->getSize(), 4) << "its size in bytes";
}

// The order is by character code, so capitals come before small letters: B and Z precede a. The
// files are written in a mixed order so that an unsorted listing would show.
TEST_F(DirectoryDevice, ListingsAreInNameOrderWhateverTheFileSystemsOrder) {
  makeDirectory("PC_CARD");
  for (const char* name : {"m.xml", "Z.xml", "a.xml", "B.xml", "k.xml"}) {
    root_->write(std::string("PC_CARD/") + name, "x");
  }
  CWin32FsDevice device("PC_CARD", false);
  EXPECT_EQ(listing(open(device)), (TLines{"B.xml", "Z.xml", "a.xml", "k.xml", "m.xml"}));
}

// On a POSIX host a backslash, a colon and a bar are ordinary characters, so such files can exist.
// Listed, they would give nodes whose names the device itself refuses in requests, so they are
// left out.
TEST_F(DirectoryDevice, HostNamesTheDeviceCouldNotNameBackAreNotListed) {
  makeDirectory("PC_CARD");
  for (const char* name : {"..\\..\\EEPROM", "a:b", "x|y.xml", "ok.xml"}) {
    root_->write(std::string("PC_CARD/") + name, "x");
  }
  CWin32FsDevice device("PC_CARD", false);
  EXPECT_EQ(listing(open(device)), TLines{"ok.xml"});
}

// The device looks for its directory when it is constructed and keeps the result. That is why the
// first device stays closed after the directory was made, while a second one, built afterwards,
// opens.
TEST_F(DirectoryDevice, ACatalogOpensOnlyOnADirectoryThatWasThereAtTheStart) {
  CWin32FsDevice missing("PC_CARD", false);
  EXPECT_TRUE(open(missing).isNull());
  EXPECT_EQ(answers(), TLines{"error"});
  makeDirectory("PC_CARD");
  EXPECT_TRUE(open(missing).isNull()) << "a directory made later is not seen";
  // The answer of the second opening has not been taken yet; without this it would be counted with
  // the next one.
  client_.clear();
  const PARI::CRwParamSet filter;
  missing.openCatalogPF(&filter, &client_);
  EXPECT_EQ(answers(), TLines{"error"});

  CWin32FsDevice present("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = open(present);
  ASSERT_FALSE(root.isNull());
  std::filesystem::remove_all(root_->file("PC_CARD"));
  EXPECT_FALSE(open(present).isNull()) << "a directory removed later lists nothing";
  // The folder still answers, it just finds nothing to list.
  EXPECT_TRUE(listing(client_.folder()).empty());
}

// Both catalogs are opened before either is listed. If the device kept one filter for all, the
// first catalog would show b.xml here.
TEST_F(DirectoryDevice, EachCatalogKeepsItsOwnFilter) {
  makeDirectory("PC_CARD");
  root_->write("PC_CARD/a.xml", "x");
  root_->write("PC_CARD/b.xml", "x");
  makeDirectory("PC_CARD/F");
  CWin32FsDevice device("PC_CARD", false);
  PARI::CRwParamSet onlyA;
  onlyA.addParameter(new PARI::CParameter(PCC::kPropertyName, new PARI::CVariant("a.xml")));
  device.openCatalogPF(&onlyA, &client_);
  const SDDI::TCatalogFolderPtr first = client_.folder();
  PARI::CRwParamSet onlyB;
  onlyB.addParameter(new PARI::CParameter(PCC::kPropertyName, new PARI::CVariant("b.xml")));
  device.openCatalogPF(&onlyB, &client_);
  const SDDI::TCatalogFolderPtr second = client_.folder();
  EXPECT_EQ(listing(second), (TLines{"F/", "b.xml"})) << "folders always stay";
  EXPECT_EQ(listing(first), (TLines{"F/", "a.xml"})) << "the later filter is not this one's";
}

TEST_F(DirectoryDevice, FoldersAreMadeAndRemovedButOnlyWhenEmpty) {
  makeDirectory("PC_CARD");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  device.createCatalogFolder("X", root, &client_);
  EXPECT_EQ(answers(), TLines{"folder X"});
  EXPECT_TRUE(std::filesystem::is_directory(root_->file("PC_CARD/X")));
  device.createCatalogFolder("X", root, &client_);
  EXPECT_EQ(answers(), TLines{"error"}) << "it is there already";

  // Written past the device, so that the directory is not empty when the deletion is tried.
  root_->write("PC_CARD/X/keep.xml", "x");
  device.deleteCatalogFolder("X", root, &client_);
  EXPECT_EQ(answers(), TLines{"error"}) << "not empty";
  EXPECT_TRUE(std::filesystem::is_directory(root_->file("PC_CARD/X")));
  // A second file made past the device, which shows later whether the folder was read again.
  root_->write("PC_CARD/late.xml", "x");
  EXPECT_EQ(listing(root), TLines{}) << "the listing is kept, not read again, after the failure";

  // With the directory empty the same request works. A deleted folder cannot be the answer, so the
  // parent is, whose name is the root's backslash.
  std::filesystem::remove(root_->file("PC_CARD/X/keep.xml"));
  device.deleteCatalogFolder("X", root, &client_);
  EXPECT_EQ(answers(), TLines{"folder \\"}) << "the parent folder";
  EXPECT_FALSE(std::filesystem::exists(root_->file("PC_CARD/X")));
  EXPECT_EQ(listing(root), TLines{"late.xml"}) << "read again after a deletion that worked";
}

// Creating an entry only makes a node; the file appears with the first write. The write also makes
// the folder read its directory again, which drops nodes without a file, so an entry that is never
// written does not last.
TEST_F(DirectoryDevice, AnEntryIsAFileOnlyOnceItWasWritten) {
  makeDirectory("PC_CARD/X");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  const SDDI::TCatalogFolderPtr folder = folderOf(root, "X");
  device.createCatalogEntry("m.xml", {}, folder, &client_);
  device.createCatalogEntry("n.xml", {}, folder, &client_);
  EXPECT_EQ(answers(), (TLines{"entry m.xml", "entry n.xml"}));
  // The client keeps the latest entry, here n.xml, the second one created.
  const SDDI::TCatalogEntryPtr created = client_.entry();
  EXPECT_FALSE(root_->exists("PC_CARD/X/n.xml")) << "nothing written yet";

  device.openCatalogEntryWriter(created, &client_);
  EXPECT_EQ(answers(), TLines{"writer"});
  CNote note;
  note.text_ = "hello";
  ASSERT_TRUE(client_.writer()->write(note));
  EXPECT_TRUE(root_->exists("PC_CARD/X/n.xml"));
  EXPECT_EQ(listing(folder), TLines{"n.xml"}) << "m.xml, never written, is gone";

  // The entry is looked up anew, as the write has replaced the folder's listing.
  device.openCatalogEntryReader(entryOf(folder, "n.xml"), &client_);
  EXPECT_EQ(answers(), TLines{"reader"});
  CNote read;
  ASSERT_TRUE(client_.reader()->read(read));
  EXPECT_EQ(read.text_, "hello");
}

// The name is the device's, a separator, the folder path, a separator and the entry's name. The
// root's own name is a backslash, so three stand in a row: for top.xml the separator, the path "\"
// and the next separator. Whatever resolves these names has to treat such a run as one separator.
TEST_F(DirectoryDevice, ReadersAndWritersNameTheFileWithRunsOfSeparators) {
  makeDirectory("PC_CARD/X");
  root_->write("PC_CARD/X/a.xml", "x");
  root_->write("PC_CARD/top.xml", "x");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  const SDDI::TCatalogEntryPtr nested = entryOf(folderOf(root, "X"), "a.xml");
  const SDDI::TCatalogEntryPtr top = entryOf(root, "top.xml");
  EXPECT_EQ(SDDWin32::CWin32DeviceReader("PC_CARD", nested.get()).getFileName(),
            "PC_CARD\\\\\\X\\a.xml");
  EXPECT_EQ(SDDWin32::CWin32DeviceWriter("PC_CARD", top.get()).getFileName(),
            "PC_CARD\\\\\\top.xml");
  // Without an entry there is no file name, but the object can still be built and asked for its
  // class.
  EXPECT_EQ(SDDWin32::CWin32DeviceReader("PC_CARD", nullptr).getFileName(), "");
  EXPECT_STREQ(SDDWin32::CWin32DeviceReader("PC_CARD", nullptr).getClassName(),
               "Win32DeviceReader");
  EXPECT_STREQ(SDDWin32::CWin32DeviceWriter("PC_CARD", nullptr).getClassName(),
               "Win32DeviceWriter");
}

TEST_F(DirectoryDevice, AMissingFileFailsTheTransferNotTheOpening) {
  makeDirectory("PC_CARD");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  // A node made by hand under a real root: its name is acceptable, but no file lies behind it.
  const SDDI::TCatalogEntryPtr ghost(new PCC::CCatalogEntry("ghost.xml", root.get()));
  device.openCatalogEntryReader(ghost, &client_);
  device.openCatalogEntryReader({}, &client_);
  device.openCatalogEntryWriter({}, &client_);
  // Opening a reader checks the node and not the file, so the ghost gets one. A null entry is
  // refused at once.
  EXPECT_EQ(answers(), (TLines{"reader", "error", "error"}));
  CNote note;
  // The missing file shows only here, so a caller has to check the result of the read as well.
  EXPECT_FALSE(client_.reader()->read(note));
}

TEST_F(DirectoryDevice, EntriesAreDeletedWithTheirFiles) {
  makeDirectory("PC_CARD");
  root_->write("PC_CARD/a.xml", "x");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  // Deletion finds the file although the case differs. The path finder further down is stricter
  // and takes the names exactly as listed.
  device.deleteCatalogEntry("A.XML", root, &client_);
  EXPECT_EQ(answers(), TLines{"success"}) << "found as the path layer finds names";
  EXPECT_FALSE(root_->exists("PC_CARD/a.xml"));
  device.deleteCatalogEntry("a.xml", root, &client_);
  EXPECT_EQ(answers(), TLines{"error"}) << "gone already";
}

// From PC_CARD/X, two steps up lead to the EEPROM file in the data root and one step up to x.xml.
// Both hold a known text, so a name that got through and did damage would be noticed.
TEST_F(DirectoryDevice, NamesThatCouldLeaveTheDeviceAreRefused) {
  vyxtest::CTraceCapture trace;
  makeDirectory("PC_CARD/X");
  root_->write("EEPROM", "keep");
  root_->write("PC_CARD/x.xml", "keep");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  const SDDI::TCatalogFolderPtr folder = folderOf(root, "X");
  for (const char* name : {"..\\..\\EEPROM", "../x.xml", "..", ".", "", "V:EEPROM", "a|b"}) {
    SCOPED_TRACE(name);
    device.createCatalogEntry(name, {}, folder, &client_);
    device.createCatalogFolder(name, folder, &client_);
    device.deleteCatalogEntry(name, folder, &client_);
    device.deleteCatalogFolder(name, folder, &client_);
    // One error for each of the four requests; a missing or doubled answer fails as well.
    EXPECT_EQ(answers(), TLines(4, "error"));
  }
  // A null name is refused like an empty one.
  device.deleteCatalogEntry(nullptr, folder, &client_);
  EXPECT_EQ(answers(), TLines{"error"});
  EXPECT_EQ(root_->read("EEPROM"), "keep");
  EXPECT_EQ(root_->read("PC_CARD/x.xml"), "keep");
  EXPECT_EQ(listing(root), (TLines{"X/", "x.xml"}));
  EXPECT_EQ(trace.count("SDDWin32/Error/Default> CWin32FsNodeFactory: refused the name "
                        "\"..\\..\\EEPROM\": contains \"\\\""),
            4u);
}

// A client can build nodes itself and so get round the check made on creation. The device
// therefore has to check the entry's name, every folder on the way up and the root, each of which
// is bad in one of the three cases.
TEST_F(DirectoryDevice, CatalogNodesThatCouldLeaveTheDeviceGetNoReaderOrWriter) {
  makeDirectory("PC_CARD/X");
  root_->write("EEPROM", "keep");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  // Nodes a client made up: a bad entry name, a bad folder name on the way,
  // and a root that is no root of a directory device.
  const SDDI::TCatalogEntryPtr badName(new PCC::CCatalogEntry("..\\..\\EEPROM", root.get()));
  const SDDI::TCatalogFolderPtr badFolder = vyxtest::newFolder("..", root.get());
  const SDDI::TCatalogEntryPtr underBadFolder(new PCC::CCatalogEntry("EEPROM", badFolder.get()));
  // Has no parent, so it counts as a root, but it lacks the backslash that a directory device's
  // root is named with.
  const SDDI::TCatalogFolderPtr otherRoot = vyxtest::newFolder("..", nullptr);
  const SDDI::TCatalogEntryPtr underOtherRoot(new PCC::CCatalogEntry("EEPROM", otherRoot.get()));
  for (const SDDI::TCatalogEntryPtr& entry : {badName, underBadFolder, underOtherRoot}) {
    device.openCatalogEntryReader(entry, &client_);
    device.openCatalogEntryWriter(entry, &client_);
    EXPECT_EQ(answers(), (TLines{"error", "error"})) << entry->getName();
  }
  // The writer refuses on its own too: built without the device, it ends up with an empty file
  // name.
  EXPECT_EQ(SDDWin32::CWin32DeviceWriter("PC_CARD", underOtherRoot.get()).getFileName(), "");
  EXPECT_EQ(root_->read("EEPROM"), "keep");
}

TEST_F(DirectoryDevice, UniqueNamesAreFreeInTheFolderAndDesignsOnTheEmbroideryCard) {
  makeDirectory("EBY_PC_CARD");
  CWin32FsDevice device("EBY_PC_CARD", true);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  device.makeUniqueName(root, &client_);
  const std::string first = client_.name();
  ASSERT_GT(first.size(), 4u);
  EXPECT_NE(first.front(), '\\');
  EXPECT_EQ(first.substr(first.size() - 4), ".exp");
  // The first place where the extension occurs is also the last four characters, so it was not
  // appended twice.
  EXPECT_EQ(first.find(".exp"), first.size() - 4) << "one extension: " << first;
  // The names count up in base 32 ("as<n>.exp"); take the next few.
  const auto numberOf = [](const std::string& name) {
    // Cuts off the two letters in front and the four characters of the extension, six in all.
    // "as1v.exp" has eight characters, which leaves "1v": 1 * 32 + 31 = 63.
    return std::stoul(name.substr(2, name.size() - 6), nullptr, 32);
  };
  // The way back: 63 gives the digit v and a rest of 1, then 1 and a rest of 0, so "as1v.exp". The
  // loop tests at its end so that 0 still gets a digit.
  const auto nameOf = [](unsigned long number) {
    std::string digits;
    do {
      digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuv"[number % 32]);
      number /= 32;
    } while (number != 0);
    return "as" + digits + ".exp";
  };
  // Takes the three names after the first. For 63 these would be 64 to 66, "as20.exp" to
  // "as22.exp", so a device that merely counted on would offer a taken name.
  for (unsigned long n = numberOf(first) + 1; n <= numberOf(first) + 3; ++n) {
    root_->write("EBY_PC_CARD/" + nameOf(n), "taken");
  }
  device.makeUniqueName(root, &client_);
  const std::string second = client_.name();
  EXPECT_FALSE(root_->exists("EBY_PC_CARD/" + second)) << second;
  EXPECT_NE(second, first);
}

// This card has no extension of its own to give, so the name stops at the dot and whoever uses it
// can add one.
TEST_F(DirectoryDevice, UniqueNamesOnThePcCardEndInADot) {
  makeDirectory("PC_CARD");
  CWin32FsDevice device("PC_CARD", false);
  device.makeUniqueName(openQuietly(device), &client_);
  const std::string name = client_.name();
  EXPECT_EQ(name.front(), 'a');
  EXPECT_EQ(name.back(), '.');
}

// A rename is the host's rename of the file in its directory: it never
// replaces a file of the new name.
TEST_F(DirectoryDevice, EntriesAreRenamedWithTheirFilesButNeverOverAnother) {
  // Runs once per kind of device, each in its own directory, since the embroidery card handles
  // listings and extensions differently.
  for (const bool embroidery : {false, true}) {
    SCOPED_TRACE(embroidery ? "EBY_PC_CARD" : "PC_CARD");
    const std::string dir = embroidery ? "EBY_PC_CARD" : "PC_CARD";
    const std::string ext = embroidery ? ".exp" : ".xml";
    makeDirectory(dir + "/Sub");
    root_->write(dir + "/Sub/a" + ext, "first");
    root_->write(dir + "/Sub/c" + ext, "other");
    CWin32FsDevice device(dir, embroidery);
    const SDDI::TCatalogFolderPtr root = openQuietly(device);
    const SDDI::TCatalogFolderPtr sub = folderOf(root, "Sub");
    // A rename is a change of the name property. The entry is looked up by its present name each
    // time, because the listing changes with every rename that works.
    const auto renameTo = [&](const std::string& from, const std::string& to) {
      SDDI::TPropertiesPtr rename(new PARI::CSharedReadParamSet);
      rename->addParameter(new PARI::CParameter(PCC::kPropertyName, new PARI::CVariant(to)));
      device.changeCatalogEntry(entryOf(sub, from), rename, false, &client_);
      return answers();
    };
    EXPECT_EQ(renameTo("a" + ext, "b" + ext), TLines{"entry b" + ext});
    EXPECT_FALSE(root_->exists(dir + "/Sub/a" + ext));
    EXPECT_EQ(root_->read(dir + "/Sub/b" + ext), "first");
    EXPECT_EQ(listing(sub), (TLines{"b" + ext, "c" + ext}));
    // Both names exist now, and a rename that simply replaced the target would lose the other
    // file's content. The two reads below check both files.
    EXPECT_EQ(renameTo("b" + ext, "c" + ext), TLines{"error"}) << "the other file stays";
    EXPECT_EQ(root_->read(dir + "/Sub/b" + ext), "first");
    EXPECT_EQ(root_->read(dir + "/Sub/c" + ext), "other");
    EXPECT_EQ(renameTo("b" + ext, "..\\..\\out" + ext), TLines{"error"}) << "never out of the directory";
    // A refused rename leaves the file where it was.
    EXPECT_TRUE(root_->exists(dir + "/Sub/b" + ext));
  }
}

// The flag after the properties decides about the content: with false the entry is only marked,
// with true its file goes as well. The answer names the entry in both cases.
TEST_F(DirectoryDevice, ChangedEntriesKeepTheirNameAndMayLoseTheirContent) {
  makeDirectory("PC_CARD");
  root_->write("PC_CARD/a.xml", "x");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  const SDDI::TCatalogEntryPtr entry = entryOf(root, "a.xml");

  SDDI::TPropertiesPtr mark(new PARI::CSharedReadParamSet);
  mark->addParameter(new PARI::CParameter(PARI::VYX_FEATURE_LONG_VALUE, new PARI::CVariant(3)));
  device.changeCatalogEntry(entry, mark, false, &client_);
  EXPECT_EQ(answers(), TLines{"entry a.xml"});
  EXPECT_TRUE(root_->exists("PC_CARD/a.xml"));
  device.changeCatalogEntry(entry, mark, true, &client_);
  EXPECT_EQ(answers(), TLines{"entry a.xml"});
  EXPECT_FALSE(root_->exists("PC_CARD/a.xml")) << "its content removed";
  // The node is still held here, but the file behind it has been removed, so the change fails.
  device.changeCatalogEntry(entry, mark, true, &client_);
  EXPECT_EQ(answers(), TLines{"error"}) << "no file of that name any more";
}

// The device leaves this to the interface's default, which answers the client with an error. The
// folder is valid, so the refusal is not about the argument.
TEST_F(DirectoryDevice, FolderChangesAreNotOffered) {
  makeDirectory("PC_CARD/X");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  device.changeCatalogFolder(folderOf(root, "X"), {}, &client_);
  EXPECT_EQ(answers(), TLines{"error"});
}

// Either separator may be used, even mixed in one path, and one at the end is ignored. One at the
// start is refused, and so is a path with two dots, even where it would end inside the device.
TEST_F(DirectoryDevice, ThePathFinderWalksTheDirectoriesWithEitherSeparator) {
  makeDirectory("PC_CARD/Designs/Old");
  root_->write("PC_CARD/Designs/Old/rose.xml", "x");
  CWin32FsDevice device("PC_CARD", false);
  const SDDI::TCatalogFolderPtr root = openQuietly(device);
  // One finder serves all searches, so a result must not leak into the next.
  SDD::CCatalogEntryFinder finder;
  for (const char* path : {"Designs\\Old", "Designs/Old", "Designs/Old/"}) {
    const SDDI::TCatalogFolderPtr found = finder.findFolder(root, path);
    ASSERT_FALSE(found.isNull()) << path;
    EXPECT_EQ(found->getName(), "Old") << path;
  }
  // The names as the directories have them: another case is another name.
  EXPECT_TRUE(finder.findFolder(root, "designs/OLD").isNull());
  const SDDI::TCatalogEntryPtr rose = finder.findEntry(root, "Designs\\Old/rose.xml");
  ASSERT_FALSE(rose.isNull());
  device.openCatalogEntryReader(rose, &client_);
  EXPECT_EQ(answers(), TLines{"reader"});
  for (const char* path : {"..\\..\\EEPROM", "/Designs", "Designs/../Designs"}) {
    EXPECT_TRUE(finder.findFolder(root, path).isNull()) << path;
  }
}

TEST_F(DirectoryDevice, TheThreeDevicesReportTheDataRootsVolume) {
  CWin32FsDevice card("PC_CARD", false);
  CWin32FsDevice backup("PC_CARD/Backup", false);
  CWin32FsDevice embroidery("EBY_PC_CARD", true);
  const osl::CVolumeSpace volume = osl::volumeSpace(root_->path());
  for (CWin32FsDevice* device : {&card, &backup, &embroidery}) {
    // Other programs may write to the volume between the two readings, so free space is compared
    // with room for 1e9 bytes. The total does not change and must match exactly.
    EXPECT_NEAR(device->getFreeSpace(), static_cast<double>(volume.available), 1e9)
        << device->getName();
    EXPECT_EQ(device->getTotalSpace(), static_cast<double>(volume.total));
    EXPECT_EQ(device->getMediumSpace(), device->getTotalSpace());
    EXPECT_GE(device->getTotalSpace(), device->getFreeSpace());
    // No directories were made in this test: a device reports itself available even where its
    // catalog would not open.
    EXPECT_TRUE(device->isAvailable());
  }
}

// ---- start-up, through the manager ----

class DirectoryDevices : public DirectoryDevice {
 protected:
  // The manager is added after the data root exists, and TearDown removes it before the root goes.
  void SetUp() override {
    DirectoryDevice::SetUp();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  }
  void TearDown() override {
    // Works off what is still queued while there is a manager to handle it.
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    DirectoryDevice::TearDown();
  }
};

// The order of registration is what clients see in the list. After the destruction the manager
// still answers, with an empty list, so the line has no names after the first word.
TEST_F(DirectoryDevices, AreMadeInTheDataRootAndRegisteredInTheirOrder) {
  SDDWin32::createStorageDevices();
  vyxtest::CDeviceWatcher watcher;
  SDDI::IDeviceMGR::getInstance()->getKnownDevices(&watcher);
  oxf::VirtualClock::drain();
  EXPECT_EQ(watcher.lines(), TLines{"known PC_CARD PC_CARD/Backup EBY_PC_CARD"});
  for (const char* folder : {"PC_CARD", "PC_CARD/Backup", "EBY_PC_CARD"}) {
    EXPECT_TRUE(std::filesystem::is_directory(root_->file(folder))) << folder;
  }
  SDDWin32::destroyStorageDevices();
  oxf::VirtualClock::drain();
  // Drops the first answer so that the second one stands alone.
  watcher.clear();
  SDDI::IDeviceMGR::getInstance()->getKnownDevices(&watcher);
  oxf::VirtualClock::drain();
  EXPECT_EQ(watcher.lines(), TLines{"known"});
}

TEST_F(DirectoryDevices, ObserversHearOfChangesAfterTheClient) {
  SDDWin32::createStorageDevices();
  vyxtest::CDeviceWatcher watcher;
  // The answer is queued, so the device can be fetched from the watcher only after the drain.
  SDDI::IDeviceMGR::getInstance()->getDeviceByName("PC_CARD", &watcher);
  oxf::VirtualClock::drain();
  SDDI::ILogicDevice* const device = watcher.device();
  ASSERT_NE(device, nullptr);
  // Client and observer write into the same log, which is what makes their order comparable.
  vyxtest::CStringLog log;
  CDeviceClient client(&log, "client");
  CDeviceClient observer(&log, "observer");
  device->registerObserver(&observer);
  device->openCatalog(&client);
  oxf::VirtualClock::drain();
  const SDDI::TCatalogFolderPtr root = client.folder();
  ASSERT_FALSE(root.isNull());
  (void)log.take();
  // Both requests are queued before the drain, and each must be finished, observer included,
  // before the next begins. In both cases the observer is told the parent folder, so it has to
  // list that again to see what has changed.
  device->createCatalogFolder("New", root, &client);
  device->deleteCatalogFolder("New", root, &client);
  oxf::VirtualClock::drain();
  EXPECT_EQ(log.entries(), (TLines{"client folder New", "observer changed \\", "client folder \\",
                                   "observer changed \\"}));
  // The client lets go of the root folder before the device it came from is destroyed.
  client.forget();
  SDDWin32::destroyStorageDevices();
}

}  // namespace
}  // namespace win32_fs_device_test
