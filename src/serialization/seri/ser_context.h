// The serialization context: what `describe` hands its attributes to. The
// plain context `CSContext` passes each attribute straight to the guarded
// entry of the streamer it is bound to; forms that need more (the XML forms)
// bring contexts of their own.
#pragma once

namespace SERI {

class ICollectionAttribute;
class CComplexAttribute;
class ISimpleAttribute;
class IInputStreamer;
class IOutputStreamer;

class ISerContext {
 public:
  virtual ~ISerContext();
  // No effect in any context of the system.
  virtual void reset() = 0;
  // 0 plain, 1 XMLENV reading (of a "root" document), 2 XMLENV writing.
  virtual int getFormat() const = 0;
  // Whether the stream being read holds an attribute of that name at the
  // current level; the positional forms cannot tell and answer false.
  virtual bool containsAttribute(const char* /*name*/) const { return false; }
  virtual void addCollection(ICollectionAttribute& attribute) = 0;
  virtual void addComplex(CComplexAttribute& attribute) = 0;
  virtual void addSimple(ISimpleAttribute& attribute) = 0;
};

// The plain context of the byte-stream and text streamers.
class CSContext final : public ISerContext {
 public:
  // Binds the context to a streamer of one direction; a null streamer is an
  // assertion failure.
  void setStreamer(IOutputStreamer* streamer);
  void setStreamer(IInputStreamer* streamer);

  void reset() override {}
  int getFormat() const override { return 0; }
  void addCollection(ICollectionAttribute& attribute) override;
  void addComplex(CComplexAttribute& attribute) override;
  void addSimple(ISimpleAttribute& attribute) override;

 private:
  IOutputStreamer* output_ = nullptr;
  IInputStreamer* input_ = nullptr;
};

}  // namespace SERI
