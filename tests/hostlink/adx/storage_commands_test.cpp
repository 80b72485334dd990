// The host's storage commands through the service on virtual time: the
// storage walk (the path's split, its normalisation, missing folders and
// case), the delete, directory, file-exists and load commands against the
// directory devices on a test data root, the answers a directory device
// never gives from a scripted device, and the names refused before any
// device request.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hostlink/adx/cmd_delete.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/spdi/protokoll_port.h"
#include "hostlink/adx/storage_command.h"
#include "storage_fixture.h"

namespace storage_commands_test {
namespace {

using vyxtest::CAdxMessage;
using vyxtest::CRunner;
using vyxtest::SFolder;
using vyxtest::SStreamReply;
using vyxtest::ScriptedCard;
using vyxtest::StorageCommands;
using vyxtest::TTags;
using vyxtest::adxFrame;
using vyxtest::bytesValue;
using vyxtest::makeFolder;
using vyxtest::parseFrame;
using vyxtest::parseTags;
using vyxtest::request;
using vyxtest::setProperty;
using vyxtest::u32;

// ---- the walk ----

TEST(StoragePath, SplitsAtTheFirstAndTheLastSeparatorAfterNormalising) {
  struct Case {
    const char* path;
    const char* device;
    const char* parent;
    const char* leaf;
  };
  // In the mixed case, "PC_CARD//a\\\b/c//" normalises to "PC_CARD/a/b/c": the first separator
  // ends the device, the last starts the leaf, and "a/b" stays between. With one separator, as in
  // "PC_CARD/a.txt", the first is also the last and the parent is empty. A leading separator is
  // kept, so "/x" has an empty device instead of taking x for one.
  constexpr std::array<Case, 9> cases{{
      {"PC_CARD", "PC_CARD", "", ""},
      {"PC_CARD/", "PC_CARD", "", ""},
      {"PC_CARD/a.txt", "PC_CARD", "", "a.txt"},
      {"PC_CARD\\Designs\\tulip.exp", "PC_CARD", "Designs", "tulip.exp"},
      {"EBY_PC_CARD\\OLD\\", "EBY_PC_CARD", "", "OLD"},
      {"PC_CARD//a\\\\\\b/c//", "PC_CARD", "a/b", "c"},
      {"/x", "", "", "x"},
      {"", "", "", ""},
      {"pc_card/Ab/cD", "pc_card", "Ab", "cD"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ADX::SStoragePath split = ADX::splitStoragePath(c.path);
    EXPECT_EQ(split.device, c.device);
    EXPECT_EQ(split.parent, c.parent);
    EXPECT_EQ(split.leaf, c.leaf);
  }
}

TEST_F(StorageCommands, TheWalkFindsFoldersExactlyAndTheLastNameWithoutCase) {
  // `split` is the text the command logs after splitting the path, with the leaf already
  // upper-cased. `removed` names the file that must be gone, or is null when all three must stay.
  struct Case {
    const char* path;
    const char* split;
    const char* outcome;
    const char* removed;
  };
  // Folder names compare exactly, so "designs" ends with 17, while "tulip.exp" still reaches the
  // stored "Tulip.EXP". A path that ends on a folder, or names just the device, finds no file and
  // gives 16. A device that is not registered gives 20.
  const std::vector<Case> cases{
      {"PC_CARD\\Designs\\tulip.exp", "<PC_CARD> <Designs> <TULIP.EXP>", "true 0", "PC_CARD/Designs/Tulip.EXP"},
      {"PC_CARD//Designs//Deep/x.txt/", "<PC_CARD> <Designs/Deep> <X.TXT>", "true 0", "PC_CARD/Designs/Deep/x.txt"},
      {"PC_CARD/top.txt", "<PC_CARD> <> <TOP.TXT>", "true 0", "PC_CARD/top.txt"},
      {"PC_CARD", "<PC_CARD> <> <>", "false 16", nullptr},
      {"PC_CARD/Missing/x.txt", "<PC_CARD> <Missing> <X.TXT>", "false 17", nullptr},
      {"PC_CARD/designs/tulip.exp", "<PC_CARD> <designs> <TULIP.EXP>", "false 17", nullptr},
      {"PC_CARD/Designs/Deep", "<PC_CARD> <Designs> <DEEP>", "false 16", nullptr},
      {"NO_CARD/x.txt", "<NO_CARD> <> <X.TXT>", "false 20", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Written again for each case, because the case before may have deleted one of them.
    file("PC_CARD/Designs/Tulip.EXP");
    file("PC_CARD/Designs/Deep/x.txt");
    file("PC_CARD/top.txt");
    EXPECT_EQ(askStatus("DeleteFile", c.path), c.outcome);
    EXPECT_TRUE(logged(std::string("CCmdDeleteFile::execute: ") + c.split));
    for (const char* kept : {"PC_CARD/Designs/Tulip.EXP", "PC_CARD/Designs/Deep/x.txt", "PC_CARD/top.txt"}) {
      // The null test has to come first: building a std::string from a null pointer is undefined.
      EXPECT_EQ(exists(kept), c.removed == nullptr || std::string(c.removed) != kept) << kept;
    }
  }
}

// ---- delete ----

TEST_F(StorageCommands, DeleteFolderAnswersThePathsAndCodes) {
  // `lookedUp` tells whether the command got as far as finding the device; the paths answered with
  // 25 and 21 end before that. `gone` is the stored spelling of the folder that must disappear, or
  // null.
  struct Case {
    const char* path;
    const char* outcome;
    bool lookedUp;
    const char* gone;
  };
  // A requested name in lower case reaches a folder stored in upper case ("old" removes OLD), but
  // the folder stored as "low" answers 23, the same code as the missing NONE. The parent is
  // matched exactly, so "A/B" gives 17 where "a/b" succeeds. FULL still holds a file and gives 24.
  const std::vector<Case> cases{
      {"PC_CARD/X", "false 25", false, nullptr},
      {"/OLD", "false 21", false, nullptr},
      {"EBY_PC_CARD", "false 23", true, nullptr},
      {"EBY_PC_CARD\\OLD\\", "true 0", true, "EBY_PC_CARD/OLD"},
      {"EBY_PC_CARD/old", "true 0", true, "EBY_PC_CARD/OLD"},
      {"EBY_PC_CARD/a/b", "true 0", true, "EBY_PC_CARD/a/B"},
      {"EBY_PC_CARD/a/low", "false 23", true, nullptr},
      {"EBY_PC_CARD/A/B", "false 17", true, nullptr},
      {"EBY_PC_CARD/FULL", "false 24", true, nullptr},
      {"EBY_PC_CARD/NONE", "false 23", true, nullptr},
  };
  const std::vector<std::string> folders{"PC_CARD/X", "EBY_PC_CARD/OLD", "EBY_PC_CARD/a/B", "EBY_PC_CARD/a/low",
                                         "EBY_PC_CARD/FULL"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Creating a folder that exists changes nothing, so this restores just what the previous case
    // removed.
    for (const std::string& f : folders) folder(f);
    file("EBY_PC_CARD/FULL/a.exp");
    EXPECT_EQ(askStatus("DeleteFolder", c.path), c.outcome);
    EXPECT_EQ(askedDevice(), c.lookedUp);
    for (const std::string& f : folders) {
      EXPECT_EQ(exists(f), c.gone == nullptr || f != c.gone) << f;
    }
  }
  EXPECT_TRUE(exists("EBY_PC_CARD/FULL/a.exp"));
}

TEST_F(StorageCommands, DeleteFileAnswersTheDevicesErrorAndADeleteAnsweredTwiceOnce) {
  // The backslash is the root's own name, which the scripted device repeats in its request log as
  // "in \".
  SFolder root = makeFolder("\\", nullptr);
  addEntry(root, "A.EXP");
  scripted_->root = root.folder;
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  // The scripted device gives all of these answers inside the one delete request. "changed" does
  // not finish the command, which waits for the success after it. The first success does finish
  // it, so a second success or an error behind it must alter neither the reply nor the state of
  // the service.
  const std::vector<Case> cases{
      {{"error"}, "false 11"},
      {{"changed", "success"}, "true 0"},
      {{"success", "success"}, "true 0"},
      {{"success", "error"}, "true 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front() + " " + c.answers.back());
    scripted_->deleteAnswers = c.answers;
    (void)scripted_->requests.take();
    EXPECT_EQ(askStatus("DeleteFile", "FAKE/a.exp"), c.outcome);
    EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "deleteCatalogEntry A.EXP in \\"}));
    // Served at rest: the next request is answered as usual.
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  }
}

// The scripted device is registered as "EBY_PC_CARD" here because DeleteFolder answers 25 for a
// device such as PC_CARD before it looks any device up; under the name "FAKE" these answers could
// not be reached.
TEST_F(ScriptedCard, DeleteFolderCountsTheParentHandedBackOrSuccessAndAnswersAnErrorWith17) {
  SFolder root = makeFolder("\\", nullptr);
  makeFolder("EMPTY", &root);
  scripted_->root = root.folder;
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  // Unlike DeleteFile, which passes a device error on as 11, DeleteFolder turns it into 17.
  // Receiving the parent folder counts as success by itself.
  const std::vector<Case> cases{
      {{"parent"}, "true 0"},
      {{"success"}, "true 0"},
      {{"changed", "success"}, "true 0"},
      {{"error"}, "false 17"},
      {{"success", "error"}, "true 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front() + " " + c.answers.back());
    scripted_->deleteAnswers = c.answers;
    (void)scripted_->requests.take();
    EXPECT_EQ(askStatus("DeleteFolder", "EBY_PC_CARD/empty"), c.outcome);
    EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "deleteCatalogFolder EMPTY in \\"}));
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  }
}

TEST_F(ScriptedCard, ADeleteAnsweredAfterTheTimeOutReachesTheCommandTheServiceLetGo) {
  SFolder root = makeFolder("\\", nullptr);
  makeFolder("EMPTY", &root);
  scripted_->root = root.folder;
  // "hold" stores the callback and returns without an answer, so the command stays in process
  // until the time-out.
  scripted_->deleteAnswers = {"hold"};
  hostSends(request("DeleteFolder", {{"Path", "EBY_PC_CARD/EMPTY"}}));
  EXPECT_TRUE(service_->isIn(service_->processCommandState()));
  // Moves the virtual clock past the time-out. The service logs it and goes back to accepting
  // commands, but sends the host no reply.
  advance(10010);
  EXPECT_TRUE(logged("Command execution time-out: <DeleteFolder>"));
  EXPECT_TRUE(takeSent().empty());
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The next request makes the service let go of the command; its request
  // still holds it, and the late answer reaches it whole.
  EXPECT_EQ(askStatus("DeleteFolder", "/EMPTY"), "false 21");
  // The late answer comes from a thread of its own, not from within a request of the host.
  CRunner& late = thread("LATE", 10);
  late.run([this] { scripted_->answerHeld(); });
  // The log still holds just the first command's two requests: "/EMPTY" has no device name and was
  // answered with 21 without reaching the scripted device.
  EXPECT_EQ(scripted_->requests.take(),
            (std::vector<std::string>{"openCatalog", "deleteCatalogFolder EMPTY in \\"}));
  EXPECT_TRUE(logged("Error on command execution."));
  (void)takeSent();
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // A last ordinary request shows that the service still works after the late answer. NONE is not
  // in the scripted root, hence 23.
  EXPECT_EQ(askStatus("DeleteFolder", "EBY_PC_CARD/NONE"), "false 23");
}

TEST_F(StorageCommands, NullFoldersAndCatalogErrorsEndEachCommandWithItsCode) {
  struct Case {
    const char* command;
    const char* path;
    const char* withNull;
    const char* withError;
  };
  // A null folder is a catalog with nothing in it: commands that want an entry answer 16, while
  // DirectoryRequest still sends a listing, which `status` shows as "<DirectoryInfo>" because it
  // is not a Status message. When opening the catalog fails, DeleteFile gives 11 and the others
  // 17.
  const std::vector<Case> cases{
      {"DeleteFile", "FAKE/a/b", "false 16", "false 11"},
      {"LoadFile", "FAKE/a/b", "false 16", "false 17"},
      {"LoadIcon", "FAKE/a/b", "false 16", "false 17"},
      {"DirectoryRequest", "FAKE/a", "<DirectoryInfo>", "false 17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Has to be reset on each pass, since the previous one left it set and the scripted device
    // tests it before it looks at `root`.
    scripted_->catalogError = false;
    scripted_->root = {};
    EXPECT_EQ(status(ask(c.command, {{"Path", c.path}})), c.withNull);
    scripted_->catalogError = true;
    EXPECT_EQ(status(ask(c.command, {{"Path", c.path}})), c.withError);
  }
}

// ---- directory ----

TEST_F(StorageCommands, DirectoryRequestListsTheRootDotFirstThenFoldersThenEntriesInStoredOrder) {
  // Folders and entries are added in mixed order, and Zed before Alpha, so that a listing that
  // sorted by name or kept one common order would not match.
  SFolder root = makeFolder("\\", nullptr);
  addEntry(root, "b.txt")->setSize(1234);
  SFolder sub = makeFolder("Zed", &root);
  // Lies one level down and must not appear: the listing covers the direct children of the folder
  // alone.
  addEntry(sub, "inner.txt");
  // The listed type does not depend on the name alone: property 46 makes this entry an "alphabet"
  // and property 168 makes "version" a "stiches", though neither has an extension. "star.exp"
  // becomes a "design" without any property.
  setProperty(*addEntry(root, "font"), 46, new PARI::CVariant(true));
  addEntry(root, "star.exp");
  setProperty(*addEntry(root, "version"), 168, new PARI::CVariant(std::int32_t{2}));
  SFolder ro = makeFolder("Alpha", &root);
  ro.folder->setReadOnly(true);
  PCC::CCatalogEntry* locked = addEntry(root, "a.txt");
  locked->setReadOnly(true);
  // The size is listed as an unsigned 32-bit number, so -1 appears as 4294967295.
  locked->setSize(-1);
  scripted_->root = root.folder;

  for (const char* path : {"FAKE", "FAKE/", "FAKE\\"}) {
    SCOPED_TRACE(path);
    const CAdxMessage m = ask("DirectoryRequest", {{"Path", path}});
    ASSERT_EQ(m.name, "DirectoryInfo");
    std::vector<std::string> listed;
    for (const auto& [key, value] : m.tags) {
      // Each tag's value is itself a list of tags. Flattening both levels into one line lets a
      // single comparison check the order of the nodes and of their fields.
      std::string line = key;
      for (const auto& [k, v] : parseTags(value)) line += " " + k + "=" + v;
      listed.push_back(line);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Directory Name=. ReadOnly=false",
                          "Directory Name=Zed ReadOnly=false",
                          "Directory Name=Alpha ReadOnly=true",
                          "File Name=b.txt Size=1234 Type=unknown ReadOnly=false",
                          "File Name=font Size=0 Type=alphabet ReadOnly=false",
                          "File Name=star.exp Size=0 Type=design ReadOnly=false",
                          "File Name=version Size=0 Type=stiches ReadOnly=false",
                          "File Name=a.txt Size=4294967295 Type=unknown ReadOnly=true",
                      }));
  }
}

TEST_F(StorageCommands, DirectoryRequestListsAFolderByItsExactNameAndAnEmptyOneWithDotOnly) {
  // Also makes the parent "Designs", which the second request lists.
  folder("PC_CARD/Designs/Empty");
  file("PC_CARD/Designs/one.txt", std::string(2049, 'a'));
  CAdxMessage m = ask("DirectoryRequest", {{"Path", "PC_CARD/Designs/Empty"}});
  ASSERT_EQ(m.name, "DirectoryInfo");
  ASSERT_EQ(m.tags.size(), 1u);
  EXPECT_EQ(parseTags(m.tags[0].second), (TTags{{"Name", "."}, {"ReadOnly", "false"}}));

  m = ask("DirectoryRequest", {{"Path", "PC_CARD\\Designs"}});
  ASSERT_EQ(m.name, "DirectoryInfo");
  // The dot, the folder Empty and the file; the dot at index 0 was checked with the empty folder
  // above.
  ASSERT_EQ(m.tags.size(), 3u);
  EXPECT_EQ(parseTags(m.tags[1].second), (TTags{{"Name", "Empty"}, {"ReadOnly", "false"}}));
  EXPECT_EQ(parseTags(m.tags[2].second),
            (TTags{{"Name", "one.txt"}, {"Size", "2049"}, {"Type", "unknown"}, {"ReadOnly", "false"}}));

  EXPECT_EQ(status(ask("DirectoryRequest", {{"Path", "PC_CARD/designs"}})), "false 17");
  // A file is not accepted where a folder is asked for; it gives the same 17 as a folder in the
  // wrong case.
  EXPECT_EQ(status(ask("DirectoryRequest", {{"Path", "PC_CARD/Designs/one.txt"}})), "false 17");
  EXPECT_EQ(status(ask("DirectoryRequest", {{"Path", "NO_CARD"}})), "false 20");
}

// ---- file exists ----

TEST_F(StorageCommands, FileExistEchoesTheNameUpperCasedAndLooksOnlyInTheUsersDesigns) {
  file("EmbroideryUserDesigns/MyDesign/Rose.exp");
  file("PC_CARD/Designs/tulip.exp");
  struct Case {
    TTags tags;
    const char* name;
    const char* found;
  };
  // The name is echoed with "/" as separator and only its last part in upper case, whether or not
  // the file is found. The folder must match: rose.exp lies in MyDesign and is not found directly
  // below the device or in Other. Without a Path tag, the device and the leaf are empty and just
  // the separator between them is left, "/".
  const std::vector<Case> cases{
      {{{"Path", "EmbroideryUserDesigns/MyDesign/rose.exp"}}, "EmbroideryUserDesigns/MyDesign/ROSE.EXP", "true"},
      {{{"Path", "EmbroideryUserDesigns\\MyDesign\\ROSE.EXP"}}, "EmbroideryUserDesigns/MyDesign/ROSE.EXP", "true"},
      {{{"Path", "EmbroideryUserDesigns/MyDesign/tulip.exp"}}, "EmbroideryUserDesigns/MyDesign/TULIP.EXP", "false"},
      {{{"Path", "EmbroideryUserDesigns/rose.exp"}}, "EmbroideryUserDesigns/ROSE.EXP", "false"},
      {{{"Path", "EmbroideryUserDesigns/Other/rose.exp"}}, "EmbroideryUserDesigns/Other/ROSE.EXP", "false"},
      {{{"Path", "PC_CARD/Designs/tulip.exp"}}, "PC_CARD/Designs/TULIP.EXP", "false"},
      {{{"Path", "NO_CARD/a"}}, "NO_CARD/A", "false"},
      {{{"FileName", "rose.exp"}}, "/", "false"},
      {{}, "/", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CAdxMessage m = ask("FileExist", c.tags);
    EXPECT_EQ(m.name, "FileExistResult");
    EXPECT_EQ(m.tags, (TTags{{"FileName", c.name}, {"FileFound", c.found}}));
  }
  (void)ask("FileExist", {{"Path", "PC_CARD/Designs/tulip.exp"}});
  // The file does exist on the card, so this line shows that the "false" came from the base
  // class's fixed answer and not from a search.
  EXPECT_TRUE(logged("CCmdBase::entryExists: returning always false."));
}

// ---- load ----

TEST_F(StorageCommands, LoadFileSendsTheFileExactlyAfterItsHeader) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{2048}, std::size_t{2049}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern. Byte 0 is 0,
    // but byte 256 is (1792 + 1) & 0xFF = 1, so a block sent twice or out of place shows up in the
    // comparison.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    file("PC_CARD/Designs/Tulip.bin", bytes);
    // Asked for in lower case; the header must give the name as stored, "Tulip.bin".
    const SStreamReply reply = askStream("LoadFile", {{"Path", "PC_CARD/Designs/tulip.bin"}});
    EXPECT_EQ(reply.header.name, "LoadResult");
    EXPECT_EQ(reply.header.tags,
              (TTags{{"FileName", "Tulip.bin"}, {"Valid", "true"}, {"Type", "unknown"}, {"ReadOnly", "false"}}));
    EXPECT_EQ(reply.trailing.size(), size);
    EXPECT_TRUE(reply.trailing == bytes);
    EXPECT_TRUE(logged("CCmdLoadFile::CDesignData::serialize: size  <" + std::to_string(size) + ">"));
  }
}

// A large file goes whole, in parts of at most 64 KiB (with the frame
// header and the reply's header in the first), none held longer than its
// turn: the machine never holds the file at once.
TEST_F(StorageCommands, LoadFileSendsALargeFileWholeInBoundedParts) {
  // 24 MiB, or 25165824 bytes.
  const std::size_t size = std::size_t{24} << 20;
  std::string bytes(size, '\0');
  // One marker in every 4096 bytes, 6144 in all. The value wraps after 256 markers, so the pattern
  // repeats every 1 MiB.
  for (std::size_t i = 0; i < size; i += 4096) bytes[i] = static_cast<char>(i / 4096);
  file("PC_CARD/HUGE.BIN", bytes);
  // The port keeps a running count, so only the difference belongs to this reply.
  const std::size_t partsBefore = port().parts();
  const SStreamReply reply = askStream("LoadFile", {{"Path", "PC_CARD/huge.bin"}});
  EXPECT_EQ(reply.header.name, "LoadResult");
  EXPECT_EQ(reply.trailing.size(), size);
  // EXPECT_TRUE on the comparison keeps a failure from printing both 24 MiB strings.
  EXPECT_TRUE(reply.trailing == bytes);
  EXPECT_GE(port().parts() - partsBefore, size / ADX::CADXInputStream::kPartBytes);
  // The extra 64 KiB leaves room for the frame header and the reply's header, which travel in the
  // first part.
  EXPECT_LE(port().largestPart(), ADX::CADXInputStream::kPartBytes + 64 * 1024);
}

// A file larger than one reply can carry (the device lists 2 GiB or more)
// is refused with code 6 and nothing of it is read or sent.
TEST_F(StorageCommands, LoadFileRefusesAFileTooLargeForOneReplyWithCode6) {
  file("PC_CARD/GIANT.BIN", "x");
  // Extends the one-byte file to 3221225472 bytes without writing them from the test. The
  // uintmax_t matters, as 3 << 30 does not fit a 32-bit int.
  std::filesystem::resize_file(root_->file("PC_CARD/GIANT.BIN"), std::uintmax_t{3} << 30);
  EXPECT_EQ(status(ask("LoadFile", {{"Path", "PC_CARD/giant.bin"}})), "false 6");
  EXPECT_TRUE(traced("<GIANT.BIN> is too large for one reply (2 GiB or more); it is not sent"));
}

TEST_F(StorageCommands, LoadFileSendsTheDesignInfoOnlyWhenTheEntryHasIt) {
  file("EBY_PC_CARD/x.exp", "stitches");
  file("EBY_PC_CARD/y.exp", "more");
  file("EBY_PC_CARD/y.inf", "colours");
  SStreamReply reply = askStream("LoadFile", {{"Path", "EBY_PC_CARD/x.exp"}});
  // Comparing the whole tag list also proves that no DesignInfo tag is sent, not even an empty
  // one.
  EXPECT_EQ(reply.header.tags, (TTags{{"FileName", "x.exp"}, {"Valid", "true"}, {"Type", "design"}, {"ReadOnly", "false"}}));
  EXPECT_EQ(reply.trailing, "stitches");
  reply = askStream("LoadFile", {{"Path", "EBY_PC_CARD/Y.EXP"}});
  // The text comes from "y.inf", the file of the same base name beside the design; the trailing
  // bytes are still those of "y.exp" alone.
  EXPECT_EQ(reply.header.tag("DesignInfo"), "colours");
  EXPECT_EQ(reply.trailing, "more");
}

TEST_F(StorageCommands, LoadFileRefusesAFileReadAsAnObjectAndAMissingEntry) {
  file("PC_CARD/AppData/autorun.xml", "<root/>");
  EXPECT_EQ(status(ask("LoadFile", {{"Path", "PC_CARD/AppData/autorun.xml"}})), "false 17");
  EXPECT_EQ(status(ask("LoadFile", {{"Path", "PC_CARD/AppData/none.txt"}})), "false 16");
  // Without a Path the command fails with code 0, so a zero code does not mean success by itself;
  // the Result has to be read with it.
  EXPECT_EQ(status(ask("LoadFile", {})), "false 0");
}

TEST(ShortBase64, CutsTheBytesFrom50AndTheTextFrom40Characters) {
  struct Case {
    std::string bytes;
    // Null where just the length of the text is checked.
    const char* shown;
  };
  // 27 bytes give 36 characters and stay whole; 28 give 40 and are cut to the first and last 20.
  // From 50 bytes on, the first and last 25 bytes are encoded separately, 36 characters with
  // padding each. The middle is dropped before encoding, so 50 and 1050 bytes with the same ends
  // look alike.
  const std::vector<Case> cases{
      {"", ""},
      {"abc", "YWJj"},
      {std::string(27, 'a'), "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"},
      {std::string(28, 'a'), "YWFhYWFhYWFhYWFhYWFh ... YWFhYWFhYWFhYWFhYQ=="},
      {std::string(49, 'a'), nullptr},
      {std::string(25, 'a') + std::string(25, 'b'),
       "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYQ== ... YmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYg=="},
      {std::string(25, 'a') + std::string(1000, 'x') + std::string(25, 'b'),
       "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYQ== ... YmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYg=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    if (c.shown == nullptr) {
      // 49 bytes: a Base64 text of 68 characters, cut to 20 + 20.
      EXPECT_EQ(ADX::shortBase64(c.bytes).size(), 45u);
    } else {
      EXPECT_EQ(ADX::shortBase64(c.bytes), c.shown);
    }
  }
}

TEST_F(StorageCommands, LoadIconSendsTheThumbnailOr18) {
  SFolder root = makeFolder("\\", nullptr);
  // The explicit length of 6 keeps the zero byte, where a plain literal would end. The reply must
  // carry it through as well.
  setProperty(*addEntry(root, "Rose.exp"), 44, bytesValue(std::string("\x89PNG\0\1", 6)));
  addEntry(root, "plain.exp");
  scripted_->root = root.folder;
  const CAdxMessage m = ask("LoadIcon", {{"Path", "FAKE/rose.EXP"}});
  EXPECT_EQ(m.name, "LoadResult");
  EXPECT_EQ(m.tags, (TTags{{"Valid", "true"}, {"DesignInfo", std::string("\x89PNG\0\1", 6)}}));
  // Three different failures: the entry exists without the icon property (18), the entry is
  // missing (16), or a folder on the way to it is missing (17).
  EXPECT_EQ(status(ask("LoadIcon", {{"Path", "FAKE/plain.exp"}})), "false 18");
  EXPECT_TRUE(logged("CCmdLoadIcon::visitEntry: no icon for <plain.exp>"));
  EXPECT_EQ(status(ask("LoadIcon", {{"Path", "FAKE/none.exp"}})), "false 16");
  EXPECT_EQ(status(ask("LoadIcon", {{"Path", "FAKE/sub/none.exp"}})), "false 17");
}

// Adds a scripted catalog with three folders of known ids, one of which holds an entry, and one
// entry directly in the root. The tests look these up by name and by id.
class LoadObject : public StorageCommands {
 protected:
  void SetUp() override {
    // Must run first: it creates the scripted device that receives the root below.
    StorageCommands::SetUp();
    SFolder root = makeFolder("\\", nullptr);
    SFolder a = makeFolder("Alpha", &root, 5);
    first_ = addEntry(a, "First");
    setProperty(*first_, 168, new PARI::CVariant(std::int32_t{12}));
    makeFolder("Beta", &root, 7);
    makeFolder("Empty", &root, 9);
    addEntry(root, "Loose");
    scripted_->root = root.folder;
  }
  // The exact text expected for a folder. SIZE stays "0" even when `items` is filled, and a lone
  // carriage return follows the FolderEntries tag.
  static std::string objectOf(std::uint16_t id, const std::string& items) {
    return "<OBJECT>\r\n<SRC_INFO ID=\"" + std::to_string(id) +
           "\">\r\n<FolderEntries SIZE=\"0\">\r<Element TYPE=\"CatalogEntry\">\r\n" + items +
           "</Element>\r\n</FolderEntries>\r\n</SRC_INFO>\r\n</OBJECT>\r\n";
  }
  // ClassName selects the device. The id goes out as four bytes; a shorter one is refused, as a
  // later test shows.
  SStreamReply load(const std::string& name, std::uint32_t id) {
    return askStream("LoadObject", {{"ClassName", "FAKE"}, {"ObjectName", name}, {"ObjectId", u32(id)}});
  }
  // Belongs to the scripted catalog and is valid until the fixture lets go of the made folders; it
  // is not released here.
  PCC::CCatalogEntry* first_ = nullptr;
};

TEST_F(LoadObject, FindsTheObjectByNameOrByIdAndSendsTheFixedText) {
  // No folder has the id 1, so this one is found by name, and the text carries the folder's own id
  // 9 instead of the requested one.
  const SStreamReply empty = load("Empty", 1);
  EXPECT_EQ(empty.header.tags, (TTags{{"Valid", "true"}}));
  EXPECT_EQ(empty.trailing, objectOf(9, ""));

  const SStreamReply byId = load("nothing", 9);
  EXPECT_EQ(byId.trailing, objectOf(9, ""));

  std::string properties;
  // The expected text uses the same conversion as the code under test, so the check for "168"
  // makes sure that the property is in it at all.
  PARI::toXmlString(first_->getProperties(), properties);
  EXPECT_NE(properties.find("168"), std::string::npos);
  const SStreamReply alpha = load("Alpha", 1);
  EXPECT_EQ(alpha.trailing, objectOf(5, "<DataItem name=\"First\">\r\n" + properties + "</DataItem>\r\n"));
  // The first match in descending name order: Beta by its id before Alpha by its name.
  EXPECT_EQ(load("Alpha", 7).trailing, objectOf(7, ""));
}

TEST_F(LoadObject, AnswersSevenForNoMatchAnIdAbove65535AndAnEntryAndFiveForAShortId) {
  // The low 16 bits of 65541 are 5, the id of Alpha. The answer 7 shows that the id is not cut
  // down to 16 bits before the comparison.
  EXPECT_EQ(status(ask("LoadObject", {{"ClassName", "FAKE"}, {"ObjectName", "x"}, {"ObjectId", u32(65536 + 5)}})),
            "false 7");
  // Loose exists in the root, but it is an entry and not a folder, so its name does not match.
  EXPECT_EQ(status(ask("LoadObject", {{"ClassName", "FAKE"}, {"ObjectName", "Loose"}, {"ObjectId", u32(1)}})),
            "false 7");
  // The literal ends at its zero byte and gives an id of one byte, too short for the four
  // expected.
  EXPECT_EQ(status(ask("LoadObject", {{"ClassName", "FAKE"}, {"ObjectName", "Empty"}, {"ObjectId", "\x09\x00"}})),
            "false 5");
  EXPECT_FALSE(askedDevice());
  EXPECT_EQ(status(ask("LoadObject", {{"ClassName", "NONE"}, {"ObjectName", "Empty"}, {"ObjectId", u32(1)}})),
            "false 20");
}

TEST_F(StorageCommands, ARequestWithAFieldPastItsEndIsRefusedWith5BeforeAnyDeviceRequest) {
  // "Path" and "PC_CARD", then a key length larger than what is left.
  std::string block;
  ADX::appendTag(block, "Path", "PC_CARD");
  // The explicit length keeps the three zero bytes of the key length.
  block += std::string("\xFF\x00\x00\x00", 4);
  for (const char* command : {"DeleteFile", "DeleteFolder", "DirectoryRequest", "LoadFile", "LoadIcon", "FileExist"}) {
    SCOPED_TRACE(command);
    std::string payload;
    ADX::appendText(payload, command);
    ADX::appendText(payload, block);
    // This payload is put together by hand and does not go through `ask`, which otherwise clears
    // the log; without this, `traced` and `askedDevice` would also see lines of the previous
    // command.
    capture_->clear();
    hostSends(payload);
    const std::vector<CAdxMessage> sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // FileExist has no Status reply and reports the broken request as a file not found. The Path
    // read before the bad field is not used either, as the name is "/".
    if (std::string(command) == "FileExist") {
      EXPECT_EQ(sent[0].tags, (TTags{{"FileName", "/"}, {"FileFound", "false"}}));
    } else {
      EXPECT_EQ(status(sent[0]), "false 5");
    }
    EXPECT_TRUE(traced(std::string(command) + ": a field runs past the end of the request."));
    EXPECT_FALSE(askedDevice());
  }
}

// The persistence manager's answer, the same in every storage command.
class CDoneRecord final : public ADX::IAdxDoneCallback {
 public:
  void commandDone(bool success) override { calls.push_back(success); }
  std::vector<bool> calls;
};

TEST(StorageCommandAnswers, ThePersistenceManagersKindBecomesTheReplyAndItsCode) {
  struct Case {
    int kind;
    const char* result;
    std::uint32_t code;
  };
  // Kind 1 is the single success. Kind 4 and the out-of-range -1 both end as code 4.
  constexpr std::array<Case, 6> cases{{
      {1, "true", 0}, {0, "false", 3}, {2, "false", 7}, {3, "false", 9}, {4, "false", 4}, {-1, "false", 4},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string payload = request("DeleteFile", {{"Path", "PC_CARD/a"}});
    SPDI::CSpdReader reader(payload);
    const ADX::TCommandPtr command =
        ADX::CCommandFactory(nullptr).createCommand(reader, static_cast<std::uint32_t>(payload.size()));
    ASSERT_NE(command, nullptr);
    auto done = std::make_shared<CDoneRecord>();
    command->setDoneCallback(done);
    // The reference cast throws std::bad_cast if the command does not take these answers, which
    // fails the test here.
    auto& answers = dynamic_cast<PLAI::IReceiveDataCB&>(*command);
    answers.onRequestDone(c.kind);
    // A success after the first answer must change nothing: for kind 0 the reply stays "false"
    // with code 3, and the done callback has run once.
    answers.onRequestDone(1);
    EXPECT_EQ(done->calls, std::vector<bool>{c.code == 0});
    const CAdxMessage reply = parseFrame(adxFrame(command->getReply()));
    EXPECT_EQ(reply.tags, (TTags{{"Result", c.result}, {"Message", u32(c.code)}}));
  }
}

// ---- names from the host ----

TEST_F(StorageCommands, RefusedNamesEndEachCommandWith17BeforeAnyDeviceRequest) {
  folder("EBY_PC_CARD/OLD");
  file("PC_CARD/a.txt");
  const std::string longName(256, 'n');
  // The zero byte needs the explicit length 3. The long name has 256 characters.
  const std::vector<std::string> badNames{"..", ".", "a:b", "a|b", std::string("a\0b", 3), longName};
  for (const char* command : {"DeleteFile", "DeleteFolder", "DirectoryRequest", "LoadFile", "LoadIcon", "FileExist"}) {
    for (const std::string& bad : badNames) {
      // Each bad name stands once as the last part and once as a folder on the way to OLD, so both
      // the leaf and the parent are checked. The device is EBY_PC_CARD because DeleteFolder would
      // answer 25 for PC_CARD before it came to the name.
      for (const std::string& path : {"EBY_PC_CARD/" + bad, "EBY_PC_CARD/" + bad + "/OLD"}) {
        SCOPED_TRACE(std::string(command) + " " + path.substr(0, 40));
        const CAdxMessage m = ask(command, {{"Path", path}});
        if (std::string(command) == "FileExist") {
          EXPECT_EQ(m.tag("FileFound"), "false");
        } else {
          EXPECT_EQ(status(m), "false 17");
        }
        EXPECT_FALSE(askedDevice());
        // Commands that match the last name without case check it upper-cased.
        const bool upper = std::string(command) != "DeleteFolder" && std::string(command) != "DirectoryRequest" &&
                           path.find("/OLD") == std::string::npos;
        std::string shown = upper ? ADX::CCmdBase::upperCase(bad.substr(0, 256)) : bad.substr(0, 256);
        // The trace writes a zero byte as a backslash and a 0, so the three bytes of "A", zero,
        // "B" are expected as the four characters "A\0B".
        if (shown.size() == 3 && shown[1] == '\0') shown = shown.substr(0, 1) + "\\0" + shown.substr(2);
        EXPECT_TRUE(traced("refused the name \"" + shown + "\": "));
      }
    }
  }
  // None of the paths, "EBY_PC_CARD/../OLD" and "EBY_PC_CARD/./OLD" among them, may have led a
  // delete to the folder.
  EXPECT_TRUE(exists("EBY_PC_CARD/OLD"));
  EXPECT_TRUE(exists("PC_CARD/a.txt"));
}

}  // namespace
}  // namespace storage_commands_test
