// The choice of the data root, and the readers and writers of the system's
// file access.
#include "storage/fsawin32/file_access_factory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "storage/fsawin32/stick_temporaries.h"
#include "support/full_volume.h"

namespace file_access_factory_test {
namespace {

// Gives each test its own tree with the four places that chooseDataRoot weighs. The folders for
// the executable and for common data exist from the start, while "AppData", the program's common
// folder and the temporary folder are left for each test to set up.
class DataRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vyx-root-XXXXXX";
    // mkdtemp writes the generated name into the array it is given, so the pattern has to be a
    // modifiable local array and not a string literal.
    base_ = ::mkdtemp(pattern);
    places_ = {base_ + "/bin", "vyx", base_ + "/common", base_ + "/tmp"};
    // The osl calls return an error that tests false on success, which is why success is asserted
    // with ASSERT_FALSE throughout these tests.
    ASSERT_FALSE(osl::createDirectories(places_.executableFolder));
    ASSERT_FALSE(osl::createDirectories(places_.commonAppDataFolder));
  }
  void TearDown() override {
    // The data root is state of the whole process, so it is reset before the folder it may name is
    // deleted.
    osl::setDataRoot("");
    std::error_code ec;
    // The overload with an error code does not throw for a file system error, so a failed cleanup
    // cannot turn a passed test into a failed one.
    std::filesystem::remove_all(base_, ec);
  }
  std::string base_;
  FSAWin32::CDataRootPlaces places_;
};

// The private folder of this user in the temporary folder.
std::string privateFolder(const FSAWin32::CDataRootPlaces& places) {
  // The effective user id keeps the folders of different users apart: user 1000 gets "vyx-1000".
  return places.temporaryFolder + "/vyx-" + std::to_string(::geteuid());
}

std::uint32_t modeOf(const std::string& path) {
  struct stat st{};
  // The mask drops the file type and keeps the permission bits, so a regular file's 0100644
  // becomes 0644. A path that cannot be examined gives 0, which fails the checks for 0700 and for
  // the write bit.
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(DataRoot, IsAppDataBesideTheExecutableWithItsProbeFile) {
  // The folder has to exist beforehand: its presence is what makes this place a candidate.
  ASSERT_FALSE(osl::createDirectories(places_.executableFolder + "/AppData"));
  const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
  EXPECT_EQ(root.folder, places_.executableFolder + "/AppData");
  EXPECT_EQ(root.place, FSAWin32::EDataRootPlace::eBesideExecutable);
  // The probe stays behind as an empty file. A missing file must not pass for an empty one here,
  // so the size itself is compared.
  EXPECT_EQ(osl::fileSize(places_.executableFolder + "/AppData/checkreadwrite.txt"), 0u);
}

TEST_F(DataRoot, WithoutAppDataAFolderNamedAfterTheProgramInTheCommonPlaceWins) {
  // This folder carries the program's name from places_ and must already exist, since the choice
  // does not make it in the common place.
  ASSERT_FALSE(osl::createDirectories(places_.commonAppDataFolder + "/vyx"));
  const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
  EXPECT_EQ(root.folder, places_.commonAppDataFolder + "/vyx");
  EXPECT_EQ(root.place, FSAWin32::EDataRootPlace::eCommonAppData);
  EXPECT_FALSE(osl::pathExists(places_.executableFolder + "/AppData")) << "nothing made";
  EXPECT_FALSE(osl::pathExists(places_.commonAppDataFolder + "/vyx/checkreadwrite.txt"))
      << "no probe anywhere";
}

// Without a usable "AppData" (none, or one that cannot be written) and
// without the common folder, the root is a folder of this user alone in the
// temporary folder, never the shared temporary folder itself.
TEST_F(DataRoot, WithoutAUsableAppDataTheRootIsAPrivateFolderInTheTemporaryFolder) {
  // Captureless lambdas convert to the plain function pointer, which lets the table below be
  // constexpr.
  struct Case {
    const char* what;
    void (*prepare)(const FSAWin32::CDataRootPlaces&);
  };
  constexpr std::array<Case, 3> kCases{{
      {"no AppData", [](const FSAWin32::CDataRootPlaces&) {}},
      // A file where the folder should be.
      {"AppData is a file",
       [](const FSAWin32::CDataRootPlaces& p) {
         (void)osl::writeFileAtomically(p.executableFolder + "/AppData", "x");
       }},
      // A folder holds the probe's name: even a process that may write
      // anywhere cannot make the probe.
      {"AppData cannot take the probe",
       [](const FSAWin32::CDataRootPlaces& p) {
         (void)osl::createDirectories(p.executableFolder + "/AppData/checkreadwrite.txt");
       }},
  }};
  for (const Case& c : kCases) {
    std::error_code ignored;
    // Each case starts without the "AppData" and the private folder of the case before. The root
    // of that case went out of scope at the end of its pass, so its lock is gone too.
    std::filesystem::remove_all(places_.executableFolder + "/AppData", ignored);
    std::filesystem::remove_all(places_.temporaryFolder, ignored);
    c.prepare(places_);
    const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
    EXPECT_EQ(root.folder, privateFolder(places_)) << c.what;
    EXPECT_EQ(root.place, FSAWin32::EDataRootPlace::eTemporaryFolder) << c.what;
    // Exactly the owner's three bits: neither the group nor others may list, read or write the
    // folder.
    EXPECT_EQ(modeOf(root.folder), 0700u) << c.what;
    EXPECT_TRUE(root.lock.isHeld()) << c.what;
  }
}

TEST_F(DataRoot, APrivateFolderThatOthersMayWriteIsNeverTheRoot) {
  ASSERT_FALSE(osl::createDirectories(privateFolder(places_)));
  // The mode is set by chmod because the process's umask can trim the mode a new folder gets, and
  // the test needs the write bits of group and others to be really there.
  ASSERT_EQ(::chmod(privateFolder(places_).c_str(), 0777), 0);
  const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
  // Refusal is reported by an empty folder name together with a lock that is not held; a caller
  // has to expect this result from chooseDataRoot.
  EXPECT_TRUE(root.folder.empty()) << "the current folder stays the root";
  EXPECT_FALSE(root.lock.isHeld());
  EXPECT_FALSE(osl::pathExists(privateFolder(places_) + "/vyx.lock")) << "nothing written in it";
}

TEST_F(DataRoot, TheTemporaryRootGetsWritableCopiesOfTheTopLevelFilesOfAppData) {
  (void)osl::createDirectories(places_.executableFolder + "/AppData/checkreadwrite.txt");
  (void)osl::createDirectories(places_.executableFolder + "/AppData/sub");
  (void)osl::writeFileAtomically(places_.executableFolder + "/AppData/sub/inner.xml", "inner");
  (void)osl::writeFileAtomically(places_.executableFolder + "/AppData/cfg.xml", "original");
  // The source is made read-only so that a copy which merely took over its mode would fail the
  // check for the write bit below.
  ASSERT_EQ(::chmod((places_.executableFolder + "/AppData/cfg.xml").c_str(), 0444), 0);
  const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
  // The folder named like the probe, made above, spoils "AppData" as a root while its files stay
  // readable, so they can still be copied.
  ASSERT_EQ(root.folder, privateFolder(places_));
  std::string copy;
  EXPECT_FALSE(osl::readWholeFile(root.folder + "/cfg.xml", copy));
  EXPECT_EQ(copy, "original");
  // 0200 is the owner's write bit; a copy with mode 0444 would give 0 here.
  EXPECT_NE(modeOf(root.folder + "/cfg.xml") & 0200, 0u) << "writable";
  EXPECT_FALSE(osl::pathExists(root.folder + "/sub")) << "no sub-folders";
}

TEST_F(DataRoot, IsLockedForTheProcessWithItsIdInTheLockFile) {
  const FSAWin32::CDataRoot root = FSAWin32::chooseDataRoot(places_);
  EXPECT_TRUE(root.lock.isHeld());
  // isHeld speaks of this object's own lock and isInUse of a lock that somebody else has, so a
  // fresh choice shows the first and not the second.
  EXPECT_FALSE(root.lock.isInUse());
  std::string id;
  EXPECT_FALSE(osl::readWholeFile(root.folder + "/" + FSAWin32::kDataRootLockFileName, id));
  // The id is stored as decimal text with a newline: process 4242 writes "4242" and a line end. A
  // later start reads it back through getHolder.
  EXPECT_EQ(id, std::to_string(::getpid()) + "\n");
}

// The top-level files of a folder with their contents.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order the folder is listed in.
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const osl::CDirectoryEntry& entry : osl::listDirectory(folder, error)) {
    // Indexing the map makes the entry before the read runs, so a file that cannot be read still
    // appears in the snapshot by name.
    if (!entry.isDirectory) (void)osl::readWholeFile(folder + "/" + entry.name, files[entry.name]);
  }
  return files;
}

// "AppData" with a file in it, where no probe can be written (a folder holds
// the probe's name: even a process that may write anywhere fails).
void unprobeable(const FSAWin32::CDataRootPlaces& places) {
  (void)osl::createDirectories(places.executableFolder + "/AppData/checkreadwrite.txt");
  (void)osl::writeFileAtomically(places.executableFolder + "/AppData/cfg.xml", "original");
}

// A second emulator on a data root that the first holds, wherever the root
// is: it finds the root in use by the first, whose id it reads, and changes
// nothing in it (not even the probe file).
TEST_F(DataRoot, HeldRootIsInUseForTheNextChoiceWhichChangesNothingInIt) {
  // Each case prepares the places so that a different one of the three possible roots is chosen.
  struct Case {
    const char* where;
    void (*prepare)(const FSAWin32::CDataRootPlaces&);
  };
  constexpr std::array<Case, 3> kCases{{
      {"beside the executable",
       [](const FSAWin32::CDataRootPlaces& p) {
         (void)osl::createDirectories(p.executableFolder + "/AppData");
       }},
      {"in the common place",
       [](const FSAWin32::CDataRootPlaces& p) {
         (void)osl::createDirectories(p.commonAppDataFolder + "/vyx");
       }},
      {"in the temporary folder", [](const FSAWin32::CDataRootPlaces& p) { unprobeable(p); }},
  }};
  for (const Case& c : kCases) {
    std::error_code ignored;
    // "AppData" has to go before each case because it is looked at first: left over from the first
    // case, it would win over the common place in the second.
    std::filesystem::remove_all(places_.executableFolder + "/AppData", ignored);
    c.prepare(places_);
    const FSAWin32::CDataRoot first = FSAWin32::chooseDataRoot(places_);
    // The first root stays in scope for the rest of the pass; its lock is what the second choice
    // runs into.
    ASSERT_TRUE(first.lock.isHeld()) << c.where;
    (void)osl::writeFileAtomically(first.folder + "/checkreadwrite.txt", "kept");
    (void)osl::writeFileAtomically(first.folder + "/cfg.xml", "kept");
    // The marked files make a silent change visible. A second probe would empty
    // checkreadwrite.txt, and a second copy from "AppData" would turn cfg.xml from "kept" back
    // into "original".
    const auto before = filesIn(first.folder);

    // Both choices run in one process, so the lock must tell two holders apart even there and not
    // just between processes.
    const FSAWin32::CDataRoot second = FSAWin32::chooseDataRoot(places_);
    // The folder and place are filled in although the lock was refused, so a caller can say which
    // root is taken and by whom.
    EXPECT_EQ(second.folder, first.folder) << c.where;
    EXPECT_EQ(second.place, first.place) << c.where;
    EXPECT_TRUE(second.lock.isInUse()) << c.where;
    EXPECT_FALSE(second.lock.isHeld()) << c.where;
    // The holder is this very process, because the first choice was made here.
    EXPECT_EQ(second.lock.getHolder(), ::getpid()) << c.where;
    EXPECT_EQ(filesIn(first.folder), before) << c.where;
    // The program's folder in the common place would otherwise win over the temporary folder in
    // the last case.
    std::filesystem::remove_all(places_.commonAppDataFolder + "/vyx", ignored);
  }
}

TEST_F(DataRoot, IsFreeAgainOnceItsHolderLetsGo) {
  { const FSAWin32::CDataRoot first = FSAWin32::chooseDataRoot(places_); }
  // The braces above end the life of the first root and with it the lock. The lock file may
  // remain, so a file left there does not by itself mean that the root is in use.
  const FSAWin32::CDataRoot next = FSAWin32::chooseDataRoot(places_);
  EXPECT_TRUE(next.lock.isHeld());
  EXPECT_FALSE(next.lock.isInUse());
}

// The lock file of "AppData" is not among the files copied into the
// temporary folder: it would replace the lock just taken there.
TEST_F(DataRoot, TemporaryRootKeepsItsOwnLockFile) {
  // An unusable "AppData" is needed to send the choice to the temporary folder, the place where
  // files get copied.
  unprobeable(places_);
  (void)osl::writeFileAtomically(places_.executableFolder + "/AppData/vyx.lock", "999999\n");
  const FSAWin32::CDataRoot first = FSAWin32::chooseDataRoot(places_);
  ASSERT_EQ(first.folder, privateFolder(places_));
  // Shows that copying did take place, so the missing foreign lock file is an exception and not
  // the result of nothing being copied.
  EXPECT_EQ(filesIn(first.folder).at("cfg.xml"), "original");
  // This further choice meets the lock that the first still holds and reads the id from the file.
  // Had the lock file of "AppData" been copied over it, the answer would be 999999.
  EXPECT_EQ(FSAWin32::chooseDataRoot(places_).lock.getHolder(), ::getpid());
}

// A start after a kill: the temporary files that the killed run's writers
// left beside the archives and in the storage folders are removed once the
// data root is this run's; while another run holds it, they may still be
// that run's and stay.
TEST_F(DataRoot, TheStartRemovesTheTemporaryFilesAKilledRunLeft) {
  const std::string appData = places_.executableFolder + "/AppData";
  ASSERT_FALSE(osl::createDirectories(appData + "/PC_CARD/Backup"));
  ASSERT_FALSE(osl::createDirectories(appData + "/EBY_PC_CARD"));
  ASSERT_FALSE(osl::createDirectories(appData + "/SEW_DATA"));
  // The names have the shape of the writers' temporary files: a dot, the final name, ".tmp-" and
  // six letters or digits. One lies in a sub-folder, so looking at the top level alone would not
  // be enough.
  const std::vector<std::string> left{".ParamEEPromBackup.bin.tmp-a1B2c3", ".Emulator.oba.tmp-ZZ0000",
                                      "SEW_DATA/.Utility1.xml.tmp-q1w2e3"};
  // The memory stick is the user's: names like a temporary file's are the
  // user's own files there.
  const std::vector<std::string> kept{"ParamEEPromBackup.bin", "Emulator.oba", "PC_CARD/user.xml",
                                      "PC_CARD/.user.xml.tmp-x9y8z7", "PC_CARD/Backup/.notes.txt.tmp-AbCdEf",
                                      "EBY_PC_CARD/.rose.exp.tmp-123456"};
  for (const auto& name : left) (void)osl::writeFileAtomically(appData + "/" + name, "cut");
  for (const auto& name : kept) (void)osl::writeFileAtomically(appData + "/" + name, "kept");
  // Remembered so that the last statement can put the working folder back, whatever the factories
  // did to it.
  const std::string cwd = std::filesystem::current_path().string();
  {
    const FSAWin32::CDataRoot holder = FSAWin32::chooseDataRoot(places_);
    ASSERT_TRUE(holder.lock.isHeld());
    // Built while the holder is alive. It finds the root in use and must leave the files alone,
    // since they could belong to a writer that is still busy.
    const FSAWin32::CFileAccessFactory second(places_);
    ASSERT_TRUE(second.isDataRootInUse());
    for (const auto& name : left) EXPECT_TRUE(osl::pathExists(appData + "/" + name)) << name;
  }
  {
    // The holder went with the block above, so this factory gets the lock, and its constructor
    // does the cleaning.
    const FSAWin32::CFileAccessFactory factory(places_);
    ASSERT_EQ(factory.getDataRoot(), appData);
    for (const auto& name : left) EXPECT_FALSE(osl::pathExists(appData + "/" + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(osl::pathExists(appData + "/" + name)) << name;
  }
  // The test's folders are about to be deleted by TearDown, so the process must not be left
  // working inside them.
  std::filesystem::current_path(cwd);
}

// A start after a run was killed while it wrote a file onto the memory
// stick (a host's upload, say): the temporary file that run noted making
// there goes; a file of the user's that only looks like one stays, and so
// does a line of the list that names no temporary file of the stick.
TEST_F(DataRoot, TheStartRemovesTheTemporaryFilesTheMachineNotedMakingOnTheStick) {
  const std::string appData = places_.executableFolder + "/AppData";
  ASSERT_FALSE(osl::createDirectories(appData + "/PC_CARD"));
  ASSERT_FALSE(osl::createDirectories(appData + "/EBY_PC_CARD"));
  const std::string cwd = std::filesystem::current_path().string();
  // Kept outside the block because the path is needed again after the first factory has gone.
  std::string cut;
  {
    FSAWin32::CFileAccessFactory factory(places_);
    ASSERT_EQ(factory.getDataRoot(), appData);
    // A writer in its middle, as a run killed then left it.
    std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "PC_CARD\\CUT.BIN", true));
    ASSERT_NE(writer, nullptr);
    // The writer is left open, so its temporary file exists and has been noted while the final
    // name has not been written yet.
    ASSERT_EQ(writer->write("part", 4), 4);
    cut = osl_test::readText(appData + "/" + FSAWin32::kStickTemporariesName);
    ASSERT_FALSE(cut.empty());
    // Strips the line end: the list holds one path per line, and with a single writer the whole
    // text is that one path.
    cut.pop_back();
    EXPECT_TRUE(osl::pathExists(cut)) << cut;
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for the prefix. The random end of the name stays unchecked.
    EXPECT_EQ(cut.rfind(appData + "/PC_CARD/.CUT.BIN.tmp-", 0), 0u) << cut;
    // What the killed run left: the temporary file without its writer.
    ASSERT_FALSE(osl::writeFileAtomically(cut + ".kept", "part"));
    // The writer has to give up its file before the saved copy is moved into place; in the other
    // order discarding would delete that copy.
    writer->discard();
    writer.reset();
    // Puts a file back under the noted name with no writer behind it, which is the state a killed
    // process leaves.
    ASSERT_EQ(::rename((cut + ".kept").c_str(), cut.c_str()), 0);
  }
  // Two names that look temporary but were never noted, and one ordinary file that the list will
  // name wrongly.
  const std::vector<std::string> kept{"PC_CARD/.user.xml.tmp-x9y8z7", "EBY_PC_CARD/.rose.exp.tmp-123456",
                                      "EBY_PC_CARD/ROSE.EXP"};
  for (const auto& name : kept) (void)osl::writeFileAtomically(appData + "/" + name, "kept");
  // A line naming a file outside the stick, and one of a user's file.
  {
    // Opened for appending so that the genuine line stays in front of the two added ones.
    std::ofstream list(appData + "/" + FSAWin32::kStickTemporariesName, std::ios::app);
    // The first path lies outside the stick's folders, and the second lies in one of them but
    // lacks the shape of a temporary name. Each of the two conditions is thus tested alone.
    list << appData << "/Emulator.oba\n" << appData << "/EBY_PC_CARD/ROSE.EXP\n";
  }
  (void)osl::writeFileAtomically(appData + "/Emulator.oba", "kept");
  {
    // The first factory was destroyed with its block, so the root is free and this start may clean
    // it.
    const FSAWin32::CFileAccessFactory factory(places_);
    EXPECT_FALSE(osl::pathExists(cut)) << cut;
    for (const auto& name : kept) EXPECT_TRUE(osl::pathExists(appData + "/" + name)) << name;
    EXPECT_TRUE(osl::pathExists(appData + "/Emulator.oba"));
    EXPECT_FALSE(osl::pathExists(appData + "/" + FSAWin32::kStickTemporariesName)) << "the list starts afresh";
  }
  std::filesystem::current_path(cwd);
}

// The system's factory over a data root in a fresh folder.
class FileAccessFactory : public ::testing::Test {
 protected:
  // The members are built before this body runs, so factory_ exists before the root is set. The
  // tests work because the factory takes the process's root when it is called and not when it is
  // made.
  FileAccessFactory() { osl::setDataRoot(root_.path()); }
  // Runs before root_ is destroyed, so the process does not keep a root whose folder is already
  // gone.
  ~FileAccessFactory() override { osl::setDataRoot(""); }

  std::string read(const std::string& name) { return osl_test::readText(root_ / name); }
  std::size_t entries() {
    std::error_code error;
    // Counts files and folders at the top level. The tests use it to notice a temporary file that
    // was left behind, which would raise the count by one.
    return osl::listDirectory(root_.path(), error).size();
  }

  osl_test::CTempDir root_;
  FSAWin32::CFileAccessFactory factory_;
};

TEST_F(FileAccessFactory, NewContentReplacesTheFileWhenTheWriterGoes) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    // The last argument selects the kind of writer: true collects new content that replaces the
    // file, false changes the file in place. The "V:" prefix stands for the data root.
    std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(0, "V:\\cfg.xml", true));
    ASSERT_TRUE(writer->isOk());
    EXPECT_EQ(writer->write("new", 3), 3);
    EXPECT_EQ(writer->tell(), 3);
    // Until the writer ends, readers of the name see the complete old file and never a part of the
    // new one.
    EXPECT_EQ(read("cfg.xml"), "old content");
  }
  EXPECT_EQ(read("cfg.xml"), "new");
  // One entry means that the temporary file became the target and did not stay beside it.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccessFactory, DiscardedContentLeavesTheOldFile) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(0, "cfg.xml", true));
    writer->write("half", 4);
    // After this the destructor must not put the partial content in place. The writer also refuses
    // further use: it is no longer ok and writes nothing.
    writer->discard();
    EXPECT_FALSE(writer->isOk());
    EXPECT_EQ(writer->write("more", 4), 0);
  }
  EXPECT_EQ(read("cfg.xml"), "old content");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccessFactory, CommittedContentTakesThePlaceAtOnce) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(0, "cfg.xml", true));
    writer->write("new", 3);
    // Committing ends the writer. The replacement happens here and not at destruction, which lets
    // a caller learn whether it worked; a second commit has nothing to do and reports false.
    EXPECT_TRUE(writer->commit());
    EXPECT_EQ(read("cfg.xml"), "new");
    EXPECT_FALSE(writer->isOk());
    EXPECT_EQ(writer->write("more", 4), 0);
    EXPECT_FALSE(writer->commit());
  }
  EXPECT_EQ(read("cfg.xml"), "new");
  EXPECT_EQ(entries(), 1u);
}

// Paths from outside are input: a writer or reader that cannot be had is not
// ok, and whatever a careless caller does with it then fails quietly.
TEST_F(FileAccessFactory, StreamsOutsideTheDataRootOrWithoutAFileAreNotOkAndDoNothing) {
  // Another drive, a missing folder, a step above the root and an absolute host path: four ways of
  // naming something the factory must not open or cannot.
  for (const char* path : {"C:\\x.xml", "absent\\x.xml", "..\\x.xml", "/etc/hostname"}) {
    for (const bool truncate : {true, false}) {
      std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(true, path, truncate));
      // Failure is told by isOk and not by a null pointer, so a caller may use the object without
      // checking the pointer first.
      ASSERT_NE(writer, nullptr);
      EXPECT_FALSE(writer->isOk()) << path;
      EXPECT_EQ(writer->write("x", 1), 0) << path;
      // Position 0 would be a valid answer, so -1 marks the absence of a stream.
      EXPECT_EQ(writer->tell(), -1) << path;
      EXPECT_FALSE(writer->seek(0, FSAI::eSeekStart)) << path;
      EXPECT_FALSE(writer->commit()) << path;
    }
    std::unique_ptr<FSAI::IReader> reader(factory_.createReader(true, path));
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->isOk()) << path;
    char byte = 0;
    EXPECT_EQ(reader->read(&byte, 1), 0) << path;
    EXPECT_EQ(reader->tell(), -1) << path;
    EXPECT_FALSE(reader->seek(0, FSAI::eSeekEnd)) << path;
  }
  // Also shows that the folder "absent" was not created along the way.
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FileAccessFactory, APathEndingInASeparatorNamesNoFile) {
  // Both kinds of writer are tried, because the updating one creates missing files and could
  // otherwise make a file named "sub".
  for (const bool truncate : {true, false}) {
    for (const char* path : {"sub/", "sub\\", "V:\\sub\\"}) {
      std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(false, path, truncate));
      ASSERT_NE(writer, nullptr);
      EXPECT_FALSE(writer->isOk()) << path;
      EXPECT_EQ(writer->write("x", 1), 0) << path;
    }
  }
  EXPECT_EQ(entries(), 0u) << "no file \"sub\" was made";
}

TEST_F(FileAccessFactory, ReadingExactlyToTheEndStaysOkAndAskingForMoreDoesNot) {
  osl_test::writeText(root_ / "six.bin", "abcdef");
  // The file on disk is "six.bin": names are matched without regard to case.
  std::unique_ptr<FSAI::IReader> reader(factory_.createReader(false, "SIX.BIN"));
  ASSERT_TRUE(reader->isOk());
  char bytes[8] = {};
  EXPECT_EQ(reader->read(bytes, 6), 6);
  // All six bytes were delivered, so reaching the end is no failure yet.
  EXPECT_TRUE(reader->isOk());
  // Two before the end of six bytes is position 4, and one step back from there is 3.
  EXPECT_TRUE(reader->seek(-2, FSAI::eSeekEnd));
  EXPECT_EQ(reader->tell(), 4);
  EXPECT_TRUE(reader->seek(-1, FSAI::eSeekCurrent));
  // Eight bytes are asked for and three are left from position 3. The short count is returned with
  // the data, and the reader then stops being ok.
  EXPECT_EQ(reader->read(bytes, 8), 3);
  EXPECT_FALSE(reader->isOk());
  EXPECT_EQ(std::string(bytes, 3), "def");
}

TEST_F(FileAccessFactory, AnUpdatingWriterCreatesAMissingFile) {
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(false, "new.bin", false));
    ASSERT_TRUE(writer->isOk());
    // Moves past the end of the empty file; the skipped three bytes read back as zeros once
    // something is written after them.
    ASSERT_TRUE(writer->seek(3, FSAI::eSeekStart));
    EXPECT_EQ(writer->write("xy", 2), 2);
  }
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(read("new.bin"), std::string("\0\0\0xy", 5));
}

TEST_F(FileAccessFactory, FoldersAreMadeOneAtATimeAndRemovedWhenEmpty) {
  EXPECT_TRUE(factory_.createDirectory("V:\\Backup"));
  // The folder was made as "Backup", so the existence check ignores case as well.
  EXPECT_FALSE(factory_.createDirectory("backup")) << "exists";
  EXPECT_FALSE(factory_.createDirectory("a\\b")) << "no parent";
  EXPECT_FALSE(factory_.createDirectory("..\\outside"));
  osl_test::writeText(root_ / "Backup/x.bin", "x");
  EXPECT_FALSE(factory_.removeDirectory("Backup")) << "not empty";
  EXPECT_TRUE(factory_.deleteFile("backup\\X.BIN"));
  EXPECT_FALSE(factory_.deleteFile("Backup")) << "a folder is no file";
  EXPECT_TRUE(factory_.removeDirectory("BACKUP"));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FileAccessFactory, RenamingNeverReplacesAFile) {
  osl_test::writeText(root_ / "a.xml", "a");
  osl_test::writeText(root_ / "b.xml", "b");
  // The refusal must leave the source in place, since the next line renames that same file.
  EXPECT_FALSE(factory_.renameFile("a.xml", "b.xml"));
  EXPECT_TRUE(factory_.renameFile("a.xml", "c.xml"));
  EXPECT_EQ(read("b.xml"), "b");
  EXPECT_EQ(read("c.xml"), "a");
  EXPECT_FALSE(factory_.renameFile("c.xml", "..\\c.xml"));
}

TEST_F(FileAccessFactory, ReplacingPutsAFileInTheOtherOnesPlace) {
  osl_test::writeText(root_ / "a.xml", "a");
  osl_test::writeText(root_ / "b.xml", "b");
  // The target is found despite its different case, and the result keeps the spelling already on
  // disk.
  EXPECT_TRUE(factory_.replaceFile("a.xml", "B.XML"));
  EXPECT_EQ(read("b.xml"), "a");
  EXPECT_FALSE(factory_.exists("a.xml"));
  osl_test::writeText(root_ / "Backup/x.bin", "x");
  EXPECT_FALSE(factory_.replaceFile("b.xml", "Backup")) << "a folder is no file";
  EXPECT_FALSE(factory_.replaceFile("b.xml", "..\\b.xml"));
  // The refused calls before this must have kept the file that was to be moved.
  EXPECT_EQ(read("b.xml"), "a");
}

TEST_F(FileAccessFactory, ExchangingSwapsTwoFoldersAndNothingElse) {
  osl_test::writeText(root_ / "PC_CARD/Backup/a.bin", "old");
  osl_test::writeText(root_ / "PC_CARD/Backup.new/a.bin", "new");
  osl_test::writeText(root_ / "PC_CARD/file.bin", "a file");
  // Both folders must exist, and each ends up under the other's name, so the old content stays
  // available. Separators of both kinds are accepted.
  EXPECT_TRUE(factory_.exchangeFolders("PC_CARD\\Backup.new", "PC_CARD/Backup"));
  EXPECT_EQ(read("PC_CARD/Backup/a.bin"), "new");
  EXPECT_EQ(read("PC_CARD/Backup.new/a.bin"), "old");
  EXPECT_FALSE(factory_.exchangeFolders("PC_CARD/Backup", "PC_CARD/file.bin")) << "a file is no folder";
  EXPECT_FALSE(factory_.exchangeFolders("PC_CARD/Backup", "PC_CARD/absent"));
  EXPECT_FALSE(factory_.exchangeFolders("PC_CARD/Backup", "..\\outside"));
  EXPECT_EQ(read("PC_CARD/Backup/a.bin"), "new");
  EXPECT_EQ(read("PC_CARD/file.bin"), "a file");
}

// The names of an enumeration, with "/" after those of folders.
std::vector<std::string> namesOf(FSAI::IFileEnumerator& found) {
  std::vector<std::string> names;
  // Reads the enumerator to its end, so it can be listed once.
  while (found.hasNext()) {
    const FSAI::CFileEnumEntry entry = found.getNext();
    names.push_back(entry.fileName + (entry.isDirectory() ? "/" : ""));
  }
  return names;
}

TEST_F(FileAccessFactory, EnumeratorsListTheMatchesOfAPatternInOneFolder) {
  osl_test::writeText(root_ / "PC_CARD/b.xml", "bb");
  osl_test::writeText(root_ / "PC_CARD/A.XML", "a");
  osl_test::writeText(root_ / "PC_CARD/c.txt", "c");
  osl_test::writeText(root_ / "PC_CARD/Sub/d.xml", "d");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Matches come in byte order, capitals first, which puts "Sub/" before "b.xml". A pattern
  // without wildcards yields the one entry in its spelling on disk, and "*" alone also lists the
  // two dot folders. A missing folder gives an empty enumeration.
  const std::array<Case, 7> kCases{{
      {"pc_card\\*.xml", {"A.XML", "b.xml"}},
      {"PC_CARD\\*", {"./", "../", "A.XML", "Sub/", "b.xml", "c.txt"}},
      {"PC_CARD\\?.txt", {"c.txt"}},
      {"V:\\pc_card", {"PC_CARD/"}},
      {"PC_CARD\\missing.xml", {}},
      {"Missing\\*", {}},
      {"..\\*", {}},
  }};
  for (const Case& c : kCases) {
    const FSAI::TFileEnumeratorPtr found = factory_.createEnumerator(c.pattern);
    EXPECT_EQ(namesOf(*found), c.names) << c.pattern;
  }
}

TEST_F(FileAccessFactory, AnEntryCarriesSizeAndMarksAndTheEndIsAnEmptyEntry) {
  // 70000 does not fit into 16 bits, so a size cut to that width would come out as 4464.
  osl_test::writeText(root_ / "big.bin", std::string(70000, 'x'));
  osl_test::writeText(root_ / "fixed.bin", "x");
  ASSERT_EQ(::chmod((root_ / "fixed.bin").c_str(), 0444), 0);
  const FSAI::TFileEnumeratorPtr found = factory_.createEnumerator("*.bin");
  const FSAI::CFileEnumEntry big = found->getNext();
  EXPECT_EQ(big.fileName, "big.bin");
  EXPECT_EQ(big.fileSize, 70000);
  EXPECT_EQ(big.attributes, 0);
  const FSAI::CFileEnumEntry fixed = found->getNext();
  EXPECT_EQ(fixed.attributes, FSAI::CFileEnumEntry::eReadOnly);
  EXPECT_FALSE(found->hasNext());
  // Asking past the end is allowed and gives a blank entry, so an empty name marks the end.
  const FSAI::CFileEnumEntry end = found->getNext();
  EXPECT_EQ(end.fileName, "");
  EXPECT_EQ(end.attributes, 0);
  EXPECT_EQ(end.fileSize, 0);
}

TEST_F(FileAccessFactory, ExistsForFilesFoldersAndAnyMatchOfAPattern) {
  osl_test::writeText(root_ / "PC_CARD/a.xml", "a");
  EXPECT_TRUE(factory_.exists("PC_CARD"));
  EXPECT_TRUE(factory_.exists("pc_card\\A.xml"));
  // A pattern exists as soon as one entry matches it: "*.x?l" fits "a.xml".
  EXPECT_TRUE(factory_.exists("PC_CARD\\*.x?l"));
  EXPECT_FALSE(factory_.exists("PC_CARD\\*.txt"));
  EXPECT_FALSE(factory_.exists("EBY_PC_CARD"));
}

TEST_F(FileAccessFactory, SpaceIsThatOfTheDataRootsVolume) {
  const std::uint64_t total = factory_.getTotalSpace("ignored");
  EXPECT_GT(total, 0u);
  // The argument names no place of its own; both figures describe the volume of the data root, so
  // they can be compared.
  EXPECT_LE(factory_.getFreeSpace("ignored"), total);
  EXPECT_EQ(factory_.getBootloaderVersion(), "none: the emulated machine has no boot loader");
  EXPECT_EQ(factory_.getId(), "No Id");
  std::string path = "V:\\a\\b.xml";
  // Changes the string in place and leaves the "V:" prefix as it is.
  FSAI::IAbstractFactory::toForwardSlashes(path);
  EXPECT_EQ(path, "V:/a/b.xml");
}

TEST_F(FileAccessFactory, UpdatingWriterKeepsTheRestOfTheFile) {
  osl_test::writeText(root_ / "log.bin", "abcdef");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createWriter(0, "log.bin", false));
    // Writing two bytes from position 2 replaces "cd" and nothing after it.
    ASSERT_TRUE(writer->seek(2, FSAI::eSeekStart));
    writer->write("XY", 2);
  }
  EXPECT_EQ(read("log.bin"), "abXYef");
}

// A caller reports why its file could not be written: both kinds of writer
// keep the host's reason of their first failure.
TEST_F(FileAccessFactory, AWriterOnAFullVolumeTellsTheReasonAndLeavesTheOldFile) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  osl_test::writeText(root_ / "log.bin", "abc");
  {
    // Room for two more bytes, shared by both writers. It is declared before them and so outlives
    // them, which means that their closing still happens on the full volume.
    vyxtest::CFullVolume full(2);
    std::unique_ptr<FSAI::IWriter> replacing(factory_.createWriter(0, "cfg.xml", true));
    std::unique_ptr<FSAI::IWriter> updating(factory_.createWriter(0, "log.bin", false));
    ASSERT_TRUE(replacing->isOk() && updating->isOk());
    EXPECT_FALSE(replacing->getError());
    ASSERT_TRUE(updating->seek(0, FSAI::eSeekEnd));
    // The file of three bytes takes two of the four and becomes "abcde". An updating writer works
    // on the file itself, so what fitted stays there.
    EXPECT_EQ(updating->write("defg", 4), 2) << "what fitted";
    EXPECT_FALSE(updating->isOk());
    EXPECT_EQ(updating->getError(), std::errc::no_space_on_device);
    // The first writer used up the room, so nothing fits any more. This content was going to a
    // separate file, which is why cfg.xml keeps its old text.
    EXPECT_EQ(replacing->write("new", 3), 0);
    EXPECT_EQ(replacing->getError(), std::errc::no_space_on_device);
    EXPECT_FALSE(replacing->commit());
  }
  EXPECT_EQ(read("cfg.xml"), "old content");
  EXPECT_EQ(read("log.bin"), "abcde");
  // Two entries: the failed replacement has removed its temporary file.
  EXPECT_EQ(entries(), 2u);
  std::unique_ptr<FSAI::IWriter> folder(factory_.createWriter(0, "sub\\", false));
  // A path that ends in a separator carries a reason too, though no host file was ever opened.
  EXPECT_EQ(folder->getError(), std::errc::is_a_directory);
}

}  // namespace
}  // namespace file_access_factory_test
