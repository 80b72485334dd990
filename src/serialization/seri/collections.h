// Collection attributes: how `describe` exposes vectors, deques and maps.
//
// A streamer writes a collection's element count and then lets the
// collection write its elements; on reading it sets the size from the stored
// count (refusing counts that the rest of the input could not hold) before the
// collection reads that many elements. Simple collections hold values;
// complex collections hold pointers to objects created by class name through
// a factory; maps hold a simple key and an object per entry. The objects in a
// vector or map belong to its owner: reading a map deletes the objects it
// held, reading a complex collection requires an empty vector.
//
// Elements of a complex collection and map values that do not come out as
// objects of the element type (a class the factory does not know, an object
// of another class) are left out with an error trace; a map never holds a
// null value. Reading stops at the first failure of the streamer, so a damaged
// stream costs no more than the elements read before it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace SERI {

class IComplexTypeFactory;

// The error trace of a collection that leaves an element out, or whose
// streamer failed in the middle (SERI source, level error).
void traceCollectionItemFailed(const std::string& collectionName);
void traceCollectionReadFailed(const std::string& collectionName);
void traceMapValueFailed(const std::string& mapName);

class ICollectionAttribute : public ISerializable {
 public:
  const char* getName() const noexcept { return name_.c_str(); }
  // Calls the streamer's guarded collection entry with this attribute.
  void accept(IOutputStreamer& streamer);
  void accept(IInputStreamer& streamer);
  std::int32_t getSize() const noexcept { return size_; }
  void setSize(std::int32_t size) noexcept { size_ = size; }

 protected:
  // A negative size is an assertion failure.
  ICollectionAttribute(const char* name, std::int32_t size);

 private:
  std::string name_;
  std::int32_t size_;
};

// References register with the streamer while their holder is read. When a
// collection drops an object it has read, the registrations made inside it go
// with it, so that nobody later walks the list into a deleted object.
inline std::size_t referenceMark(const IStreamer& streamer) {
  const TReferenceList* list = streamer.getReferenceList();
  return list != nullptr ? list->size() : 0;
}
inline void dropReferencesFrom(const IStreamer& streamer, std::size_t mark) {
  TReferenceList* list = streamer.getReferenceList();
  if (list != nullptr && list->size() > mark) list->resize(mark);
}

// Whether a streamer can go on with the next element.
inline bool canContinue(const IStreamer& streamer) {
  return streamer.isGood() && streamer.getState() == eStateOk;
}

// A vector or deque of simple values.
template <class C>
class CSimpleCollection final : public ICollectionAttribute {
 public:
  CSimpleCollection(const char* name, C* container)
      : ICollectionAttribute(name, static_cast<std::int32_t>(container->size())),
        container_(container) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    container_->clear();
    container_->resize(static_cast<std::size_t>(getSize()));
    for (auto& element : *container_) readValue(streamer, element);
    return streamer;
  }
  IOutputStreamer& write(IOutputStreamer& streamer) override {
    for (const auto& element : *container_) writeValue(streamer, element);
    return streamer;
  }

 private:
  C* container_;
};

// A vector of pointers to objects of (a class derived from) T.
template <class T>
class CComplexCollection final : public ICollectionAttribute {
 public:
  CComplexCollection(const char* name, std::vector<T*>* elements, IComplexTypeFactory* factory)
      : ICollectionAttribute(name, static_cast<std::int32_t>(elements->size())),
        elements_(elements),
        factory_(factory) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    TCSI::assertThat(elements_->empty(), "seri/defaultconfig/ccomplexcollection");
    std::vector<T*> collected;
    for (std::int32_t left = getSize(); left > 0 && canContinue(streamer); --left) {
      ISerContext& context = streamer.getContext();
      IComplexType* slot = nullptr;
      CComplexAttribute element("Element", &slot, factory_);
      const std::size_t mark = referenceMark(streamer);
      context.addComplex(element);
      streamer.releaseContext();
      if (T* typed = dynamic_cast<T*>(slot)) {
        collected.push_back(typed);
      } else {
        dropReferencesFrom(streamer, mark);
        delete slot;
        traceCollectionItemFailed(getName());
      }
    }
    if (!streamer.isGood()) traceCollectionReadFailed(getName());
    setSize(static_cast<std::int32_t>(collected.size()));
    *elements_ = std::move(collected);
    return streamer;
  }

  IOutputStreamer& write(IOutputStreamer& streamer) override {
    for (T* object : *elements_) {
      ISerContext& context = streamer.getContext();
      CComplexAttribute element("Element", object);
      context.addComplex(element);
      streamer.releaseContext();
    }
    return streamer;
  }

 private:
  std::vector<T*>* elements_;
  IComplexTypeFactory* factory_;
};

// Writes one map entry; the XMLENV form frames it with "<e>" and "</e>".
void writeMapEntry(IOutputStreamer& streamer, ISerContext& context, ISimpleAttribute& key,
                   CComplexAttribute& value);
void writeMapEntry(IOutputStreamer& streamer, ISerContext& context, ISimpleAttribute& key,
                   ISimpleAttribute& value);

// A map from simple keys to pointers to objects of (a class derived from) T.
template <class K, class T>
class CComplexMap final : public ICollectionAttribute {
 public:
  CComplexMap(const char* name, std::map<K, T*>* map, IComplexTypeFactory* factory)
      : ICollectionAttribute(name, static_cast<std::int32_t>(map->size())),
        factory_(factory),
        map_(map) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    for (auto& entry : *map_) delete entry.second;
    map_->clear();
    for (std::int32_t i = 0; i < getSize() && streamer.getState() == eStateOk; ++i) {
      streamer.getContext();
      K key{};
      CSimpleAttribute<K> keyAttribute("Key", &key);
      streamer.doReadSimpleAttribute(keyAttribute);
      IComplexType* slot = nullptr;
      CComplexAttribute value("Value", &slot, factory_);
      const std::size_t mark = referenceMark(streamer);
      streamer.doReadComplexAttribute(value);
      // A key met twice keeps its first object; a value of another class is
      // left out.
      T* typed = dynamic_cast<T*>(slot);
      const bool inserted = typed != nullptr && map_->emplace(key, typed).second;
      if (!inserted) {
        dropReferencesFrom(streamer, mark);
        delete slot;
        if (typed == nullptr) traceMapValueFailed(getName());
      }
      streamer.releaseContext();
    }
    return streamer;
  }

  IOutputStreamer& write(IOutputStreamer& streamer) override {
    for (auto& [key, object] : *map_) {
      ISerContext& context = streamer.getContext();
      K keyCopy = key;
      CSimpleAttribute<K> keyAttribute("Key", &keyCopy);
      CComplexAttribute value("Value", object);
      writeMapEntry(streamer, context, keyAttribute, value);
      streamer.releaseContext();
    }
    return streamer;
  }

 private:
  IComplexTypeFactory* factory_;
  std::map<K, T*>* map_;
};

// An ordered list of float pairs: M offers clear(), add(key, value) and
// iteration over pairs with first and second.
template <class M>
class CSimpleMap final : public ICollectionAttribute {
 public:
  CSimpleMap(const char* name, M* map)
      : ICollectionAttribute(name, static_cast<std::int32_t>(map->size())), map_(map) {}

  IInputStreamer& read(IInputStreamer& streamer) override {
    map_->clear();
    for (std::int32_t i = 0; i < getSize() && streamer.getState() == eStateOk; ++i) {
      streamer.getContext();
      float key = 0;
      float value = 0;
      CSimpleAttribute<float> keyAttribute("Key", &key);
      CSimpleAttribute<float> valueAttribute("Value", &value);
      streamer.doReadSimpleAttribute(keyAttribute);
      streamer.doReadSimpleAttribute(valueAttribute);
      map_->add(key, value);
      streamer.releaseContext();
    }
    return streamer;
  }

  IOutputStreamer& write(IOutputStreamer& streamer) override {
    for (const auto& pair : *map_) {
      ISerContext& context = streamer.getContext();
      float key = pair.first;
      float value = pair.second;
      CSimpleAttribute<float> keyAttribute("Key", &key);
      CSimpleAttribute<float> valueAttribute("Value", &value);
      writeMapEntry(streamer, context, keyAttribute, valueAttribute);
      streamer.releaseContext();
    }
    return streamer;
  }

 private:
  M* map_;
};

}  // namespace SERI
