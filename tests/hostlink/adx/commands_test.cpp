// The host commands of the data exchange: the factory and the acknowledge,
// the "Status" reply and the notification records, the parameter commands
// with the bus client, the machine mode and the device list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adx_fixture.h"
#include "hostlink/adx/cmd_machine.h"
#include "hostlink/adx/cmd_parameter.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/adx/proxy_command.h"
#include "hostlink/spdi/protokoll_port.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/pcc/catalog_node.h"
#include "support/fake_device_provider.h"

namespace commands_test {
namespace {

using vyxtest::AdxRuntime;
using vyxtest::CAdxMessage;
using vyxtest::CGivenChildren;
using vyxtest::adxFrame;
using vyxtest::parseFrame;
using vyxtest::parseTags;
using vyxtest::request;
using vyxtest::u32;

using Commands = AdxRuntime;
using TTags = std::vector<std::pair<std::string, std::string>>;

// A request's payload with a raw tag block (lengths as given).
std::string rawRequest(std::string_view name, std::string_view block, std::uint32_t blockLength) {
  // The payload is the name's length in four bytes, the name, the block's length in four bytes,
  // then the block. Since blockLength is not taken from the block, a case can claim more bytes
  // than it supplies.
  std::string payload;
  ADX::appendText(payload, name);
  ADX::appendUInt32(payload, blockLength);
  payload.append(block);
  return payload;
}

ADX::TCommandPtr make(const std::string& payload, ADX::CADXMsgBusClient* client = nullptr) {
  // The reader ends with this function while callers run the command later, so a command has to
  // take its fields from the reader while it is being created.
  SPDI::CSpdReader reader(payload);
  return ADX::CCommandFactory(client).createCommand(reader, static_cast<std::uint32_t>(payload.size()));
}

TEST_F(Commands, TheFactoryMakesTheCommandOfTheExactName) {
  struct Case {
    std::string payload;
    const char* made;
    const char* line;
  };
  // An unknown tag is logged but does not stop the command from being made; a name in the wrong
  // case does. "ChangeParameter" without tags is 4 + 15 + 4 = 23 bytes, an empty "Status" 14. The
  // name length 0x7FFFFFFF exceeds the three bytes after it. That literal is split because a, b
  // and c are hex digits and would be read into the escape.
  const std::array<Case, 18> cases{{
      {request("ChangeParameter"), "ChangeParameter", "CCommandFactory::createCommand: <ChangeParameter> - message size = 23"},
      {request("ParameterRequest"), "ParameterRequest", nullptr},
      {request("Status", {{"Result", "true"}}), "Status", nullptr},
      {request("GetDeviceList", {{"Odd", "x"}}), "GetDeviceList", "Unknown tag in GetDeviceList message: Odd"},
      {request("GetMachineMode", {{"Odd", "x"}}), "GetMachineMode", "Unknown tag in GetMachineMode message: Odd"},
      {request("DeleteFile", {{"Odd", "x"}, {"Path", "P/a"}}), "DeleteFile",
       "CCmdDeleteFile: invalid ID-tag in DeleteFile message <Odd>"},
      {request("DeleteFolder", {{"Path", "P/a"}, {"Odd", "x"}}), "DeleteFolder",
       "Invalid ID-tag in DeleteFolder message: Odd"},
      {request("DirectoryRequest", {{"Odd", "x"}}), "DirectoryRequest", "Unknown tag in DirectoryRequest message: Odd"},
      {request("LoadObject", {{"Odd", "x"}}), "LoadObject", "Invalid ID-tag in LoadObject message: Odd"},
      {request("LoadFile", {{"Odd", "x"}}), "LoadFile", "Unknown tag in LoadFile message: Odd"},
      {request("LoadIcon", {{"Odd", "x"}}), "LoadIcon", "Unknown tag in LoadIcon message: Odd"},
      {request("FileExist", {{"Odd", "x"}}), "FileExist", "CCmdFileExisst: invalid ID-tag in message <Odd>"},
      {request("loadFile"), nullptr, "Invalid command received: loadFile"},
      {request("status"), nullptr, "Invalid command received: status"},
      {request("Nothing", {{"A", "b"}}), nullptr, "Invalid command received: Nothing"},
      {std::string(), nullptr, "CCommandFactory::createCommand: the request of 0 bytes holds no whole command name."},
      {std::string("\xFF\xFF\xFF\x7F" "abc", 7), nullptr,
       "CCommandFactory::createCommand: the request of 7 bytes holds no whole command name."},
      {rawRequest("Status", "", 100), nullptr,
       "CCommandFactory::createCommand: the tag block of <Status> runs past the request of 14 bytes."},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    capture_->clear();
    const ADX::TCommandPtr command = make(c.payload);
    if (c.made == nullptr) {
      EXPECT_EQ(command, nullptr);
    } else {
      ASSERT_NE(command, nullptr);
      EXPECT_EQ(command->getName(), c.made);
      // The request size is the payload's alone, without the 8 bytes of frame header.
      EXPECT_EQ(command->getRequestSize(), c.payload.size());
    }
    if (c.line != nullptr) {
      EXPECT_TRUE(logged(c.line)) << c.line;
    }
  }
}

TEST_F(Commands, TheAcknowledgeReadsItsResult) {
  struct Case {
    std::string payload;
    bool result;
    const char* warning;
  };
  std::string cut = request("Status", {{"Result", "true"}});
  // The tag block keeps its stated length but now lacks two bytes.
  cut.resize(cut.size() - 2);
  // Only the exact text "true" gives true; a missing Result or "TRUE" gives false. The value of an
  // unknown tag is passed over, so a Result after it is still found. "Message", which the
  // machine's own Status reply carries, counts as unknown here.
  const std::array<Case, 6> cases{{
      {request("Status", {{"Result", "true"}}), true, nullptr},
      {request("Status", {{"Result", "false"}}), false, nullptr},
      {request("Status", {{"Result", "TRUE"}}), false, "Invalid flag in Result-tag in HostAcknowledge message: TRUE"},
      {request("Status"), false, nullptr},
      {request("Status", {{"Odd", "12345"}, {"Result", "true"}}), true, "Invalid ID-tag in HostAcknowledge message: Odd"},
      {request("Status", {{"Result", "true"}, {"Message", u32(0)}}), true,
       "Invalid ID-tag in HostAcknowledge message: Message"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    capture_->clear();
    const ADX::TCommandPtr command = make(c.payload);
    // A borrowed pointer to the same object; command keeps the ownership and must outlive ack.
    auto* ack = dynamic_cast<ADX::CCmdHostAcknowledge*>(command.get());
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->getResult(), c.result);
    // An acknowledge is itself an answer, so it leaves no reply to send.
    EXPECT_TRUE(ack->getReply().empty());
    if (c.warning != nullptr) {
      EXPECT_TRUE(logged(c.warning));
    }
  }
  // A block length beyond the message makes no acknowledge at all.
  EXPECT_EQ(make(cut), nullptr);
}

TEST(StatusReply, HasItsBytes) {
  // The temporary reader is gone after this statement; the command may use it only during
  // construction.
  ADX::CCmdGetMachineMode command(*std::make_unique<SPDI::CSpdReader>(std::string()), 0);
  std::string reply;
  command.buildStatusReply(reply, true);
  const std::string ok = request("Status", {{"Result", "true"}, {"Message", u32(0)}});
  EXPECT_EQ(reply, ok);
  // 8 bytes of header and 51 (0x33) of payload: 14 for the name and the block length, 18 for
  // Result with "true", 19 for Message with its four-byte code.
  EXPECT_EQ(adxFrame(reply).size(), 59u);
  EXPECT_EQ(adxFrame(reply).substr(0, 8), std::string("\xAA\x77\x23\x55\x33\x00\x00\x00", 8));
  command.setResultCode(20);
  command.buildStatusReply(reply, false);
  // The same string is passed again and its old content replaced, not extended. "false" is one
  // byte longer than "true", which makes 52 bytes and a block of 38.
  EXPECT_EQ(reply.size(), 52u);
  // The block length sits at offset 10, after the name's 4 length bytes and its 6 letters.
  EXPECT_EQ(ADX::decodeUInt32(reply.data() + 10), 38u);
  EXPECT_EQ(reply.substr(reply.size() - 28),
            std::string("\x05\0\0\0" "false" "\x07\0\0\0" "Message" "\x04\0\0\0" "\x14\0\0\0", 28));
}

TEST(NotificationRecords, NameEveryRunModeAndTheState) {
  const std::array<const char*, 9> names{"Sewing",        "Embroidery",      "Service", "Setup", "ProductionTest",
                                         "UICalibration", "StitchRegulator", "Unknown", "Unknown"};
  // Modes 7 and 8 lie past the named ones and both give "Unknown".
  for (std::int32_t mode = 0; mode < 9; ++mode) {
    std::string bytes;
    // The third argument becomes EbyRunningAllowed and the last one selects the record's name. The
    // second argument does not appear in the bytes.
    ADX::CMachineMode(mode, 3, mode % 2 == 0, mode == 4).serialize(bytes);
    const std::string name = mode == 4 ? "MachineModeChange" : "MachineMode";
    EXPECT_EQ(bytes, request(name, {{"Mode", names[static_cast<std::size_t>(mode)]},
                                    {"EbyRunningAllowed", mode % 2 == 0 ? "true" : "false"}}));
  }
  std::string state;
  ADX::CMachineState(1).serialize(state);
  EXPECT_EQ(state, request("MachineState", {{"State", "Unknown"}}));
}

TEST(NotificationRecords, ParameterDataLeavesOutEmptyTexts) {
  PARI::CRwParamSet set;
  // The ids are added as 46, 1, 330, 76 and expected as 1, 46, 76, 330: the record follows the
  // ids, not the order of adding.
  set.add(PARI::TParameterPtr(new PARI::CParameter(46, new PARI::CVariant(true))));
  set.add(PARI::TParameterPtr(new PARI::CParameter(1, new PARI::CVariant(std::int32_t{12}), new PARI::CVariant(std::int32_t{0}),
                                                   new PARI::CVariant(std::int32_t{99}))));
  set.add(PARI::TParameterPtr(new PARI::CParameter(330, new PARI::CVariant(std::vector<double>{1.0}))));
  set.add(PARI::TParameterPtr(new PARI::CParameter(76)));
  std::string bytes;
  ADX::CParameterData(set).serialize(bytes);
  // Each Parameter tag holds a tag block of its own. Numbers keep the space that ends their text
  // form, a bool is written as "true", a list as "unsupported". Id 76 has no value, so only its Id
  // is left.
  std::string p1, p46, p76, p330;
  ADX::appendUInt32Tag(p1, "Id", 1);
  ADX::appendTag(p1, "Min", "0 ");
  ADX::appendTag(p1, "Max", "99 ");
  ADX::appendTag(p1, "Value", "12 ");
  ADX::appendUInt32Tag(p46, "Id", 46);
  ADX::appendTag(p46, "Value", "true");
  ADX::appendUInt32Tag(p76, "Id", 76);
  ADX::appendUInt32Tag(p330, "Id", 330);
  ADX::appendTag(p330, "Value", "unsupported");
  EXPECT_EQ(bytes, request("ParameterData", {{"Parameter", p1}, {"Parameter", p46}, {"Parameter", p76}, {"Parameter", p330}}));
}

TEST(PathHelpers, NormaliseAndAdjust) {
  EXPECT_EQ(ADX::CCmdBase::normalizePath("\\a\\\\b\\"), "/a/b");
  // An exactly spelled Motifs or MyDesign keeps its case while the rest becomes upper case.
  // "mydesign" and "motifs" do not match, so they are raised like any other name.
  EXPECT_EQ(ADX::CCmdBase::adjustPath("Motifs/flower.exp"), "Motifs/FLOWER.EXP");
  EXPECT_EQ(ADX::CCmdBase::adjustPath("mydesign/a"), "MYDESIGN/A");
  EXPECT_EQ(ADX::CCmdBase::adjustPath("MyDesign"), "MyDesign");
  EXPECT_EQ(ADX::CCmdBase::adjustPath("motifs"), "MOTIFS");
}

TEST(EntryKind, ComesFromThePropertiesAndTheName) {
  struct Case {
    const char* name;
    // Each variant is handed to one CParameter in the loop below; running a case twice would give
    // two parameters the same variant.
    std::vector<std::pair<std::int32_t, PARI::CVariant*>> properties;
    const char* kind;
  };
  // A property can settle the kind where the name has no ending, as with "font". Id 46 counts only
  // when it is true: with false, "notfont.exp" falls back to its ending. The comparison is with
  // the exact kind text, spelling included.
  const std::vector<Case> cases{
      {"star.exp", {}, "design"},
      {"abc", {}, "unknown"},
      {".EXP", {}, "design"},
      {"font", {{46, new PARI::CVariant(true)}}, "alphabet"},
      {"notfont.exp", {{46, new PARI::CVariant(false)}}, "design"},
      {"colours", {{79, new PARI::CVariant(std::string("x"))}}, "design"},
      {"version", {{168, new PARI::CVariant(std::int32_t{2})}}, "stiches"},
      {"combination", {{43, new PARI::CVariant(std::int32_t{1})}}, "stiches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PCC::CCatalogEntry entry(c.name, nullptr);
    for (const auto& [id, value] : c.properties) {
      entry.setProperty(PARI::TParameterPtr(new PARI::CParameter(id, value)));
    }
    EXPECT_EQ(ADX::CCmdBase::getEntryKind(entry), c.kind);
  }
}

TEST_F(Commands, EntryExistsLooksAmongTheFoldersChildrenOnlyForTheUsersDesigns) {
  EXPECT_FALSE(ADX::CCmdBase::entryExists("EmbroideryUserDesigns", nullptr, "STAR.EXP"));
  EXPECT_TRUE(logged("CCmdBase::entryExists: error accessing file system."));
  // The folder needs its child list when it is built and the entry needs the folder, so the list
  // is made first and filled last. The bare pointer is kept only to add the entry.
  auto* children = new CGivenChildren;
  const SDDI::TCatalogFolderPtr folder(new PCC::CCatalogFolder("MyDesign", nullptr, children));
  auto* entry = new PCC::CCatalogEntry("star.exp", folder.get());
  children->add(entry);
  // The stored name is raised to upper case before the comparison, the name asked for is not.
  // "STAR.EXP" therefore finds "star.exp" while "star.exp" does not; callers must pass a name
  // already in upper case.
  EXPECT_TRUE(ADX::CCmdBase::entryExists("EmbroideryUserDesigns", folder.get(), "STAR.EXP"));
  EXPECT_TRUE(logged("CCmdBase::entryExists: check if already exists <STAR.EXP>"));
  EXPECT_FALSE(ADX::CCmdBase::entryExists("EmbroideryUserDesigns", folder.get(), "star.exp"));
  EXPECT_FALSE(ADX::CCmdBase::entryExists("EmbroideryUserDesigns", folder.get(), "MOON.EXP"));
  // With any other first argument tried here the children are not looked at: the answer is false
  // although the entry is there.
  EXPECT_FALSE(ADX::CCmdBase::entryExists("MyDesign", folder.get(), "STAR.EXP"));
  EXPECT_TRUE(logged("CCmdBase::entryExists: returning always false."));
}

// --- parameter commands ---

// Keeps the change requests of the ids it listens to.
class CChangeListener final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    // Messages are handled on the thread the listener was made on, while the test reads the list
    // from its own.
    std::lock_guard lk(m_);
    requests.push_back(message.getParameter());
  }
  std::mutex m_;
  std::vector<PARI::TParameterConstPtr> requests;
};

class ParameterCommands : public AdxRuntime {
 protected:
  void SetUp() override {
    AdxRuntime::SetUp();
    makeService();
    listener_ = makeOn<CChangeListener>(*sdd_);
    sdd_->run([this] {
      // These are the ids the change table uses, refused ones included (all but the missing id),
      // so an empty list there means that nothing was sent and not that nobody listened.
      for (std::int32_t id : {1, 3, 44, 46, 76, 330}) listener_->setParamFilter(id, true);
    });
  }
  void TearDown() override {
    // The listener is destroyed on the thread that made it, and before the base class stops that
    // thread's surroundings.
    sdd_->run([this] { listener_.reset(); });
    AdxRuntime::TearDown();
  }
  // Makes the command of the payload and runs it on the service's thread.
  ADX::TCommandPtr run(const std::string& payload, bool& executed) {
    ADX::TCommandPtr command;
    // The lambda writes to command and executed by reference, so this relies on run returning only
    // after the lambda has finished.
    adx_->run([&] {
      command = make(payload, client_.get());
      // Without a command, executed becomes false; the caller's starting value never survives.
      executed = command != nullptr && command->execute();
    });
    return command;
  }
  std::unique_ptr<CChangeListener> listener_;
};

TEST_F(ParameterCommands, ParameterRequestsAreReadAndAnswered) {
  struct Case {
    const char* what;
    std::string payload;
    bool executed;
    std::uint32_t code;
    bool notified;
    const char* line;
  };
  const std::string id7 = u32(7);
  TTags two{{"ParameterId", id7}, {"Action", "notify"}, {"Action", "remove"}};
  // The block length of 4 is right, so the factory accepts the request. Inside the block a key
  // claims 255 bytes and none follow; only the command itself finds that.
  std::string keyPastEnd = rawRequest("ParameterRequest", std::string("\xFF\x00\x00\x00", 4), 4);
  std::string valuePastEnd = request("ParameterRequest", {{"ParameterId", id7}});
  // The last 8 bytes are the action-less request's id value and its length. This changes the low
  // byte of that length from 4 to 99 and leaves the block length correct.
  valuePastEnd[valuePastEnd.size() - 8] = 99;
  // Code 1 stands for a missing or unknown action, 5 for a field that cannot be read, 16 for an id
  // without notifications. An id value that is not four bytes long gives 5 even with a valid
  // action after it. With two actions, the "remove" at the end leaves id 7 unsubscribed.
  const std::array<Case, 9> cases{{
      {"notify", request("ParameterRequest", {{"ParameterId", id7}, {"Action", "notify"}}), true, 0, true, nullptr},
      {"NOTIFY", request("ParameterRequest", {{"ParameterId", id7}, {"Action", "NOTIFY"}}), false, 1, false,
       "Invalid action type in ParameterRequest message: NOTIFY"},
      {"2-byte id", request("ParameterRequest", {{"ParameterId", "\x07"}, {"Odd", "x"}, {"Action", "notify"}}),
       false, 5, false, nullptr},
      {"two actions", request("ParameterRequest", two), true, 0, false, nullptr},
      {"unknown tag between", request("ParameterRequest", {{"ParameterId", id7}, {"Odd", "xyz"}, {"Action", "notify"}}),
       true, 0, true, "Invalid ID-tag in ParameterRequest message: Odd"},
      {"no action", request("ParameterRequest", {{"ParameterId", id7}}), false, 1, false, nullptr},
      {"id 641", request("ParameterRequest", {{"ParameterId", u32(641)}, {"Action", "notify"}}), false, 16, false,
       "ParameterRequest: parameter id 641 has no notifications."},
      {"key past the end", keyPastEnd, false, 5, false, "ParameterRequest: a field runs past the end of the request."},
      {"value past the end", valuePastEnd, false, 5, false, nullptr},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one client, so a subscription left by the case before would make
    // isNotified(7) true for the wrong reason.
    adx_->run([this] { client_->removeParameterNotification(7); });
    capture_->clear();
    bool executed = false;
    const ADX::TCommandPtr command = run(c.payload, executed);
    // Even a request with broken fields yields a command, because it is the command that has to
    // carry the error code into the reply.
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(executed, c.executed);
    EXPECT_EQ(command->getResultCode(), c.code);
    EXPECT_EQ(client_->isNotified(7), c.notified);
    EXPECT_FALSE(client_->isNotified(641));
    const CAdxMessage reply = parseFrame(adxFrame(command->getReply()));
    EXPECT_EQ(reply.tag("Result"), c.executed ? "true" : "false");
    EXPECT_EQ(reply.tag("Message"), u32(c.code));
    if (c.line != nullptr) {
      EXPECT_TRUE(logged(c.line));
    }
  }
}

// The text is read wholly as the catalogue's type; a text that is not of
// the type (or names no parameter) is refused with code 12 and the
// parameter system's line, and nothing is sent.
TEST_F(ParameterCommands, ChangeParameterTakesOnlyATextOfTheCataloguesType) {
  struct Case {
    const char* what;
    std::uint32_t id;
    TTags value;
    const char* sent;  // the value's text form, or none
    const char* why;   // the end of the refusal's line
  };
  // The whole text has to fit the type: "12abc" is not cut to 12, nor "12.5" to a whole number. A
  // bool takes "1" or "true" and is sent as "1 ". A string without a Value tag is sent as the
  // empty string, and lists and byte arrays are refused whatever the text.
  const std::array<Case, 14> cases{{
      {"bool 1", 46, {{"Value", "1"}}, "1 ", nullptr},
      {"bool true", 46, {{"Value", "true"}}, "1 ", nullptr},
      {"bool TRUE", 46, {{"Value", "TRUE"}}, nullptr, "refuses \"TRUE\": it is a bool"},
      {"long 12", 1, {{"Value", "12"}}, "12 ", nullptr},
      {"long 12abc", 1, {{"Value", "12abc"}}, nullptr, "refuses \"12abc\": it is a whole number"},
      {"long abc", 1, {{"Value", "abc"}}, nullptr, "refuses \"abc\": it is a whole number"},
      {"long 12.5", 1, {{"Value", "12.5"}}, nullptr, "refuses \"12.5\": it is a whole number"},
      {"float", 3, {{"Value", "1.5"}}, "1.500000e+000 ", nullptr},
      {"float nan", 3, {{"Value", "nan"}}, nullptr, "refuses \"nan\": it is a number"},
      {"string without Value", 76, {}, "\"\"", nullptr},
      {"string", 76, {{"Odd", "x"}, {"Value", "name"}}, "\"name\"", nullptr},
      {"double vector", 330, {{"Value", "1.0"}}, nullptr, "refuses \"1.0\": it is a list"},
      {"byte array", 44, {{"Value", "AQID"}}, nullptr, "refuses \"AQID\": it is a byte array"},
      {"missing id", 0xFFFFFFFF, {{"Value", "1"}}, nullptr, "refuses \"1\": no parameter has this id"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture_->clear();
    {
      // The inner block frees the mutex before the command runs: onMessage needs it, and this same
      // iteration locks it again further down, which would deadlock if it were still held.
      std::lock_guard lk(listener_->m_);
      listener_->requests.clear();
    }
    TTags tags{{"Id", u32(c.id)}};
    tags.insert(tags.end(), c.value.begin(), c.value.end());
    bool executed = false;
    const ADX::TCommandPtr command = run(request("ChangeParameter", tags), executed);
    // Lets the change request reach the listener before the list is checked; otherwise an empty
    // list would prove nothing.
    oxf::VirtualClock::drain();
    ASSERT_NE(command, nullptr);
    const CAdxMessage reply = parseFrame(adxFrame(command->getReply()));
    std::lock_guard lk(listener_->m_);
    if (c.sent == nullptr) {
      EXPECT_FALSE(executed);
      EXPECT_EQ(reply.tag("Result"), "false");
      EXPECT_EQ(reply.tag("Message"), u32(12));
      EXPECT_TRUE(listener_->requests.empty());
      const std::vector<std::string> lines = capture_->lines();
      // The line must begin with the fixed text and contain the reason; the part between them,
      // which names the parameter, is not compared.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind("ADX/Error/Default> CADXMsgBusClient::changeParameter: Parameter ", 0) == 0 &&
               l.find(std::string(c.why) + "; nothing is sent.") != std::string::npos;
      }));
      continue;
    }
    EXPECT_TRUE(executed);
    EXPECT_EQ(reply.tag("Result"), "true");
    ASSERT_EQ(listener_->requests.size(), 1u);
    std::string text;
    // The text form shows the type as well as the value: a float arrives as "1.500000e+000 ", a
    // string in quotes.
    listener_->requests[0]->getValue(PARI::TEMP, true)->toString(text);
    EXPECT_EQ(text, c.sent);
  }
}

// A value outside the limits its owner published is refused the same way.
TEST_F(ParameterCommands, ChangeParameterRefusesAValueOutsideThePublishedLimits) {
  // The arguments are value, lower limit and upper limit, so id 49 may lie between 100 and 1300.
  // 99 and 1301 test the first values outside.
  PARI::detail::rememberLastParameterValue(PARI::TParameterPtr(new PARI::CParameter(
      49, new PARI::CVariant(std::int32_t{1300}), new PARI::CVariant(std::int32_t{100}),
      new PARI::CVariant(std::int32_t{1300}))));
  for (const char* value : {"999999999", "-5", "0", "99", "1301"}) {
    SCOPED_TRACE(value);
    // Starts as true, so the false below can only come from the run.
    bool executed = true;
    const ADX::TCommandPtr command = run(request("ChangeParameter", {{"Id", u32(49)}, {"Value", value}}), executed);
    EXPECT_FALSE(executed);
    EXPECT_EQ(command->getResultCode(), 12u);
  }
  bool executed = false;
  (void)run(request("ChangeParameter", {{"Id", u32(49)}, {"Value", "1200"}}), executed);
  EXPECT_TRUE(executed);
  // The remembered values belong to no object of this fixture and would otherwise still limit id
  // 49 in later tests.
  PARI::detail::forgetLastParameterValues();
}

TEST_F(ParameterCommands, ChangeParameterWithABadIdFieldIsNotCarriedOut) {
  bool executed = true;
  // The Id field is too short, but its first byte is 1, an id the listener hears: had it been read
  // as id 1, the change would show up in the list.
  const ADX::TCommandPtr command = run(request("ChangeParameter", {{"Id", "\1\0"}, {"Value", "5"}}), executed);
  EXPECT_FALSE(executed);
  // Code 5, not 12: the request fails while its fields are read, before the value is compared with
  // any type.
  EXPECT_EQ(command->getResultCode(), 5u);
  EXPECT_EQ(parseFrame(adxFrame(command->getReply())).tag("Result"), "false");
  oxf::VirtualClock::drain();
  std::lock_guard lk(listener_->m_);
  EXPECT_TRUE(listener_->requests.empty());
}

TEST_F(ParameterCommands, OnlySubscribedChangesReachTheService) {
  auto sender = makeOn<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>(*sdd_);
  const auto publish = [&](std::int32_t id, std::int32_t value) {
    sdd_->run([&] { (void)sender->send(PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)))); });
  };
  adx_->run([this] {
    // Subscribing twice must not count twice: one change of id 1 gives one pending record, and the
    // single removal below ends the subscription.
    client_->addParameterNotification(1);
    client_->addParameterNotification(1);
  });
  publish(1, 5);
  publish(2, 6);
  // Only id 1 is counted; id 2 was published but never subscribed.
  EXPECT_EQ(service_->getPendingCount(), 1u);
  adx_->run([this] { client_->removeParameterNotification(1); });
  EXPECT_FALSE(client_->isNotified(1));
  publish(1, 8);
  // Still the one record from before the removal; the change to 8 added none.
  EXPECT_EQ(service_->getPendingCount(), 1u);
  // The sender was made on this thread and is destroyed there, before TearDown.
  sdd_->run([&] { sender.reset(); });
}

// --- machine mode and device list ---

TEST_F(Commands, GetMachineModeAnswersTheStoredRunMode) {
  const std::array<const char*, 8> names{"Sewing",        "Embroidery",      "Service", "Setup", "ProductionTest",
                                         "UICalibration", "StitchRegulator", "Unknown"};
  startService();
  for (std::int32_t mode = 0; mode < 8; ++mode) {
    service_->setRunMode(mode, 0);
    hostSends(request("GetMachineMode", {{"Odd", "x"}}));
    // Taken inside the loop, so each mode is checked against its own single reply.
    const std::vector<CAdxMessage> sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The answer to a question is called "MachineMode" for mode 4 too, unlike the record built
    // with the change flag.
    EXPECT_EQ(sent[0].name, "MachineMode");
    EXPECT_EQ(sent[0].tag("Mode"), names[static_cast<std::size_t>(mode)]);
    EXPECT_EQ(sent[0].tag("EbyRunningAllowed"), "false");
  }
}

TEST_F(Commands, GetDeviceListListsTheDevicesWithTheirSpace) {
  // The numbers are free and total space. 16777217 is 2^24 + 1, which a float cannot hold, so it
  // is reported as 16777216.
  devices_->add("PC_CARD", 16777217.0, 1000.4);
  devices_->add("EBY_PC_CARD", -1.0, 2048.0);
  devices_->add("Gone", -1.0, -1.0);
  startService();
  hostSends(request("GetDeviceList"));
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].name, "DeviceList");
  ASSERT_EQ(sent[0].tags.size(), 3u);
  // A negative free space makes the device unavailable and is written as 0, yet its total is still
  // reported, as the 2048 shows. Fractions are dropped from 1000.4. The devices keep the order in
  // which they were added.
  const TTags expected[3] = {
      {{"Name", "PC_CARD"}, {"Available", "true"}, {"FreeSpace", "16777216"}, {"TotalSpace", "1000"}},
      {{"Name", "EBY_PC_CARD"}, {"Available", "false"}, {"FreeSpace", "0"}, {"TotalSpace", "2048"}},
      {{"Name", "Gone"}, {"Available", "false"}, {"FreeSpace", "0"}, {"TotalSpace", "0"}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[0].tags[i].first, "Device");
    // The value of a Device tag is again a tag block, so it is parsed a second time.
    EXPECT_EQ(parseTags(sent[0].tags[i].second), expected[i]);
  }
}

TEST_F(Commands, AMachineQuestionWithAFieldPastItsEndIsAnsweredFalseWithCode5) {
  startService();
  for (const char* name : {"GetMachineMode", "GetDeviceList"}) {
    SCOPED_TRACE(name);
    std::string payload = request(name, {{"Odd", "x"}});
    // The payload ends with the four-byte length of Odd's value and the "x"; five from the end is
    // the low byte of that length, raised from 1 to 9. The block length still fits, so the command
    // is made and finds the error itself.
    payload[payload.size() - 5] = 9;
    hostSends(payload);
    EXPECT_TRUE(logged(std::string(name) + ": a field runs past the end of the request."));
    const std::vector<CAdxMessage> sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The question is answered with a Status, not with a mode or list record that the host could
    // take for a valid answer.
    EXPECT_EQ(sent[0].name, "Status");
    EXPECT_EQ(sent[0].tag("Result"), "false");
    EXPECT_EQ(sent[0].tag("Message"), u32(5));
  }
}

TEST_F(Commands, AnEmptyDeviceListHasAnEmptyBlock) {
  startService();
  hostSends(request("GetDeviceList"));
  const std::vector<std::string> frames = port().sent();
  ASSERT_EQ(frames.size(), 1u);
  // The raw frame is compared, so the block length of 0 is checked too and not just the absence of
  // tags.
  EXPECT_EQ(frames[0], adxFrame(request("DeviceList")));
}

TEST_F(Commands, GetDeviceListWithoutADeviceManagerFailsWithAnEmptyList) {
  startService();
  // Taken away only after the service has started, so the command is the one that meets the
  // missing manager.
  SDDI::IDeviceMGR::uninstall();
  hostSends(request("GetDeviceList"));
  EXPECT_TRUE(logged("Error on command execution."));
  ASSERT_EQ(port().sent().size(), 1u);
  // The host gets the same bytes as for a machine without devices; the failure shows only in the
  // log.
  EXPECT_EQ(port().sent()[0], adxFrame(request("DeviceList")));
}

}  // namespace
}  // namespace commands_test
