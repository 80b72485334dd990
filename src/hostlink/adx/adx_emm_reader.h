// The reader through which the embroidery side reads a design the host
// uploads for stitching out: the bytes of the request after its fields, in
// the byte-stream form. Counted as every device reader; the last release
// deletes it.
//
// Its done callback hears once how it ended: `onReadDone` after the one
// read, `onCancel` when the reader is released unread. The callback must
// stay valid until then (the command holds itself that long).
//
// Threads: made on the data exchange's thread; read and released on
// whichever thread the embroidery side uses. The request body keeps the
// reads apart from the service's own use of the stream.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "hostlink/adx/request_body.h"
#include "serialization/seri/text_file.h"
#include "storage/sddi/device_catalog_io.h"

namespace ADX {

class IAdxEmmReaderDoneCallback {
 public:
  virtual ~IAdxEmmReaderDoneCallback() = default;
  // The reader was released before it was read.
  virtual void onCancel() = 0;
  // The design was read: whole (the refusal empty), or refused by the
  // design as what it cannot take, in words.
  virtual void onReadDone(const std::string& refusal) = 0;
};

class CAdxEmmReader final : public SDDI::CDeviceCatalogReader {
 public:
  CAdxEmmReader(IAdxEmmReaderDoneCallback* done, const std::shared_ptr<CRequestBody>& body);
  // Tells `onCancel` when the reader was never read.
  ~CAdxEmmReader() override;

  // Streaming the reader itself does nothing.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }
  void describe(SERI::ISerContext&) override {}
  const char* getClassName() const override { return ""; }

  // Lets the object read itself from the rest of the request, then tells
  // `onReadDone` (once) what the object refused; true unless it refused.
  bool read(SERI::ISerializable& object) override;

 private:
  std::atomic<IAdxEmmReaderDoneCallback*> done_;
  std::unique_ptr<SERI::CTextFileInput> input_;
};

}  // namespace ADX
