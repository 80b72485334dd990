// The body of a request read after its fields: the stream's bytes while it
// is open, nothing once a cut or the command's end closed it, and a cut that
// moves the stream to the request's end.
#include "hostlink/adx/request_body.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "hostlink/spdi/protokoll_port.h"

namespace request_body_test {
namespace {

std::string readAll(BTI::ITypedReader& reader, std::int32_t piece) {
  std::string bytes;
  std::string chunk(static_cast<std::size_t>(piece), '\0');
  for (;;) {
    const std::int32_t got = reader.readRaw(chunk.data(), piece);
    if (got <= 0) return bytes;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

TEST(RequestBody, ReadsTheStreamWhileOpenAndNothingOnceClosed) {
  SPDI::CSpdReader stream("fieldsBODY BYTES");
  stream.setPosition(6);
  auto body = std::make_shared<ADX::CRequestBody>(stream);
  ADX::CRequestBodyReader reader(body);
  EXPECT_TRUE(reader.isGood());
  EXPECT_EQ(reader.getRemaining(), 10);
  char first[4] = {};
  EXPECT_EQ(reader.readRaw(first, 4), 4);
  EXPECT_EQ(std::string(first, 4), "BODY");
  EXPECT_EQ(reader.getPosition(), 10);
  body->close();
  EXPECT_FALSE(body->isOpen());
  EXPECT_FALSE(body->wasCut());
  EXPECT_FALSE(reader.isGood());
  EXPECT_EQ(reader.readRaw(first, 4), 0);
  std::int32_t value = 7;
  reader.readLong(value);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(reader.getRemaining(), 0);
  // Closing leaves the stream where it stood.
  EXPECT_EQ(stream.getPosition(), 10);
}

TEST(RequestBody, ACutMovesTheStreamToTheRequestsEndOnce) {
  SPDI::CSpdReader stream("fields and body");
  auto body = std::make_shared<ADX::CRequestBody>(stream);
  body->cut(11);
  EXPECT_TRUE(body->wasCut());
  EXPECT_EQ(stream.getPosition(), 11);
  stream.setPosition(2);
  body->cut(11);
  body->close();
  EXPECT_EQ(stream.getPosition(), 2);
  EXPECT_TRUE(body->wasCut());
  ADX::CRequestBodyReader after(body);
  EXPECT_EQ(readAll(after, 4), "");
}

TEST(RequestBody, ACutFromAnotherThreadEndsAReadBetweenItsPieces) {
  const std::string bytes(1 << 20, 'b');
  SPDI::CSpdReader stream(bytes);
  auto body = std::make_shared<ADX::CRequestBody>(stream);
  ADX::CRequestBodyReader reader(body);
  std::atomic<bool> started{false};
  std::string read;
  std::thread embroidery([&] {
    std::string chunk(16, '\0');
    for (;;) {
      const std::int32_t got = reader.readRaw(chunk.data(), 16);
      started = true;
      if (got <= 0) return;
      read.append(chunk.data(), static_cast<std::size_t>(got));
    }
  });
  while (!started) std::this_thread::yield();
  const auto end = static_cast<std::int32_t>(bytes.size()) - 8;
  body->cut(end);
  embroidery.join();
  // Whole pieces only, and the stream stands where the cut put it.
  EXPECT_EQ(read.size() % 16, 0u);
  EXPECT_LE(read.size(), bytes.size());
  EXPECT_EQ(stream.getPosition(), end);
}

}  // namespace
}  // namespace request_body_test
