// The data exchange's manager through the life cycle: its relations, the
// "MachineState" it queues at initialisation and sends at the start, the run
// modes it keeps the service told of, and its end.
#include "hostlink/adx/data_exchange_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "adx_fixture.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"
#include "support/msg_bus_runtime.h"

namespace data_exchange_mgr_test {
namespace {

using vyxtest::AdxRuntime;
using vyxtest::CAdxMessage;
using vyxtest::CMsgBusRuntime;
using vyxtest::CRunner;
using vyxtest::CSnapshotListener;
using vyxtest::kAck;
using vyxtest::request;

class NoCallback final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override {}
  std::atomic<int> done{0};
};

class DataExchangeManager : public AdxRuntime {
 protected:
  void SetUp() override {
    AdxRuntime::SetUp();
    mgr_ = std::make_unique<ADX::CDataExchangeMGR>();
    mgr_->registerWithThreadManager();
    runner_ = std::make_unique<CRunner>(mgr_->getThread());
  }
  void TearDown() override {
    runner_->run([this] { mgr_->doTerminate(); });
    runner_.reset();
    mgr_.reset();
    bus_.stop();
    AdxRuntime::TearDown();
  }
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)); }
  // Through creation, relations and initialisation, on the manager's thread.
  void initialize() {
    bus_.start();
    runner_->run([this] {
      mgr_->doCreateSubSystem();
      ASSERT_TRUE(mgr_->doReadConfiguration());
      ASSERT_TRUE(mgr_->doResolveRelations());
      mgr_->doInitialize(token());
    });
    ASSERT_NE(host_->port(ADX::kDataExchangePort), nullptr);
    port().confirmSends(true);
  }

  CMsgBusRuntime bus_;
  NoCallback cb_;
  std::unique_ptr<ADX::CDataExchangeMGR> mgr_;
  std::unique_ptr<CRunner> runner_;
};

TEST_F(DataExchangeManager, ResolvesOnlyWithTheMessageBusAndTheDeviceManager) {
  bool resolved = true;
  runner_->run([&] { resolved = mgr_->doResolveRelations(); });
  EXPECT_FALSE(resolved);
  bus_.start();
  runner_->run([&] { resolved = mgr_->doResolveRelations(); });
  EXPECT_TRUE(resolved);
  SDDI::IDeviceMGR::uninstall();
  runner_->run([&] { resolved = mgr_->doResolveRelations(); });
  EXPECT_FALSE(resolved);
}

TEST_F(DataExchangeManager, SendsTheMachineStateAtTheStartAndReportsTheRunModeEntered) {
  initialize();
  EXPECT_EQ(cb_.done, 1);
  EXPECT_TRUE(mgr_->getBusClient()->isSubscribed());
  EXPECT_TRUE(port().sent().empty());
  runner_->run([this] { mgr_->doStart(); });
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
  hostSends(kAck);

  // The manager's run mode before the first entry.
  hostSends(request("GetMachineMode"));
  std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].tag("Mode"), "Sewing");

  runner_->run([this] { mgr_->doEnterRunMode(SYMI::eService, SYMI::eSubModeDefault, token()); });
  EXPECT_TRUE(takeSent().empty());
  EXPECT_EQ(cb_.done, 2);
  hostSends(request("GetMachineMode"));
  sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].tag("Mode"), "Service");

  runner_->run([this] { mgr_->doPrepareTerminate(token()); });
  EXPECT_FALSE(mgr_->getBusClient()->isSubscribed());
  runner_->run([this] { mgr_->doTerminate(); });
  EXPECT_EQ(mgr_->getBusClient(), nullptr);
  EXPECT_EQ(host_->port(ADX::kDataExchangePort), nullptr);
}

// The first run-mode entry starts serving, and its answer (after which the
// machine reports that it runs) waits for the exchange of the start's
// notification: a host that asks after it finds nothing in its way. The
// parameter: whether a host is connected to acknowledge it (without one the
// link fails the notification at once).
class FirstRunModeEntry : public DataExchangeManager, public testing::WithParamInterface<bool> {};

TEST_P(FirstRunModeEntry, IsAnsweredOnceTheStartNotificationHadItsExchange) {
  const bool hostConnected = GetParam();
  initialize();
  ASSERT_EQ(cb_.done, 1);
  port().failSends(!hostConnected);
  runner_->run([this] { mgr_->doEnterRunMode(SYMI::eEmbroidery, SYMI::eSubModeDefault, token()); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
  if (hostConnected) {
    EXPECT_EQ(cb_.done, 1);
    hostSends(kAck);
  }
  EXPECT_EQ(cb_.done, 2);
  // The start after the entry changes nothing.
  runner_->run([this] { mgr_->doStart(); });
  oxf::VirtualClock::drain();
  EXPECT_TRUE(port().sent().empty());

  port().failSends(false);
  hostSends(request("GetMachineMode"));
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].tag("Mode"), "Embroidery");
  for (const std::string& line : adxLines()) {
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    EXPECT_EQ(line.find("offline"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(DataExchangeManager, FirstRunModeEntry, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AHostAcknowledges" : "NoHostOnTheLink");
                         });

// A host connected at the start that never acknowledges holds the entry
// for the acknowledge's 1000 ms, no longer.
TEST_F(DataExchangeManager, AnUnacknowledgedStartNotificationHoldsTheFirstEntryFor1000Ms) {
  initialize();
  runner_->run([this] { mgr_->doEnterRunMode(SYMI::eSewing, SYMI::eSubModeDefault, token()); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
  advance(990);
  EXPECT_EQ(cb_.done, 1);
  advance(20);
  EXPECT_EQ(cb_.done, 2);
  EXPECT_TRUE(logged("Timeout receiving ACK."));
}

}  // namespace
}  // namespace data_exchange_mgr_test

namespace data_exchange_mgr_test {
namespace {

// A reader that tells when its last reference went.
class CWatchedReader final : public SDDI::CDeviceCatalogReader {
 public:
  explicit CWatchedReader(std::atomic<bool>& gone) : gone_(gone) {}
  ~CWatchedReader() override { gone_ = true; }
  bool read(SERI::ISerializable&) override { return false; }
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }

 private:
  std::atomic<bool>& gone_;
};

TEST_F(DataExchangeManager, StitchOutSendsTheLoadMessageWithTheReaderAndTheEntryOnTheBus) {
  initialize();
  CSnapshotListener listener;
  listener.subscribe(5);
  std::atomic<bool> gone{false};
  runner_->run([this, &gone] {
    const SDDI::TCatalogReaderPtr reader(new CWatchedReader(gone));
    const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("rose.exp", nullptr));
    mgr_->getBusClient()->stitchOut(reader, entry);
  });
  oxf::VirtualClock::drain();
  EXPECT_TRUE(logged("CADXMsgBusClient::stitchOut: <start>"));
  EXPECT_TRUE(logged("CADXMsgBusClient::stitchOut: <stopp>"));
  EXPECT_EQ(listener.names(), std::vector<std::string>{"MsgEbyLoadStitchData"});
  // Nobody kept the reader: the message let it go.
  EXPECT_TRUE(gone.load());
  listener.unsubscribe();
}

}  // namespace
}  // namespace data_exchange_mgr_test
