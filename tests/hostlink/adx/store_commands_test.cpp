// The host's writing storage commands through the service on virtual time:
// folders created, files uploaded and stitched out, files renamed and the
// properties of stored objects written back, against the directory devices
// on a test data root and a scripted device for the answers a directory
// device never gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "hostlink/adx/cmd_store.h"
#include "storage_fixture.h"
#include "support/msg_bus_runtime.h"

namespace store_commands_test {
namespace {

using vyxtest::CAdxMessage;
using vyxtest::CMsgBusRuntime;
using vyxtest::CRunner;
using vyxtest::SFolder;
using vyxtest::SStreamReply;
using vyxtest::StorageCommands;
using vyxtest::TTags;
using vyxtest::makeFolder;
using vyxtest::request;

// Property ids the tests look up in a stored entry's or folder's set: the Bitmap field arrives
// under 44 and the DesignInfo field under 79. 78 is written as false even when the request carries
// neither field.
constexpr std::int32_t kThumbnail = 44;
constexpr std::int32_t kReadOnly = 78;
constexpr std::int32_t kColours = 79;

// Bytes that differ from one position to the next.
std::string patterned(std::size_t size) {
  // Position 0 gives 0, 1 gives 13, and 20 gives 260 & 0xFF = 4. Without i / 253 the bytes would
  // repeat every 256; with it position 256 gives 1 instead of 0, so a block lost or stored twice
  // changes the content. The zero bytes among them also show up code that stops at the first one.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 253) & 0xFF);
  return bytes;
}

// The bytes of a byte-array property, "<none>" without one.
std::string bytesOf(const PARI::IParameterSet& set, std::int32_t id) {
  // An absent parameter and one of the wrong type give different texts, so a failed comparison
  // tells which of the two happened.
  const PARI::TParameterConstPtr p = set.getParameterById(id);
  if (p.isNull()) return "<none>";
  const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isByteArray()) return "<not bytes>";
  const BTI::CByteArray& bytes = value->getByteArray();
  // The size is passed explicitly because the bytes may contain zeros, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize());
}
// The flag comes back as text so that an absent parameter is a third outcome and is not mistaken
// for a stored false.
std::string flagOf(const PARI::IParameterSet& set, std::int32_t id) {
  const PARI::TParameterConstPtr p = set.getParameterById(id);
  if (p.isNull()) return "<none>";
  return p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false";
}

// Base of the fixtures below. A test sends one request with send and compares the "Status" text,
// such as "true 0" or "false 17": first whether the command succeeded, then its code. The code
// alone is not enough, since a request without its path field ends with "false 0".
class StoreCommands : public StorageCommands {
 protected:
  // The host sends the request with bytes after its fields; the one
  // message the machine answered, as "Status" code text.
  std::string send(std::string_view name, const TTags& tags, const std::string& trailing = {}) {
    // What earlier requests left in the capture is dropped first, so that what is found there
    // afterwards belongs to this request.
    capture_->clear();
    hostSends(request(name, tags) + trailing);
    const std::vector<CAdxMessage> sent = takeSent();
    // A non-fatal check, since the fatal ASSERT forms cannot be used in a function that returns a
    // value. With no message at all the caller still gets "<nothing>" to compare.
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? "<nothing>" : status(sent.front());
  }
  std::string content(const std::string& name) { return root_->read(name); }
};

// Here requests for EBY_PC_CARD reach the scripted device instead of a directory, so a test can
// see the requests made and the properties set on the folder.
class StoreOnScriptedCard : public StoreCommands {
 protected:
  // Set in the constructor because gtest runs it before SetUp; the flag therefore already stands
  // when the fixture is set up.
  StoreOnScriptedCard() { scriptedCard_ = true; }
};

// ---- StoreFolder ----

TEST_F(StoreCommands, StoreFolderCreatesTheFolderUpperCasedOnlyOnTheEmbroideryCard) {
  // lookedUp tells whether the request may get as far as a device. made is the folder expected on
  // disk afterwards, or null where the path is refused.
  struct Case {
    const char* path;
    const char* outcome;
    bool lookedUp;
    const char* made;
  };
  const std::vector<Case> cases{
      {"EBY_PC_CARD/Tulips", "true 0", true, "EBY_PC_CARD/TULIPS"},
      {"EBY_PC_CARD\\a\\new\\", "true 0", true, "EBY_PC_CARD/a/NEW"},
      {"EBY_PC_CARD/A/new", "false 17", true, nullptr},
      {"EBY_PC_CARD/Missing/x", "false 17", true, nullptr},
      {"PC_CARD/Tulips", "false 25", false, nullptr},
      {"/Tulips", "false 21", false, nullptr},
      {"EBY_PC_CARD/..", "false 17", false, nullptr},
      {"EBY_PC_CARD/../Tulips", "false 17", false, nullptr},
      {"EBY_PC_CARD/a:b", "false 17", false, nullptr},
  };
  folder("EBY_PC_CARD/a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(send("StoreFolder", {{"Path", c.path}}), c.outcome);
    // Separates the two kinds of 17: a missing parent folder is found out by asking the device, a
    // forbidden name is refused before that.
    EXPECT_EQ(askedDevice(), c.lookedUp);
    if (c.made != nullptr) {
      EXPECT_TRUE(std::filesystem::is_directory(root_->file(c.made)));
    }
  }
  EXPECT_FALSE(exists("PC_CARD/Tulips"));
  EXPECT_FALSE(exists("Tulips"));
  // Without a Path field the answer is a failure with code 0, unlike the "true 0" of a success.
  EXPECT_EQ(send("StoreFolder", {}), "false 0");
}

TEST_F(StoreOnScriptedCard, StoreFolderSetsReadOnlyFalseAndTheBitmapOnTheNewFolder) {
  // The root folder is named with a single backslash, which is why the recorded requests below end
  // in "in \\".
  scripted_->root = makeFolder("\\", nullptr).folder;
  const std::string bitmap = std::string(150, 'a') + std::string(150, 'z');
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/Tulips"}, {"Bitmap", bitmap}}), "true 0");
  // The catalog has to be opened before the folder can be created in it. The device gets the name
  // already upper-cased.
  EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "createCatalogFolder TULIPS in \\"}));
  ASSERT_FALSE(scripted_->createdFolder.isNull());
  const PARI::CReadParamSet properties = scripted_->createdFolder->getProperties();
  EXPECT_EQ(flagOf(properties, kReadOnly), "false");
  EXPECT_EQ(bytesOf(properties, kThumbnail), bitmap);
  EXPECT_TRUE(traced("CCmdStoreFolder - Bitmap <" + ADX::shortText(bitmap) + ">"));
  EXPECT_TRUE(traced("CCmdStoreFolder::visitFolder - set properties - TODO."));

  // Without a Bitmap field the thumbnail is left out altogether instead of being stored empty; the
  // read-only flag is still written.
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/plain"}}), "true 0");
  EXPECT_EQ(bytesOf(scripted_->createdFolder->getProperties(), kThumbnail), "<none>");
  EXPECT_EQ(flagOf(scripted_->createdFolder->getProperties(), kReadOnly), "false");
}

TEST_F(StoreOnScriptedCard, StoreFolderOnAnExistingFolderSucceedsAndItsCreationAnswerChangesNothing) {
  SFolder root = makeFolder("\\", nullptr);
  // The existing folder is TULIPS and the request says "tulips", so the match is made after
  // upper-casing.
  SFolder tulips = makeFolder("TULIPS", &root);
  scripted_->root = root.folder;
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/tulips"}, {"Bitmap", "icon"}}), "true 0");
  // The properties go to the folder found in the catalog, which was there before the request.
  EXPECT_EQ(bytesOf(tulips.folder->getProperties(), kThumbnail), "icon");
  EXPECT_EQ(flagOf(tulips.folder->getProperties(), kReadOnly), "false");
  // The creation is asked all the same; the folder it answers gets nothing.
  EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "createCatalogFolder TULIPS in \\"}));
  ASSERT_FALSE(scripted_->createdFolder.isNull());
  // The folder from the creation answer stays without properties, which shows that they were not
  // applied a second time.
  EXPECT_EQ(scripted_->createdFolder->getProperties().size(), 0);
  // The command must also have ended: a service still waiting for the creation answer would not be
  // back in the state that accepts commands.
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

TEST_F(StoreOnScriptedCard, StoreFolderAnswersDeviceErrorsAndAnOversizedBitmapWithTheirCodes) {
  scripted_->root = makeFolder("\\", nullptr).folder;
  // One error switch is on at a time, so each 17 has a single cause: first the creation fails,
  // then the opening of the catalog.
  scripted_->createError = true;
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/x"}}), "false 17");
  scripted_->createError = false;
  scripted_->catalogError = true;
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/x"}}), "false 17");
  scripted_->catalogError = false;
  (void)scripted_->requests.take();
  // 65536 bytes is one more than a field may hold. The length is checked before the device is
  // involved, so the list of requests must stay empty.
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/x"}, {"Bitmap", std::string(65536, 'b')}}), "false 4");
  EXPECT_TRUE(scripted_->requests.take().empty());
  EXPECT_TRUE(traced("StoreFolder: the field <Bitmap> is longer than 65535 bytes; nothing is stored."));
  // 65535 is the longest bitmap accepted, and it must arrive in full.
  EXPECT_EQ(send("StoreFolder", {{"Path", "EBY_PC_CARD/x"}, {"Bitmap", std::string(65535, 'b')}}), "true 0");
  EXPECT_EQ(bytesOf(scripted_->createdFolder->getProperties(), kThumbnail).size(), 65535u);
}

// ---- StoreFile ----

TEST_F(StoreCommands, StoreFileStoresTheBytesAfterTheFieldsExactlyUnderTheUpperCasedName) {
  folder("PC_CARD/Designs");
  // An empty upload still creates a file. 2048 and 2049 are neighbours, so a byte lost or added at
  // that length shows, and 5000 is long enough to need more than two such lengths.
  for (const std::size_t size : {std::size_t{0}, std::size_t{2048}, std::size_t{2049}, std::size_t{5000}}) {
    SCOPED_TRACE(size);
    const std::string name = "PC_CARD/Designs/t" + std::to_string(size) + ".bin";
    const std::string bytes = patterned(size);
    EXPECT_EQ(send("StoreFile", {{"Path", name}}, bytes), "true 0");
    // The name is upper-cased with its extension, t2048.bin to T2048.BIN, while the folder Designs
    // keeps its case.
    const std::string stored = "PC_CARD/Designs/T" + std::to_string(size) + ".BIN";
    ASSERT_TRUE(exists(stored));
    // The sizes are compared first for a readable failure; the bytes themselves go through
    // EXPECT_TRUE so that a mismatch does not print thousands of them.
    EXPECT_EQ(content(stored).size(), size);
    EXPECT_TRUE(content(stored) == bytes);
    if (size > 0) {
      EXPECT_TRUE(traced("CCmdStoreFile::CDesignData::deserialize: size  <" + std::to_string(size) + ">"));
    }
  }
  // Read back as the host reads it.
  const SStreamReply back = askStream("LoadFile", {{"Path", "PC_CARD/Designs/t5000.bin"}});
  // The file is asked for as t5000.bin although it is stored as T5000.BIN, so reading finds what
  // storing has renamed.
  EXPECT_TRUE(back.trailing == patterned(5000));
}

TEST_F(StoreCommands, StoreFileRefusesAnExistingEntryWith14AndKeepsIt) {
  // On both devices the existing name differs from the upper-cased new one in case only. Both
  // requests end with 14, but the traces show two different places that notice it: the stick
  // reports an entry already there, the user designs are checked in visitFolder.
  file("PC_CARD/designs/Tulip.EXP", "old");
  file("EmbroideryUserDesigns/rose.exp", "old rose");
  EXPECT_EQ(send("StoreFile", {{"Path", "PC_CARD/designs/tulip.exp"}}, "new"), "false 14");
  EXPECT_TRUE(traced("Catalog entry already there: source <TULIP.EXP>, target <Tulip.EXP>"));
  EXPECT_EQ(content("PC_CARD/designs/Tulip.EXP"), "old");
  // No second file may appear beside the old one under the upper-cased name.
  EXPECT_FALSE(exists("PC_CARD/designs/TULIP.EXP"));
  EXPECT_EQ(send("StoreFile", {{"Path", "EmbroideryUserDesigns/ROSE.exp"}}, "new"), "false 14");
  EXPECT_TRUE(traced("CCmdStoreFile::visitFolder: file <ROSE.EXP> already exists."));
  EXPECT_EQ(content("EmbroideryUserDesigns/rose.exp"), "old rose");
  // The stored case of the folders counts.
  EXPECT_EQ(send("StoreFile", {{"Path", "PC_CARD/Designs/tulip.exp"}}, "new"), "false 17");
  EXPECT_EQ(send("StoreFile", {{"Path", "NO_CARD/a.exp"}}, "new"), "false 20");
  EXPECT_EQ(send("StoreFile", {{"Path", "/a.exp"}}, "new"), "false 21");
  EXPECT_EQ(send("StoreFile", {{"Path", "PC_CARD/../a.exp"}}, "new"), "false 17");
  // Earlier requests in this test did reach a device, so this speaks of the last one alone: ".."
  // is refused before a device is asked.
  EXPECT_FALSE(askedDevice());
  EXPECT_EQ(send("StoreFile", {}, "new"), "false 0");
}

TEST_F(StoreCommands, StoreFileCreatesTheEntryWithItsThumbnailColoursAndReadOnlyFalse) {
  scripted_->root = makeFolder("\\", nullptr).folder;
  const std::string bitmap = patterned(100);
  const std::string colours = "colour table";
  EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/rose.exp"}, {"DesignInfo", colours}, {"Bitmap", bitmap}}, "stitches"),
            "true 0");
  // The entry is created with its properties first, and only then is a writer opened for its
  // bytes.
  EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "createCatalogEntry ROSE.EXP in \\",
                                                                  "openCatalogEntryWriter ROSE.EXP"}));
  EXPECT_EQ(scripted_->written.take(), std::vector<std::string>{"stitches"});
  ASSERT_FALSE(scripted_->lastProperties.isNull());
  // DesignInfo and Bitmap must not change places: each field is looked up under its own id.
  EXPECT_EQ(bytesOf(*scripted_->lastProperties, kThumbnail), bitmap);
  EXPECT_EQ(bytesOf(*scripted_->lastProperties, kColours), colours);
  EXPECT_EQ(flagOf(*scripted_->lastProperties, kReadOnly), "false");
  EXPECT_TRUE(traced("CCmdStoreFile::visitFolder: bitmap created for <ROSE.EXP>, size <100>"));
  EXPECT_TRUE(traced("CCmdStoreFile::visitFolder: read only created for <ROSE.EXP>, value <0>"));

  EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/plain.exp"}}, "x"), "true 0");
  // With neither field sent the set holds exactly one parameter, the read-only flag.
  EXPECT_EQ(scripted_->lastProperties->size(), 1);
  EXPECT_EQ(flagOf(*scripted_->lastProperties, kReadOnly), "false");
}

TEST_F(StoreCommands, StoreFileRefusesAFieldOver65535BytesWith4BeforeAnyDeviceRequest) {
  scripted_->root = makeFolder("\\", nullptr).folder;
  // Both fields have the same limit, so the same pair of lengths, 65536 and 65535, is tried on
  // each.
  for (const char* field : {"DesignInfo", "Bitmap"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/a.exp"}, {field, std::string(65536, 'c')}}, "x"), "false 4");
    EXPECT_FALSE(askedDevice());
    EXPECT_TRUE(traced(std::string("StoreFile: the field <") + field + "> is longer than 65535 bytes"));
    EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/a.exp"}, {field, std::string(65535, 'c')}}, "x"), "true 0");
    EXPECT_EQ(bytesOf(*scripted_->lastProperties, std::string(field) == "Bitmap" ? kThumbnail : kColours).size(),
              65535u);
  }
  // Four uploads were sent but two were written: the refused ones left no bytes behind.
  EXPECT_EQ(scripted_->written.take(), (std::vector<std::string>{"x", "x"}));
}

TEST_F(StoreCommands, StoreFileAnswersTheDevicesErrorsAndAFailedWriteWith17And8) {
  scripted_->root = makeFolder("\\", nullptr).folder;
  // The switches follow the order of the steps: creating the entry, opening its writer, writing.
  // Each is switched off before the next, because an earlier failure would hide a later one.
  scripted_->createError = true;
  EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/a.exp"}}, "x"), "false 17");
  scripted_->createError = false;
  scripted_->writerError = true;
  EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/a.exp"}}, "x"), "false 17");
  scripted_->writerError = false;
  scripted_->writeFails = true;
  // A failure while writing has its own code, 8; the two failures before it are device errors and
  // end with 17.
  EXPECT_EQ(send("StoreFile", {{"Path", "FAKE/a.exp"}}, "x"), "false 8");
  EXPECT_TRUE(traced("CCmdStoreFile::logicDeviceReceiveWriter: error writing <CDesignData>"));
  EXPECT_TRUE(scripted_->written.take().empty());
}

TEST(UploadInput, EachStateOfTheInputGivesItsCodeAndTrace) {
  struct Case {
    int state;
    std::uint32_t code;
    const char* trace;
  };
  // State 1 is the success, with code 0 and an empty trace. States 0 and 4 share the answer for an
  // unknown error, code 4.
  const std::array<Case, 5> cases{{
      {1, 0, ""},
      {2, 8, "Error writing object instance of <CDesignData>"},
      {3, 2, "XML parse error on object instance of <CDesignData>"},
      {0, 4, "Unknown error in CTextFileInput while parsing object of type <CDesignData>"},
      {4, 4, "Unknown error in CTextFileInput while parsing object of type <CDesignData>"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const ADX::SUploadVerdict verdict = ADX::judgeUploadInput(c.state);
    EXPECT_EQ(verdict.code, c.code);
    EXPECT_EQ(verdict.trace, c.trace);
  }
}

// ---- stitch-out ----

// The embroidery side: takes the load message and reads the design through
// its reader at once ("read"), reads part of it and refuses it as damaged
// ("refuse"), keeps the reader for the test ("keep"), or lets it go unread
// ("drop").
class CEmbroiderySide final : public MSBI::CMsgHandler {
 public:
  // Gives CDesignBytes a type that can be created here. The message's reader fills it, and getData
  // then hands out what arrived.
  class CDesign final : public ADX::CDesignBytes {
   public:
    CDesign() : CDesignBytes("embroidery side", false) {}
  };

  // Enabling the message type does not subscribe the handler. That is left to the fixture, so a
  // test can also run with nobody listening.
  CEmbroiderySide() { enableMsgType(MSBI::eMsgEbyLoadStitchData, true); }
  ~CEmbroiderySide() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "embroidery side"; }
  // The message calls back the handler method for its own type, which here is
  // onMsgEbyLoadStitchData.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgEbyLoadStitchData(MSBI::CMsgEbyLoadStitchData& msg) override {
    // The handler may run on another thread than the test, so the fields it fills are guarded by
    // this lock and the tests take it before reading them. mode is set before the request is sent.
    std::lock_guard lk(m_);
    entryName = msg.getEntry().isNull() ? "<none>" : msg.getEntry()->getName();
    colours = msg.getEntry().isNull() ? "<none>" : bytesOf(msg.getEntry()->getProperties(), kColours);
    // Any other mode falls through all the branches: the reader is not touched and goes when the
    // message lets go of it.
    if (mode == "read") {
      CDesign design;
      (void)msg.getReader()->read(design);
      read = design.getData();
    } else if (mode == "refuse") {
      // Takes up to 10 bytes and then refuses the rest with a reason. The service has to repeat
      // this text in its trace.
      class CDamaged final : public SERI::ISerializable {
       public:
        SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
          char piece[10];
          (void)streamer.readBytes(piece, sizeof piece);
          streamer.refuseInput("the DST records end without the end record");
          return streamer;
        }
        SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }
      } damaged;
      // The field starts as true, so a false seen by the test can only come from this call.
      readerAnswered = msg.getReader()->read(damaged);
    } else if (mode == "keep") {
      // Holding the reader beyond the message leaves the stitch-out open: the service gets neither
      // a finished read nor a release.
      kept = msg.getReader();
    }
  }

  std::mutex m_;
  std::string mode = "read";
  std::string entryName;
  std::string colours;
  std::string read;
  bool readerAnswered = true;
  SDDI::TCatalogReaderPtr kept;
};

// Adds a running message bus and the embroidery side to the fixture. The side is not subscribed by
// SetUp; a test that wants a listener calls subscribe.
class StitchOut : public StoreCommands {
 protected:
  void SetUp() override {
    StoreCommands::SetUp();
    bus_.start();
  }
  void TearDown() override {
    // A reader still kept is released first, while the bus runs, because its release may itself
    // end a stitch-out. The side then leaves the bus before the bus stops, in the reverse order of
    // the set-up.
    side_.kept = {};
    if (side_.isSubscribed()) side_.unsubscribe();
    bus_.stop();
    StoreCommands::TearDown();
  }
  void subscribe() {
    side_.subscribe(5);
    // Lets the pending work run before the test goes on to send its request.
    oxf::VirtualClock::drain();
  }

  CMsgBusRuntime bus_;
  CEmbroiderySide side_;
};

TEST_F(StitchOut, HandsTheDesignToTheEmbroiderySideWithoutAnyDevice) {
  subscribe();
  const std::string design = patterned(5000);
  EXPECT_EQ(send("StoreFile", {{"Path", "PC_CARD/sub/tulip.Exp"}, {"DesignInfo", "colours"}, {"Action", "stitchout"}},
                 design),
            "true 0");
  EXPECT_FALSE(askedDevice());
  EXPECT_TRUE(traced("CCmdStoreFile::execute: stitchout"));
  EXPECT_TRUE(traced("CCmdStoreFile::onReadDone: stitchout DONE."));
  std::lock_guard lk(side_.m_);
  // The entry is named by the last part of the path in the case given, tulip.Exp, whereas a stored
  // file would be upper-cased.
  EXPECT_EQ(side_.entryName, "tulip.Exp");
  EXPECT_EQ(side_.colours, "colours");
  EXPECT_TRUE(side_.read == design);
  // The folder in the path is not created either: for a stitch-out only the last part of the path
  // is used.
  EXPECT_FALSE(exists("PC_CARD/sub"));
}

TEST_F(StitchOut, ADesignThatRefusesItsBytesEnds4WithItsNameAndWhyAndTheNextRequestIsServed) {
  subscribe();
  side_.mode = "refuse";
  // The side takes 10 of the 3000 bytes before it refuses, so the command ends with most of the
  // upload unread.
  EXPECT_EQ(send("StoreFile", {{"Path", "X/tulip.dst"}, {"Action", "stitchout"}}, patterned(3000)), "false 4");
  EXPECT_TRUE(traced("CCmdStoreFile::onReadDone: the design <tulip.dst> to stitch out is damaged: the DST records "
                     "end without the end record"));
  EXPECT_FALSE(traced("CCmdStoreFile::onReadDone: stitchout DONE."));
  {
    std::lock_guard lk(side_.m_);
    EXPECT_FALSE(side_.readerAnswered) << "the reader tells the design's reader that it did not read";
  }
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // A request with an empty device name is answered with 21 without a device, which makes it a
  // cheap proof that the service goes on serving. Later tests use it in the same way.
  EXPECT_EQ(send("StoreFolder", {{"Path", "/x"}}), "false 21");
}

TEST_F(StitchOut, ABareNameIsTheDesignsName) {
  subscribe();
  // A path without a device or folder is enough for a stitch-out.
  EXPECT_EQ(send("StoreFile", {{"Path", "tulip.dst"}, {"Action", "stitchout"}}, "stitches"), "true 0");
  std::lock_guard lk(side_.m_);
  EXPECT_EQ(side_.entryName, "tulip.dst");
}

TEST_F(StitchOut, AnActionInAnotherCaseStoresTheFile) {
  subscribe();
  folder("PC_CARD");
  // The action is compared with its case, so "Stitchout" is not the stitch-out and the file is
  // stored as usual.
  EXPECT_EQ(send("StoreFile", {{"Path", "PC_CARD/tulip.exp"}, {"Action", "Stitchout"}}, "stitches"), "true 0");
  EXPECT_EQ(content("PC_CARD/TULIP.EXP"), "stitches");
  std::lock_guard lk(side_.m_);
  // Still the initial empty text: no load message reached the side.
  EXPECT_EQ(side_.entryName, "");
}

// The two passes belong together and run in this order: the first subscribes the side, which drops
// the reader unread, and the second unsubscribes it again, so the message finds no taker. Both
// must end alike, with 25.
TEST_F(StitchOut, AReaderReleasedUnreadEnds25AndTheNextRequestIsServed) {
  for (const char* mode : {"drop", "nobody"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "drop") subscribe();
    if (std::string(mode) == "nobody") side_.unsubscribe();
    side_.mode = mode;
    EXPECT_EQ(send("StoreFile", {{"Path", "X/a.exp"}, {"Action", "stitchout"}}, patterned(3000)), "false 25");
    EXPECT_TRUE(traced("CCmdStoreFile::onCancel: stitchout aborted."));
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
    EXPECT_EQ(send("StoreFolder", {{"Path", "/x"}}), "false 21");
  }
}

TEST_F(StitchOut, AReaderKeptPastTheTimeOutReadsNothingMoreAndNothingSucceeds) {
  subscribe();
  side_.mode = "keep";
  const std::string design = patterned(3000);
  // Sent without the send helper, which expects one answer: as long as the reader is kept there is
  // none.
  hostSends(request("StoreFile", {{"Path", "X/a.exp"}, {"Action", "stitchout"}}) + design);
  EXPECT_TRUE(takeSent().empty());
  SDDI::TCatalogReaderPtr reader;
  {
    // The reader is moved out under the lock, so the side holds no second reference and the
    // release further down is the last one made here.
    std::lock_guard lk(side_.m_);
    reader = std::exchange(side_.kept, {});
  }
  ASSERT_FALSE(reader.isNull());
  // The design is read in part, then the service times the command out.
  class CHalfRead final : public SERI::ISerializable {
   public:
    // between runs in the middle of the read, after the first piece and before the second, which
    // is where the test lets the time-out strike.
    explicit CHalfRead(std::function<void()> between) : between_(std::move(between)) {}
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
      first = take(streamer);
      between_();
      rest = take(streamer);
      return streamer;
    }
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }
    std::string first;
    std::string rest;

   private:
    static std::string take(SERI::IInputStreamer& streamer) {
      std::string piece(1000, '\0');
      // A negative count from readBytes is taken as 0, so a failed read gives an empty piece, and
      // a short one is cut to the bytes that came.
      piece.resize(static_cast<std::size_t>(std::max(0, streamer.readBytes(piece.data(), 1000))));
      return piece;
    }
    std::function<void()> between_;
  } half([this] { advance(10010); });
  // The read itself still answers true, so the cut shows only in the data: 1000 bytes of the first
  // piece and none of the second.
  EXPECT_TRUE(reader->read(half));
  EXPECT_TRUE(half.first == design.substr(0, 1000));
  EXPECT_EQ(half.rest, "");
  reader = {};
  // Releasing the reader leaves work behind for the service, which must have run before the log is
  // examined.
  oxf::VirtualClock::drain();
  EXPECT_TRUE(logged("Command execution time-out: <StoreFile>"));
  EXPECT_TRUE(logged("CCmdStoreFile::onReadDone: the request was cut by its time-out."));
  EXPECT_FALSE(logged("CCmdStoreFile::onReadDone: stitchout DONE."));
  // Leaves open how many messages came, but whichever did must report 25 and not a success.
  for (const CAdxMessage& m : takeSent()) EXPECT_EQ(status(m), "false 25");
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  EXPECT_EQ(send("StoreFolder", {{"Path", "/x"}}), "false 21");
}

// ---- RenameFile ----

class RenameFile : public StoreCommands {
 protected:
  // Builds a catalog of near misses: folders in another case or with a longer name, a folder named
  // like a file, and files whose names differ only in case. A search that is too generous finds
  // the wrong one here.
  void SetUp() override {
    StoreCommands::SetUp();
    SFolder root = makeFolder("\\", nullptr);
    SFolder files = makeFolder("MYFILES", &root);
    addEntry(files, "a.exp");
    addEntry(files, "b.exp");
    SFolder lower = makeFolder("lower", &root);
    addEntry(lower, "a.exp");
    SFolder mine = makeFolder("MyDesign", &root);
    SFolder deep = makeFolder("DEEP", &mine);
    addEntry(deep, "x.exp");
    addEntry(root, "top.exp");
    // A path to FOLDER.EXP must not take this folder for a file, nor find the entry of the same
    // name one level down.
    SFolder named = makeFolder("FOLDER.EXP", &root);
    addEntry(named, "FOLDER.EXP");
    // Names a search by prefix or without case would take for another.
    SFolder longer = makeFolder("MYFILESX", &root);
    addEntry(longer, "a.exp");
    SFolder twins = makeFolder("TWINS", &root);
    addEntry(twins, "rose.exp");
    addEntry(twins, "ROSE.EXP");
    addEntry(twins, "rose.exp.bak");
    scripted_->root = root.folder;
  }
  std::string rename(const std::string& source, const std::string& destination) {
    return send("RenameFile", {{"SourcePath", source}, {"DestinationName", destination}});
  }
  // The name the last change request asked for.
  std::string askedName() {
    if (scripted_->lastProperties.isNull()) return "<none>";
    const PARI::TParameterConstPtr p = scripted_->lastProperties->getParameterById(76);
    return p.isNull() ? "<no 76>" : p->getValue(PARI::TEMP, true)->getString();
  }
};

TEST_F(RenameFile, FindsTheFolderExactlyAfterAdjustingAndTheFileWithoutCase) {
  struct Case {
    const char* source;
    const char* outcome;
    const char* changed;
  };
  // Code 23 means that a folder of the path is missing, 16 that the folder is there but not the
  // file. Adjusting upper-cases folder names but leaves MyDesign as it is:
  // FAKE/MyDesign/deep/X.exp is looked up as MyDesign, then DEEP, then x.exp without case.
  const std::vector<Case> cases{
      {"FAKE/MYFILES/a.exp", "true 0", "a.exp"},
      {"FAKE\\myfiles\\A.EXP", "true 0", "a.exp"},
      // Each folder exactly, once adjusted, as the directory walk finds it:
      // never one of another case, nor one the name begins.
      {"FAKE/lower/a.exp", "false 23", nullptr},
      {"FAKE/NOWHERE/a.exp", "false 23", nullptr},
      {"FAKE/MYFILE/a.exp", "false 23", nullptr},
      {"FAKE/MYFILESXY/a.exp", "false 23", nullptr},
      {"FAKE/MYFILESX/a.exp", "true 0", "a.exp"},
      {"FAKE/MyDesign/deep/X.exp", "true 0", "x.exp"},
      {"FAKE/mydesign/deep/x.exp", "false 23", nullptr},
      {"FAKE/MyDesigns/deep/x.exp", "false 23", nullptr},
      {"FAKE/top.exp", "true 0", "top.exp"},
      {"FAKE/MYFILES/none.exp", "false 16", nullptr},
      {"FAKE/MYFILES/a.ex", "false 16", nullptr},
      {"FAKE/MYFILES/a.exp.bak", "false 16", nullptr},
      {"FAKE/folder.exp", "false 16", nullptr},
      // The file of exactly the given name, of those that differ in case;
      // none when none has it exactly.
      {"FAKE/TWINS/rose.exp", "true 0", "rose.exp"},
      {"FAKE/TWINS/ROSE.EXP", "true 0", "ROSE.EXP"},
      {"FAKE/TWINS/Rose.Exp", "false 16", nullptr},
      {"FAKE/TWINS/rose.exp.BAK", "true 0", "rose.exp.bak"},
      {"NONE/a.exp", "false 20", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Forgotten before each case; otherwise the name from an earlier rename would still be there
    // when this one must not ask for any.
    scripted_->lastProperties = {};
    (void)scripted_->requests.take();
    EXPECT_EQ(rename(c.source, "b2.exp"), c.outcome);
    if (c.changed != nullptr) {
      EXPECT_EQ(scripted_->requests.take(),
                (std::vector<std::string>{"openCatalog", std::string("changeCatalogEntry ") + c.changed}));
      // The new name is upper-cased before it reaches the device, while the request names the
      // entry in its stored case.
      EXPECT_EQ(askedName(), "B2.EXP");
      EXPECT_TRUE(traced(std::string("CCmdRenameFile::visitEntry: renaming from <") +
                         ADX::CCmdBase::upperCase(c.changed) + "> to <B2.EXP>"));
    } else {
      EXPECT_EQ(askedName(), "<none>");
    }
  }
  // Both rose.exp and ROSE.EXP match without case and neither is spelled Rose.Exp, so there is no
  // way to choose. With a single match, as for rose.exp.BAK, the case does not matter.
  EXPECT_EQ(rename("FAKE/TWINS/Rose.Exp", "b.exp"), "false 16");
  EXPECT_TRUE(traced("CCmdRenameFile::visitFolder: 2 files are named <Rose.Exp> without regard to case, none exactly; "
                     "nothing renamed."));
  EXPECT_EQ(rename("FAKE/nowhere/deeper/a.exp", "b.exp"), "false 23");
  EXPECT_TRUE(traced("CCmdRenameFile::visitFolder: folder <NOWHERE/DEEPER> not found!"));
  // An empty source path counts as an unknown device, 20; a missing SourcePath field ends with 0.
  EXPECT_EQ(rename("", "x"), "false 20");
  EXPECT_EQ(send("RenameFile", {{"DestinationName", "x"}}), "false 0");
}

TEST_F(RenameFile, TheDevicesAnswerDecidesOnceAndAnErrorIs15) {
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  // Each list is what the device answers to one change request. An error after a success does not
  // turn the outcome, and send also checks that the host gets a single message.
  const std::vector<Case> cases{
      {{"entry"}, "true 0"},         {{"success"}, "true 0"},          {{"changed", "success"}, "true 0"},
      {{"entry", "success"}, "true 0"}, {{"error"}, "false 15"},       {{"success", "error"}, "true 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front() + " " + c.answers.back());
    scripted_->changeAnswers = c.answers;
    EXPECT_EQ(rename("FAKE/MYFILES/a.exp", "c.exp"), c.outcome);
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  }
}

TEST_F(RenameFile, RefusesABadNewNameWith15BeforeAnyRequest) {
  // The names with a separator, colon or bar, the two dot names and the empty one are refused, as
  // is one of 256 characters.
  const std::vector<std::string> bad{"", ".", "..", "/", "\\", "a/b", "a\\b", "a:b", "a|b", std::string(256, 'n')};
  for (const std::string& name : bad) {
    SCOPED_TRACE(name.substr(0, 20));
    (void)scripted_->requests.take();
    // The source file exists, so the 15 can only be about the new name.
    EXPECT_EQ(rename("FAKE/MYFILES/a.exp", name), "false 15");
    EXPECT_FALSE(askedDevice());
    EXPECT_TRUE(scripted_->requests.take().empty());
    EXPECT_TRUE(traced("CCmdRenameFile: refused the name \"" + ADX::CCmdBase::upperCase(name.substr(0, 256)) + "\""));
  }
  // Here the new name is good and the source path is not, which has its own code, 17.
  EXPECT_EQ(rename("FAKE/../a.exp", "b.exp"), "false 17");
}

TEST_F(RenameFile, NeverReplacesAFileOnTheDirectoryDevices) {
  file("EmbroideryUserDesigns/a.exp", "first");
  file("EmbroideryUserDesigns/B.EXP", "second");
  file("PC_CARD/a.txt", "text");
  // b.exp becomes B.EXP, which is there already. On this device the command notices it itself and
  // answers 14, while the stick's refusal further down comes back as 15.
  EXPECT_EQ(rename("EmbroideryUserDesigns/a.exp", "b.exp"), "false 14");
  EXPECT_TRUE(traced("CCmdRenameFile::visitFolder: file <B.EXP> already exists."));
  // The stick's device renames in its folder, never over a file that is
  // there: its refusal is the device's error.
  file("PC_CARD/c.txt", "other");
  EXPECT_EQ(rename("PC_CARD/a.txt", "c.txt"), "false 15");
  EXPECT_EQ(content("PC_CARD/c.txt"), "other");
  EXPECT_EQ(content("PC_CARD/a.txt"), "text");
  // The same source to a free name succeeds, so the refusal before it was due to c.txt alone.
  EXPECT_EQ(rename("PC_CARD/a.txt", "b.txt"), "true 0");
  EXPECT_EQ(content("EmbroideryUserDesigns/a.exp"), "first");
  EXPECT_EQ(content("EmbroideryUserDesigns/B.EXP"), "second");
  EXPECT_FALSE(exists("PC_CARD/a.txt"));
  EXPECT_EQ(content("PC_CARD/B.TXT"), "text");
}

// On the stick, folders that differ in case or by an ending are different
// folders: a rename reaches only the file of the folder named exactly,
// never over a file there in any case, and never out of the stick.
TEST_F(RenameFile, OnTheStickRenamesOnlyTheFileOfTheFolderNamedExactly) {
  struct Case {
    const char* source;
    const char* destination;
    const char* outcome;
  };
  // The cases run in this order on the same files: the first turns TULIPS/A.TXT into B.TXT, which
  // later cases use as their source.
  const std::vector<Case> cases{
      {"PC_CARD/Tulips/a.txt", "b.txt", "true 0"},    // TULIPS, once adjusted
      {"PC_CARD/TULIP/A.TXT", "c.txt", "false 23"},
      {"PC_CARD/TULIPSX/A.TXT", "c.txt", "false 23"},
      {"PC_CARD/Roses/A.TXT", "c.txt", "false 23"},  // ROSES: only "roses" is there
      {"PC_CARD/TULIPS/B.TXT", "c.txt", "false 15"},  // C.TXT is there as c.txt
      {"PC_CARD/TULIPS/../A.TXT", "d.txt", "false 17"},
      {"PC_CARD/TULIPS/B.TXT", "..", "false 15"},
  };
  // Each file has its own content, so the checks after the loop can tell which one was moved and
  // that the others stayed where they were.
  file("PC_CARD/TULIPS/A.TXT", "upper");
  file("PC_CARD/TULIPS/c.txt", "taken");
  file("PC_CARD/Tulips/A.TXT", "mixed");
  file("PC_CARD/TULIPS2/A.TXT", "longer");
  file("PC_CARD/A.TXT", "top");
  file("PC_CARD/roses/A.TXT", "lower");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(rename(c.source, c.destination), c.outcome);
  }
  EXPECT_EQ(content("PC_CARD/TULIPS/B.TXT"), "upper");
  EXPECT_FALSE(exists("PC_CARD/TULIPS/A.TXT"));
  EXPECT_EQ(content("PC_CARD/TULIPS/c.txt"), "taken");
  EXPECT_EQ(content("PC_CARD/Tulips/A.TXT"), "mixed");
  EXPECT_FALSE(exists("PC_CARD/Tulips/B.TXT"));
  EXPECT_EQ(content("PC_CARD/TULIPS2/A.TXT"), "longer");
  EXPECT_EQ(content("PC_CARD/A.TXT"), "top");
  EXPECT_EQ(content("PC_CARD/roses/A.TXT"), "lower");
  // Where the source with ".." would have led, had it been followed out of TULIPS.
  EXPECT_FALSE(exists("PC_CARD/D.TXT"));
}

// ---- StoreObject ----

class StoreObject : public StoreCommands {
 protected:
  // Both folders hold an entry One, so a change must come from the folder asked for. The numbers 4
  // and 5 tell the folders apart; the 4 appears in a trace below.
  void SetUp() override {
    StoreCommands::SetUp();
    SFolder root = makeFolder("\\", nullptr);
    SFolder designs = makeFolder("Designs", &root, 4);
    for (const char* name : {"One", "Two", "Three"}) addEntry(designs, name);
    SFolder other = makeFolder("Other", &root, 5);
    addEntry(other, "One");
    scripted_->root = root.folder;
  }
  // A data item as "LoadObject" sends it: the entry's set holding 168.
  static std::string item(const std::string& name, std::int32_t version) {
    PARI::CRwParamSet set;
    set.add(PARI::TParameterPtr(new PARI::CParameter(168, new PARI::CVariant(version))));
    std::string properties;
    PARI::toXmlString(set, properties);
    return "<DataItem name=\"" + name + "\">\r\n" + properties + "</DataItem>\r\n";
  }
  // ClassName carries the device and ObjectName the folder in it. Older requests are taken out
  // first, so a test sees those of this call.
  std::string store(const std::string& device, const std::string& object, const std::string& document) {
    (void)scripted_->requests.take();
    return send("StoreObject", {{"ClassName", device}, {"ObjectName", object}}, document);
  }
  std::int32_t versionAsked() {
    // -1 means that no change was asked for, -2 that the request came without parameter 168.
    if (scripted_->lastProperties.isNull()) return -1;
    const PARI::TParameterConstPtr p = scripted_->lastProperties->getParameterById(168);
    return p.isNull() ? -2 : p->getValue(PARI::TEMP, true)->getLong();
  }
};

TEST_F(StoreObject, ChangesTheEntriesTheDocumentHoldsItemsForAndSkipsTheOthers) {
  EXPECT_EQ(store("FAKE", "Designs", "<OBJECT>\r\n" + item("Three", 3) + item("One", 1) + "</OBJECT>\r\n"), "true 0");
  // The entries are visited from the last to the first, whatever the order of the items: Three,
  // Two, One. Two has no item and causes no request.
  EXPECT_EQ(scripted_->requests.take(),
            (std::vector<std::string>{"openCatalog", "changeCatalogEntry Three", "changeCatalogEntry One"}));
  // The last request was the one for One, so its version 1 is what remains.
  EXPECT_EQ(versionAsked(), 1);
  EXPECT_TRUE(traced("CCmdStoreObject::visitEntry - data for <Two> : parse start tag!"));
  EXPECT_TRUE(traced("CCmdStoreObject::visitFolder <Designs> <4>"));
  EXPECT_TRUE(traced("CCmdStoreObject::visitEntry - changeCatalogEntry called for <One>"));
}

TEST_F(StoreObject, LeavesAnEntryWhoseItemCannotBeReadUnchanged) {
  struct Case {
    std::string document;
    const char* trace;
  };
  const std::string one = item("One", 1);
  // An item cut off before its end tag, an empty parameter set, two sets with broken markup, and a
  // document without any item. The trace tells how far the reading of the item got.
  const std::vector<Case> cases{
      {one.substr(0, one.find("</DataItem>")), "CCmdStoreObject::visitEntry - data for <One> : parse error end tag!"},
      {"<DataItem name=\"One\">\r\n<ParameterSet ID=\"0\"></ParameterSet></DataItem>",
       "CCmdStoreObject::visitEntry - cannot load new parameters <One>"},
      {"<DataItem name=\"One\">\r\n</ParameterSet><Content SIZE=\"1 \"></DataItem>",
       "CCmdStoreObject::visitEntry - cannot load new parameters <One>"},
      {"<DataItem name=\"One\">\r\n<Content SIZE=\"1 \"><Element v=\"Par</ParameterSet></DataItem>",
       "CCmdStoreObject::visitEntry - cannot load new parameters <One>"},
      {"", "CCmdStoreObject::visitEntry - data for <One> : parse start tag!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    // A damaged item does not fail the command: the entry is left out and the host still gets a
    // success. That the catalog was opened and nothing changed shows only in the requests.
    EXPECT_EQ(store("FAKE", "Designs", c.document), "true 0");
    EXPECT_EQ(scripted_->requests.take(), std::vector<std::string>{"openCatalog"});
    EXPECT_TRUE(traced(c.trace));
  }
}

TEST_F(StoreObject, FindsTheObjectFolderByItsExactNameOrAnswers7And20) {
  const std::string document = item("One", 1);
  // Unlike the folders of a rename, the object name is neither adjusted nor matched without case.
  EXPECT_EQ(store("FAKE", "DESIGNS", document), "false 7");
  EXPECT_TRUE(traced("CCmdStoreObject::visitFolder file <DESIGNS> not found!"));
  EXPECT_EQ(store("FAKE", "Other", document), "true 0");
  EXPECT_EQ(scripted_->requests.take(), (std::vector<std::string>{"openCatalog", "changeCatalogEntry One"}));
  EXPECT_EQ(store("NONE", "Designs", document), "false 20");
  // A missing ClassName is answered like an unknown device, with 20.
  EXPECT_EQ(send("StoreObject", {{"ObjectName", "Designs"}}, document), "false 20");
  scripted_->catalogError = true;
  EXPECT_EQ(store("FAKE", "Designs", document), "false 17");
  EXPECT_TRUE(traced("CCmdStoreObject::logicDeviceError <FAKE> <Designs>"));
}

TEST_F(StoreObject, RepliesBeforeTheChangesAreAnsweredAndTheLateAnswersChangeNothing) {
  // The device keeps back its answers to the change requests until answerHeld is called.
  scripted_->changeAnswers = {"hold"};
  EXPECT_EQ(store("FAKE", "Designs", item("One", 1) + item("Two", 2)), "true 0");
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The next request lets the service drop the command; its requests hold it.
  EXPECT_EQ(send("StoreFolder", {{"Path", "/x"}}), "false 21");
  // The held answers are given from another thread, when the command has long replied and another
  // request has been served.
  CRunner& late = thread("LATE", 10);
  late.run([this] { scripted_->answerHeld(); });
  oxf::VirtualClock::drain();
  // The document lists One before Two, but the requests follow the order in which the entries are
  // visited.
  EXPECT_EQ(scripted_->requests.take(),
            (std::vector<std::string>{"openCatalog", "changeCatalogEntry Two", "changeCatalogEntry One"}));
  // The late answers must not send the host a second status for a command it already has an answer
  // to.
  EXPECT_TRUE(takeSent().empty());
  EXPECT_EQ(send("StoreFolder", {{"Path", "/x"}}), "false 21");
}

}  // namespace
}  // namespace store_commands_test
