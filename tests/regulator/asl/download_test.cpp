// The firmware download against a foot double with a bootloader of 8-word
// pages: the wire order of each phase and its pauses, a foot already in its
// bootloader, a foot that will not leave its application, files that are
// missing, empty, without a page or refused by the check (none of them
// erasing the chip), fill failures counted over the whole image, a
// read-back mismatch on the last word, time-outs that rerun the whole
// download, the guard against downloading the same file twice in one run,
// prepare-terminate; and long images: 127 to 65,536 records that fit the
// flash are sent through one page, a file larger than the flash is refused
// before the chip is erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "hex_image.h"
#include "regulator/asl/firmware_image.h"
#include "regulator/asl/page.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace download_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::hexData;
using vyxtest::asl::hexEnd;
using vyxtest::asl::hexRecord;
using vyxtest::asl::imageBytes;
using vyxtest::asl::TBytes;
using vyxtest::asl::Texts;

// The four digits match the application revision 01.07 that SetUp puts into the update table;
// under another name the file would not be found and the tests would end in the box.
constexpr const char* kFile = "KLVApplication0107.hex";
constexpr const char* kBox = "box Please check if USB-stick is connected and if update software is on USB-stick.";

// The preparation of a foot in its application, up to the page size.
const Texts kPreparation = {"B", "J", "P", "J", "B", "E", "H", "S"};

// Each test starts with a foot that reports 0104 and an update table that offers 01.07, so a
// download is due before the test writes its file. The tests then compare the requests the foot
// double recorded with an expected list.
class Download : public vyxtest::asl::KlvActivities {
 protected:
  void SetUp() override {
    KlvActivities::SetUp();
    onAsl([this] {
      // What the initialisation read of the foot before it asked.
      versions->setApplicationVersion("0104");
      versions->setBootloaderVersion("0100");
      versions->setHardwareRevision("0200");
      // Bootloader and hardware revisions equal those of the foot, written with a dot in the table
      // and without one in the versions; only the application differs (01.07 against 0104), and
      // that makes the download necessary. The fixture keeps no pointer to the entry after pushing
      // it.
      auto* entry = new ASL::CKlvVersionElement();
      entry->KLVApplicationrevision = "01.07";
      entry->KLVBootloaderrevision = "01.00";
      entry->KLVHardwarerevision = "02.00";
      download->getUpdateTable().Versions.push_back(entry);
      EXPECT_TRUE(download->isDownloadNecessary());
    });
  }
  // Clears the recorded requests first, so the result holds this run only, and then moves the
  // virtual time by 20 s, enough for the short images with all their pauses and retries. Reports
  // are left in place for the test to collect.
  Texts runDownload() {
    footDouble.clearRequests();
    run(*download);
    VirtualClock::advance(20000);
    return footDouble.requests();
  }
  // The milliseconds between the request and the one before it.
  std::uint64_t gapBefore(std::size_t index) {
    // Each timed entry starts with its time in milliseconds, which stoull reads up to the first
    // character that is no digit. The index must be at least 1: for 0 the subtraction wraps round
    // and at() throws.
    const Texts timed = footDouble.timedRequests();
    return std::stoull(timed.at(index)) - std::stoull(timed.at(index - 1));
  }
  bool necessary() {
    // The result is read as soon as onAsl returns, so this depends on onAsl having run the call to
    // its end by then.
    bool answer = false;
    onAsl([&] { answer = download->isDownloadNecessary(); });
    return answer;
  }
};

// Three pages of 16 bytes from the byte address 0x0100 (word 0x0080).
const TBytes kImage = imageBytes(48);

// Takes the first list by value, so a shared constant such as kPreparation stays unchanged when a
// test extends it.
Texts append(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Texts times(const std::string& request, std::size_t n) { return Texts(n, request); }

// What the foot receives for the three pages after the preparation.
Texts writingAndVerification() {
  // Addresses are word addresses in hexadecimal: a page of 8 words moves them from 0080 to 0088
  // and 0090, and M8 gives the fill's size in words. The last @0080 already belongs to the
  // verification, which reads each page back word by word, hence eight R for each address.
  Texts wire = {"e", "@0080", "M8", "m", "@0088", "M8", "m", "@0090", "M8", "m", "@0080"};
  wire = append(wire, times("R", 8));
  wire.push_back("@0088");
  wire = append(wire, times("R", 8));
  wire.push_back("@0090");
  wire = append(wire, times("R", 8));
  wire.push_back("Z");
  return wire;
}

TEST_F(Download, SendsEachPhaseInOrderWithItsPausesAndLeavesTheImageInTheFlash) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  const Texts wire = runDownload();
  EXPECT_EQ(wire, append(kPreparation, writingAndVerification()));
  EXPECT_EQ(reports(), Texts{"done"});
  // 48 bytes make 24 words, stored with the low byte first: the file bytes 0x34, 0x12 become the
  // word 0x1234. The shift binds tighter than the or, so the expression needs no further brackets.
  for (std::uint16_t word = 0; word < 24; ++word) {
    EXPECT_EQ(footDouble.word(static_cast<std::uint16_t>(0x80 + word)),
              kImage[2 * word] | kImage[2 * word + 1] << 8)
        << word;
  }
  // Pauses: after the erase, before each fill, after each fill and write,
  // and before every further page's address.
  struct SPause {
    std::size_t index;
    std::uint64_t least;
  };
  // Index of the erase request, since the preparation fills the places 0 to 7. From there e + 1 is
  // @0080, e + 2 its M8, e + 3 its m, e + 4 the next address @0088 and e + 5 the second M8. The
  // gap before @0088 spans both the pause after the write and the one before a further page.
  const std::size_t e = kPreparation.size();
  for (const SPause p : {SPause{e + 1, 1200}, SPause{e + 2, 160}, SPause{e + 3, 10}, SPause{e + 4, 20},
                         SPause{e + 5, 160}}) {
    EXPECT_GE(gapBefore(p.index), p.least) << wire[p.index];
    // Each pause may run at most 10 ms over its minimum, so a pause that is doubled by mistake
    // shows up for all but the shortest.
    EXPECT_LE(gapBefore(p.index), p.least + 10) << wire[p.index];
  }
  // The report alone does not show that the run was cleaned up: the download must also have
  // dropped its pages and released the runner that started it.
  onAsl([this] {
    EXPECT_TRUE(download->isIdle());
    EXPECT_EQ(download->getPageCount(), 0u);
    EXPECT_TRUE(ownerRunner->isIdle());
  });
}

TEST_F(Download, AFootInItsBootloaderIsNotSwitchedAgain) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  footDouble.application = false;
  // The first J already answers with the bootloader mode, so the switch P and the second J that
  // checks it drop out of the preparation.
  EXPECT_EQ(runDownload(), append({"B", "J", "B", "E", "H", "S"}, writingAndVerification()));
  EXPECT_EQ(reports(), Texts{"done"});
}

TEST_F(Download, AFootThatStaysInItsApplicationIsAskedFiveTimes) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  // Index 0 scripts the answer to every request with that letter, while a positive index picks the
  // nth one. Here the mode query keeps answering "a", the application, although each switch P is
  // acknowledged with 0x06.
  footDouble.script('J', 0, "a");
  footDouble.script('P', 0, std::string(1, '\x06'));
  Texts expected = {"B"};
  // One B and five pairs of query and switch give 11 requests; the last of them is a P, whose time
  // is used below.
  for (int i = 0; i < 5; ++i) expected = append(expected, {"J", "P"});
  footDouble.clearRequests();
  run(*download);
  // The failure follows the fifth switch to the bootloader by the pause of
  // a failed preparation.
  Texts reported;
  std::uint64_t reportedAt = 0;
  // Steps of 1 ms give the time of the report to the millisecond. reports() hands out what has
  // come in and empties it, so the text has to be kept in `reported`; a second call would find
  // nothing.
  for (int ms = 0; ms < 5000 && reported.empty(); ++ms) {
    VirtualClock::advance(1);
    reported = reports();
    reportedAt = VirtualClock::nowMs();
  }
  EXPECT_EQ(reported, Texts{"failed"});
  ASSERT_EQ(footDouble.requests(), expected);
  const std::uint64_t lastSwitch = std::stoull(footDouble.timedRequests().back());
  EXPECT_GE(reportedAt - lastSwitch, 10u);
  EXPECT_LE(reportedAt - lastSwitch, 20u);
  EXPECT_EQ(countLines("4 cannot switch KLV-Foot from ApplicationMode to BootloaderMode."), 1u);
  EXPECT_EQ(countLines("2 KLV-Command execution command CDownload failed."), 1u);
  VirtualClock::advance(20000);
  EXPECT_EQ(reports(), Texts{}) << "once";
  EXPECT_EQ(footDouble.requests(), expected) << "no sixth mode query";
}

TEST_F(Download, AMissingOrEmptyFileShowsTheBoxFailsAndEmptiesTheTable) {
  // The missing file comes first, because the second pass writes the empty one under the same name
  // and the fixture is not set up again in between.
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty" : "missing");
    if (exists) {
      root().write(kFile, "");
      // The first pass emptied the update table and left the foot in its bootloader. Both are put
      // back, or the second pass would have no download to run and would see a shorter preparation
      // without P.
      onAsl([this] {
        auto* entry = new ASL::CKlvVersionElement();
        entry->KLVApplicationrevision = "01.07";
        entry->KLVBootloaderrevision = "01.00";
        entry->KLVHardwarerevision = "02.00";
        download->getUpdateTable().Versions.push_back(entry);
      });
      ASSERT_TRUE(necessary());
      footDouble.application = true;
    }
    footDouble.clearRequests();
    run(*download);
    // Draining finishes the preparation and shows the box, but the failure report waits for a
    // pause and needs the clock to be advanced.
    VirtualClock::drain();
    ASSERT_EQ(footDouble.requests(), kPreparation);
    EXPECT_EQ(seen(), Texts{kBox});
    EXPECT_EQ(reports(), Texts{}) << "not before the pause";
    VirtualClock::advance(20);
    EXPECT_EQ(reports(), Texts{"failed"}) << "about 10 ms after the page size";
    VirtualClock::advance(1000);
    EXPECT_EQ(reports(), Texts{}) << "once";
    EXPECT_EQ(footDouble.erasures(), 0u);
    EXPECT_FALSE(necessary()) << "the table is empty";
    // At least one and not exactly one: the trace lines are not cleared between the passes, so the
    // second pass also counts the line of the first.
    EXPECT_GE(countLines("2 KLV-foot update software file could not be read. Filename:" + std::string(kFile)), 1u);
  }
}

TEST_F(Download, AFileWithoutAPageIsReadButFailsWithTheBox) {
  // The end-of-file record alone is a valid file, so the reading succeeds and is traced as such;
  // the download fails afterwards because there are no pages to send. That is why the "could not
  // be read" line must be absent here, unlike for a refused file.
  root().write(kFile, hexEnd());
  footDouble.clearRequests();
  run(*download);
  VirtualClock::drain();
  ASSERT_EQ(footDouble.requests(), kPreparation);
  EXPECT_EQ(countLines("4 Firmware was read."), 1u);
  EXPECT_EQ(countLines("2 KLV-foot update software file could not be read. Filename:" + std::string(kFile)), 0u);
  EXPECT_EQ(seen(), Texts{kBox});
  EXPECT_EQ(reports(), Texts{}) << "not before the pause";
  VirtualClock::advance(20);
  EXPECT_EQ(reports(), Texts{"failed"});
  VirtualClock::advance(2000);
  EXPECT_EQ(footDouble.requests(), kPreparation);
  EXPECT_EQ(footDouble.erasures(), 0u);
  EXPECT_FALSE(necessary()) << "the table is empty";
  onAsl([this] {
    EXPECT_TRUE(download->isReadingFailed());
    EXPECT_EQ(download->getPageCount(), 0u);
  });
}

// One file that must be refused; the name becomes part of the test's name and the reason is
// compared word for word with the trace line.
struct SRefusal {
  const char* name;
  std::string text;
  // What the refusal's trace line gives as the reason.
  std::string reason;
};

class DownloadRefusals : public Download, public ::testing::WithParamInterface<SRefusal> {};

// Reasons with this prefix concern the form of the text, such as a bad field or a missing line
// end; those without it concern checksums, record types and page sizes.
const std::string kReader = "Read KLV-Application-Software: ";
const std::string kEvenPages = " bytes; the foot takes an even count of 2 to 16";

// The bytes of a record, checksum included, must add up to 0 modulo 256: 01 + FF does, 01 + FE
// does not. In DataAfterTheEnd the colon of the next record stands where the checksum is expected,
// so the field is not hexadecimal. A page closes only between records: with 12-byte records it
// holds 12 bytes, still under 16, takes the next record and ends at 24. EndsInsideARecord
// announces 0x10, that is 16, data bytes and brings four.
const SRefusal kRefusals[] = {
    {"BadChecksum", hexData(0x0100, imageBytes(16)) + hexRecord(0x0110, 0, imageBytes(8), 1) + hexEnd(),
     "a record's checksum does not match"},
    {"ABadEndOfFileChecksum", hexData(0x0100, imageBytes(16)) + ":00000001FE\r\n",
     "a record's checksum does not match"},
    {"AnEndOfFileRecordWithData", hexData(0x0100, imageBytes(16)) + hexRecord(0, 1, {0x55}),
     kReader + "the end-of-file record holds data"},
    {"MoreOnTheEndOfFileLine", hexData(0x0100, imageBytes(16)) + ":00000001FF00\r\n",
     kReader + "a record does not end with a line end"},
    {"NoEndOfFileRecord", hexData(0x0100, imageBytes(32)), "no end-of-file record"},
    {"AnExtendedAddressRecord", hexRecord(0, 4, {0, 1}) + hexData(0x0100, imageBytes(16)) + hexEnd(),
     "a record of type 4 ends the data"},
    {"DataAfterTheEnd", hexData(0x0100, imageBytes(8)) + ":00000001" + hexData(0x0108, imageBytes(8)) + "FF\r\n",
     kReader + "a record field is not hexadecimal"},
    {"ARecordOf17Bytes", hexRecord(0x0100, 0, imageBytes(17)) + hexEnd(),
     kReader + "a record holds more than 16 data bytes"},
    {"AnOddPage", hexData(0x0100, imageBytes(15), 5) + hexEnd(), "page 1 holds 15" + kEvenPages},
    {"AOneBytePage", hexData(0x0100, imageBytes(16)) + hexRecord(0x0110, 0, {1}) + hexEnd(),
     "page 2 holds 1" + kEvenPages},
    {"APageOverItsSize", hexData(0x0100, imageBytes(24), 12) + hexEnd(), "page 1 holds 24" + kEvenPages},
    {"NotHexadecimal", ":10010000ZZ" + hexEnd(), kReader + "a record field is not hexadecimal"},
    {"EndsInsideARecord", ":1001000010111213", kReader + "the file ends inside a record"},
    {"NoRecordAtAll", "hello\r\n", "no end-of-file record"},
};

TEST_P(DownloadRefusals, AreCheckedBeforeTheChipIsErased) {
  root().write(kFile, GetParam().text);
  // The list ends with the page size query S; an e after it would mean that the chip was erased
  // before the file had been checked.
  EXPECT_EQ(runDownload(), kPreparation);
  EXPECT_EQ(reports(), Texts{"failed"});
  EXPECT_EQ(seen(), Texts{kBox});
  EXPECT_EQ(footDouble.erasures(), 0u);
  EXPECT_EQ(countLines("2 KLV-foot update software file could not be read. Filename:" + std::string(kFile)), 1u);
  EXPECT_EQ(countLines("2 KLV-foot update software file refused: " + GetParam().reason), 1u);
  EXPECT_FALSE(necessary());
  onAsl([this] { EXPECT_TRUE(download->isReadingFailed()); });
}

// The generator uses the names from the table, which therefore must be unique and consist of
// letters and digits, as GoogleTest demands of parameter names.
INSTANTIATE_TEST_SUITE_P(Images, DownloadRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Download, APageThatOnlyTheEndOfFileRecordOpensIsNotSent) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  const Texts full = runDownload();
  EXPECT_EQ(reports(), Texts{"done"});
  // The third page is full exactly when the data ends, so the end-of-file record would open a
  // fourth, empty page; a fourth M8 here would mean that it was sent.
  EXPECT_EQ(std::count(full.begin(), full.end(), "M8"), 3) << "48 bytes: three full pages and no empty one";
}

TEST_F(Download, FillFailuresCountForTheWholeImage) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  // Fills 1, 3 and 5 are the first tries for pages 1, 2 and 3, as fills 2 and 4 are the successful
  // repeats. No page fails twice, yet the third failure ends the download, so the counter must not
  // be reset when a page succeeds. Each repeat sends the address again before its M8.
  for (int n : {1, 3, 5}) footDouble.script('M', n, "XXXXX");
  const Texts wire = runDownload();
  EXPECT_EQ(wire, append(kPreparation, {"e", "@0080", "M8", "@0080", "M8", "m", "@0088", "M8", "@0088", "M8", "m",
                                        "@0090", "M8"}));
  EXPECT_EQ(reports(), Texts{"failed"});
  EXPECT_EQ(countLines("2 CFillBuffer failed. Retry again."), 2u);
  // The lines are compared whole: a match on the beginning would also count the two "Retry again."
  // lines and give 3.
  EXPECT_EQ(countLines("2 CFillBuffer failed."), 1u);
}

TEST_F(Download, AMismatchOnTheLastWordRestartsTheVerification) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  // Three pages of eight words make the 24th R the last word of the image. The answer is built
  // from a count because a plain literal would end at its first zero byte. Only this one read is
  // wrong, so the second verification succeeds.
  footDouble.script('R', 24, std::string(2, '\0'));
  const Texts wire = runDownload();
  Texts verification = {"@0080"};
  verification = append(verification, times("R", 8));
  verification.push_back("@0088");
  verification = append(verification, times("R", 8));
  verification.push_back("@0090");
  verification = append(verification, times("R", 8));
  Texts expected = append(kPreparation, {"e", "@0080", "M8", "m", "@0088", "M8", "m", "@0090", "M8", "m"});
  // The repeat starts again at the first page and not at the word that differed, and it only
  // reads: there is no second erase, fill or write.
  expected = append(append(expected, verification), verification);
  expected.push_back("Z");
  EXPECT_EQ(wire, expected);
  EXPECT_EQ(reports(), Texts{"done"});
  EXPECT_EQ(countLines("2 VerifyData failed. Retry again."), 1u);
}

TEST_F(Download, TimeOutsRunTheWholeDownloadTwiceMoreThenReportTheTimeOut) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  // An empty answer leaves the request without a reply, and index 0 does so for every S.
  footDouble.script('S', 0, "");
  const Texts wire = runDownload();
  // Each run sends S three times before it gives up. The first run has left the foot in its
  // bootloader, so the two reruns skip P and the second J. Three runs make nine S and three trace
  // lines, but a single report at the end.
  const Texts again = {"B", "J", "B", "E", "H", "S", "S", "S"};
  EXPECT_EQ(wire, append(append(append(kPreparation, {"S", "S"}), again), again));
  EXPECT_EQ(reports(), Texts{"timeout"});
  EXPECT_EQ(countLines("2 KLV-Command execution command CDownload failed: Command Timeout."), 3u);
  EXPECT_EQ(footDouble.erasures(), 0u);
}

TEST_F(Download, TheFileDownloadedInThisRunIsNotAskedForAgain) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  (void)runDownload();
  ASSERT_EQ(reports(), Texts{"done"});
  clearLines();
  // The versions read from the foot were not refreshed, so comparing them with the table would
  // still call for 01.07. What stops a second download is that this file was already sent in this
  // run.
  EXPECT_FALSE(necessary()) << "the foot still reports 0104";
  EXPECT_EQ(countLines("2 Update-File KLVApplication0107.hex was downloaded already in this run: no further update."),
            1u);
  footDouble.clearRequests();
  // The initialisation makes the same decision: instead of starting the download again it goes on
  // to start the application.
  run(*init);
  VirtualClock::advance(20000);
  EXPECT_EQ(reports(), Texts{"application started"});
}

TEST_F(Download, APrepareTerminateDuringADownloadReturnsToIdleWithoutAReport) {
  root().write(kFile, hexData(0x0100, kImage) + hexEnd());
  run(*download);
  // After 500 ms the run cannot have reached its first page, as the pause after the erase alone
  // lasts at least 1200 ms. The request to terminate thus arrives with the download under way.
  VirtualClock::advance(500);
  onAsl([this] {
    EXPECT_TRUE(download->isRunning());
    download->prepareTerminate(phase.token());
  });
  VirtualClock::advance(5000);
  EXPECT_EQ(reports(), Texts{});
  EXPECT_EQ(countLines("2 DoPrpareTerminate while downloading Klv-Firmware."), 1u);
  onAsl([this] {
    EXPECT_TRUE(download->isIdle());
    EXPECT_FALSE(ownerRunner->isIdle()) << "the download did not declare itself finished";
    // The first request only brought the running download back to idle, with no report and its
    // owner still waiting. The second one meets an idle download, and after it the termination has
    // to be prepared.
    download->prepareTerminate(phase.token());
  });
  VirtualClock::drain();
  onAsl([this] { EXPECT_TRUE(download->isTerminationPrepared()); });
}

// --- long images -----------------------------------------------------------

struct SLongImage {
  // The image size is the product of the two counts, for example 127 records of 16 bytes make 2032
  // bytes.
  const char* name;
  std::size_t records;
  std::size_t recordBytes;
};

// Pages of 32 words, as the emulated foot has them.
class DownloadLongImages : public Download, public ::testing::WithParamInterface<SLongImage> {
 protected:
  // Runs the download to its report (into `report`); the most pages alive
  // at any second of it.
  std::int32_t runToTheReport(Texts& report) {
    footDouble.clearRequests();
    run(*download);
    std::int32_t most = 0;
    // `report` has to be empty on entry, or the loop ends before its first step. The limit is 2000
    // s of virtual time; if no report comes by then it stays empty and the caller's assertion
    // fails.
    for (int second = 0; second < 2000 && report.empty(); ++second) {
      VirtualClock::advance(1000);
      // The count covers all pages alive in the process and not just those of this download, so a
      // test must not hold a page of its own meanwhile.
      onAsl([&] { most = std::max(most, ASL::CPage::getUsedCount()); });
      report = reports();
    }
    return most;
  }
};

// The last case has by far the most records but only 65,536 bytes, half of the flash, so it must
// be accepted: the limit applies to bytes and not to records.
const SLongImage kLongImages[] = {
    {"Records127", 127, 16}, {"Records128", 128, 16}, {"Records129", 129, 16},
    {"Records256", 256, 16}, {"Records65536OfOneByte", 65536, 1},
};

TEST_P(DownloadLongImages, FitTheFlashAndAreSentThroughOnePage) {
  footDouble.pageSize = 32;
  const TBytes image = imageBytes(GetParam().records * GetParam().recordBytes);
  root().write(kFile, hexData(0, image, GetParam().recordBytes) + hexEnd());
  Texts report;
  const std::int32_t most = runToTheReport(report);
  ASSERT_EQ(report, Texts{"done"});
  EXPECT_LE(most, 1) << "the download's one page";
  const Texts wire = footDouble.requests();
  // Rounds up to pages of 64 bytes (32 words): 2032 bytes need 32 pages with the last one partly
  // filled, 2048 bytes also 32, and 2064 bytes 33.
  const std::size_t pages = (image.size() + 63) / 64;
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(wire.begin(), wire.end(),
                                                   [](const std::string& r) { return r[0] == 'M'; })),
            pages);
  // One R reads one word, so a single verification pass takes half as many reads as there are
  // bytes; a repeated pass would double the count.
  EXPECT_EQ(static_cast<std::size_t>(std::count(wire.begin(), wire.end(), "R")), image.size() / 2);
  EXPECT_EQ(footDouble.erasures(), 1u);
  std::size_t wrong = 0;
  for (std::size_t word = 0; word < image.size() / 2; ++word) {
    // Counting the differences reports a bad image as one failure instead of up to 32,768.
    if (footDouble.word(static_cast<std::uint16_t>(word)) != (image[2 * word] | image[2 * word + 1] << 8)) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  onAsl([this] {
    EXPECT_TRUE(download->isIdle());
    EXPECT_EQ(download->getPageCount(), 0u);
  });
}

INSTANTIATE_TEST_SUITE_P(Images, DownloadLongImages, ::testing::ValuesIn(kLongImages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Download, AnImageLargerThanTheFlashIsRefusedBeforeTheChipIsErased) {
  footDouble.pageSize = 32;
  // 65,536 records of 16 bytes: 1 MiB, eight times the flash.
  root().write(kFile, hexData(0, imageBytes(65536 * 16), 16) + hexEnd());
  footDouble.clearRequests();
  run(*download);
  VirtualClock::advance(20000);
  EXPECT_EQ(footDouble.requests(), kPreparation);
  EXPECT_EQ(reports(), Texts{"failed"});
  EXPECT_EQ(seen(), Texts{kBox});
  EXPECT_EQ(footDouble.erasures(), 0u);
  EXPECT_EQ(countLines("2 KLV-foot update software file refused: the image holds more than the 131072 bytes of the "
                       "foot's flash"),
            1u);
  EXPECT_FALSE(necessary());
  onAsl([this] {
    EXPECT_TRUE(download->isReadingFailed());
    EXPECT_EQ(download->getPageCount(), 0u);
  });
}

// A page of the image as the download sends it.
struct SPage {
  // A word address, half the byte address in the file: 0x0100 there is 0x80 here.
  std::int32_t address = 0;
  TBytes bytes;
};

// The text read as a firmware image at a page size of 8 words: its pages
// as the download sends them, one after another.
struct SImage {
  bool read = false;
  std::string reason;
  std::size_t bytes = 0;
  std::vector<SPage> pages;
};

SImage readImageText(const std::string& text) {
  // The page size belongs to the class and not to one page, so it has to be set before the text is
  // read; otherwise the size left by an earlier test would decide where pages end.
  ASL::CPage::setPageSize(8);
  SERI::CTextFileInput input(SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
                                 text.data(), static_cast<std::int32_t>(text.size()))),
                             1);
  ASL::CFirmwareImage read;
  SImage image;
  image.read = ASL::CDownload::readImage(input, read, image.reason);
  image.bytes = read.getByteCount();
  // One page object is filled anew for each index, as in the download itself, so its address and
  // bytes are copied out before the next fill overwrites them.
  ASL::CPage page;
  for (std::size_t i = 0; i < read.getPageCount(); ++i) {
    read.fill(i, page);
    SPage sent{page.getAddress(), {}};
    for (std::int32_t b = 0; b < page.getLength(); ++b) sent.bytes.push_back(page.getByte(b));
    image.pages.push_back(std::move(sent));
  }
  return image;
}

TEST(DownloadImage, TheEndOfFileLineEndsWithALineEndOrTheFile) {
  // The third form also has lower-case digits and nothing after the checksum. The 24 data bytes
  // make one full page and one of 8 bytes, which is accepted because its count is even.
  for (const char* end : {":00000001FF\r\n", ":00000001FF\n", ":00000001ff"}) {
    SCOPED_TRACE(end);
    const SImage image = readImageText(hexData(0x0100, imageBytes(24)) + end);
    EXPECT_TRUE(image.read) << image.reason;
    ASSERT_EQ(image.pages.size(), 2u);
    EXPECT_EQ(image.pages[1].bytes.size(), 8u);
  }
}

TEST(DownloadImage, ReadsPagesOfThePageSizeAndDropsTheEmptyLastPage) {
  const SImage image = readImageText(hexData(0x0100, imageBytes(32)) + hexEnd());
  EXPECT_TRUE(image.read) << image.reason;
  ASSERT_EQ(image.pages.size(), 2u);
  EXPECT_EQ(image.pages[0].address, 0x80);
  EXPECT_EQ(image.pages[1].address, 0x88);
  // The second argument is the value of the first byte, so this is the sequence continued where
  // the first 16 bytes stopped.
  EXPECT_EQ(image.pages[1].bytes, imageBytes(16, 0x10 + 16));
}

TEST(DownloadImage, TakesDataUpToTheFlashAndRefusesOneRecordMore) {
  struct SCase {
    const char* what;
    std::size_t records;
    bool read;
  };
  // 65,536 records of 2 bytes are exactly 131,072 bytes, or 8192 pages of 16 bytes, and the limit
  // itself is still allowed. One record more makes 131,074 bytes.
  for (const SCase c : {SCase{"65,536 records of 2 bytes: the whole flash", 65536, true},
                        SCase{"one record more", 65537, false}}) {
    SCOPED_TRACE(c.what);
    const SImage image = readImageText(hexData(0, imageBytes(2 * c.records), 2) + hexEnd());
    EXPECT_EQ(image.read, c.read) << image.reason;
    // A refused image is handed back empty, with neither bytes nor pages, so nothing read before
    // the refusal can be sent.
    EXPECT_EQ(image.bytes, c.read ? ASL::CFirmwareImage::kFlashBytes : 0u);
    EXPECT_EQ(image.pages.size(), c.read ? ASL::CFirmwareImage::kFlashBytes / 16 : 0u);
    if (!c.read) {
      EXPECT_EQ(image.reason, "the image holds more than the 131072 bytes of the foot's flash");
    }
  }
}

TEST(DownloadImage, AfterAPageTheFootWouldNotTakeTheFileIsReadNoFurtherThanTheFlash) {
  // A first page of 24 bytes, then a flash's worth of data and a field
  // that is no hexadecimal, which is not reached.
  const SImage image = readImageText(hexData(0, imageBytes(24), 12) + hexData(24, imageBytes(131072), 16) +
                                     ":10ZZ" + hexEnd());
  EXPECT_FALSE(image.read);
  // The data also exceeds the flash by 24 bytes, but the reason is still that of page 1: the first
  // finding is kept while reading goes on.
  EXPECT_EQ(image.reason, "page 1 holds 24 bytes; the foot takes an even count of 2 to 16");
  EXPECT_TRUE(image.pages.empty());
}

}  // namespace
}  // namespace download_test
