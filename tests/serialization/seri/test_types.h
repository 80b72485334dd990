// Complex types shared by the serialization tests: one of every simple value
// type, optional values, nested objects, collections, maps and references.
// Each registers with the global factory under a name of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/reference.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace seritest {

// Object id and version kept by the object, as messages and commands do.
class CTestObject : public SERI::IComplexType {
 public:
  std::uint16_t getObjectId() const override { return id; }
  void setObjectId(std::uint16_t value) override { id = value; }
  // Any version is accepted, so a version difference alone never makes these objects refuse to be
  // read.
  bool setReadVersion(std::int32_t value) override {
    readVersion = value;
    return true;
  }

  std::uint16_t id = 0;
  // Stays -1 until setReadVersion is called.
  std::int32_t readVersion = -1;
};

// No attributes at all.
class CEmpty final : public CTestObject {
 public:
  const char* getClassName() const override { return "TST::CEmpty"; }
  void describe(SERI::ISerContext&) override {}
};

// The worked example of the text form: a long Speed and a string Name.
class CCfg final : public CTestObject {
 public:
  const char* getClassName() const override { return "CCfg"; }
  // The same method serves writing and reading, because each attribute carries a pointer to the
  // member. The text form follows the order of these calls, so swapping two of them changes the
  // stream. The attributes are locals and last only as long as this call.
  void describe(SERI::ISerContext& context) override {
    // The local has the name of the member and hides it, so the member has to be reached through
    // this.
    SERI::CSimpleAttribute<std::int32_t> speed("Speed", &this->speed);
    context.addSimple(speed);
    SERI::CSimpleAttribute<std::string> name("Name", &this->name);
    context.addSimple(name);
  }
  std::int32_t speed = 0;
  std::string name;
};

// A different class with the same layout, for class-name mismatches.
class COtherCfg final : public CTestObject {
 public:
  const char* getClassName() const override { return "COtherCfg"; }
  std::int32_t getVersion() const override { return 7; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> speed("Speed", &this->speed);
    context.addSimple(speed);
    SERI::CSimpleAttribute<std::string> name("Name", &this->name);
    context.addSimple(name);
  }
  std::int32_t speed = 0;
  std::string name;
};

// A nested element; derived classes are created by name.
class CPoint : public CTestObject {
 public:
  // The constructor with two arguments suppresses the implicit default one, which the creator
  // registered for this class and CPointRef::createObject both need.
  CPoint() = default;
  CPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}
  const char* getClassName() const override { return "TST::CPoint"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> ax("X", &x);
    context.addSimple(ax);
    SERI::CSimpleAttribute<std::int32_t> ay("Y", &y);
    context.addSimple(ay);
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A derived element whose base attributes come first.
class CNamedPoint final : public CPoint {
 public:
  const char* getClassName() const override { return "TST::CNamedPoint"; }
  void describe(SERI::ISerContext& context) override {
    // X and Y are put into the stream before Label. Leaving this call out would lose them for
    // objects of the derived class, since the override replaces the base method.
    CPoint::describe(context);
    SERI::CSimpleAttribute<std::string> label("Label", &this->label);
    context.addSimple(label);
  }
  std::string label;
};

// Registered with the factory, but not a CPoint.
class CStranger final : public CTestObject {
 public:
  const char* getClassName() const override { return "TST::CStranger"; }
  void describe(SERI::ISerContext&) override {}
};

// Every simple value type, and optional values.
class CAllValues final : public CTestObject {
 public:
  const char* getClassName() const override { return "TST::CAllValues"; }
  void describe(SERI::ISerContext& context) override {
    // Each block binds one value type to one member. The names are part of the text form, where
    // they are checked on reading, so renaming one makes stored text unreadable.
    SERI::CSimpleAttribute<std::string> aText("Text", &text);
    context.addSimple(aText);
    SERI::CSimpleAttribute<std::int32_t> aLong("Long", &longValue);
    context.addSimple(aLong);
    SERI::CSimpleAttribute<std::uint32_t> aULong("ULong", &ulongValue);
    context.addSimple(aULong);
    SERI::CSimpleAttribute<bool> aBool("Bool", &boolValue);
    context.addSimple(aBool);
    SERI::CSimpleAttribute<std::uint16_t> aUShort("UShort", &ushortValue);
    context.addSimple(aUShort);
    SERI::CSimpleAttribute<float> aFloat("Float", &floatValue);
    context.addSimple(aFloat);
    SERI::CSimpleAttribute<double> aDouble("Double", &doubleValue);
    context.addSimple(aDouble);
    SERI::CSimpleAttribute<std::int16_t> aShort("Short", &shortValue);
    context.addSimple(aShort);
    SERI::CSimpleAttribute<BTI::CByteArray> aBytes("Bytes", &bytes);
    context.addSimple(aBytes);
    SERI::CSimpleAttribute<char> aChar("Char", &charValue);
    context.addSimple(aChar);
    SERI::CSimpleAttribute<std::uint8_t> aUChar("UChar", &ucharValue);
    context.addSimple(aUChar);
    SERI::CSimpleAttribute<SERI::CFixedPoint> aFixed("Fixed", &fixed);
    context.addSimple(aFixed);
    // The third argument of an optional attribute is its default. It equals the initial value of
    // the member declared below, "none" for optText and 1.0 for optFloat, so a fresh object holds
    // the defaults. Change the two places together.
    SERI::CSimpleOptionalAttribute<bool> oBool("OptBool", &optBool, false);
    context.addSimple(oBool);
    SERI::CSimpleOptionalAttribute<std::int32_t> oLong("OptLong", &optLong, 0);
    context.addSimple(oLong);
    SERI::CSimpleOptionalAttribute<std::string> oText("OptText", &optText, std::string("none"));
    context.addSimple(oText);
    SERI::CSimpleOptionalAttribute<float> oFloat("OptFloat", &optFloat, 1.0f);
    context.addSimple(oFloat);
  }
  std::string text;
  std::int32_t longValue = 0;
  std::uint32_t ulongValue = 0;
  bool boolValue = false;
  std::uint16_t ushortValue = 0;
  float floatValue = 0;
  double doubleValue = 0;
  std::int16_t shortValue = 0;
  BTI::CByteArray bytes;
  char charValue = 0;
  std::uint8_t ucharValue = 0;
  SERI::CFixedPoint fixed;
  bool optBool = false;
  std::int32_t optLong = 0;
  std::string optText = "none";
  float optFloat = 1.0f;
};

// An ordered list of float pairs, as the sewing controller keeps its tables.
class CPairList {
 public:
  void clear() { pairs_.clear(); }
  // Pairs are appended without looking for the key: order is kept, and adding the same key twice
  // gives two entries, unlike a std::map.
  void add(float key, float value) { pairs_.emplace_back(key, value); }
  std::size_t size() const { return pairs_.size(); }
  auto begin() const { return pairs_.begin(); }
  auto end() const { return pairs_.end(); }
  // Compares size, order and the exact float values. That suits values such as 0.5 and -4, which
  // come through the text form without rounding.
  bool operator==(const CPairList&) const = default;

 private:
  std::vector<std::pair<float, float>> pairs_;
};

// A reference to a CPoint stored elsewhere.
class CPointRef final : public SERI::IReference {
 public:
  CPointRef() : IReference("TST::CPointRef", "Points") {}
  // Makes a plain CPoint directly, whereas the points in CContainer get their class from the
  // factory by name.
  SERI::IComplexType* createObject() override { return new CPoint; }
};

// Nested objects, collections, maps and a reference.
class CContainer final : public CTestObject {
 public:
  CContainer() = default;
  ~CContainer() override { clear(); }
  // The object owns raw pointers. A copy would share them, and both destructors would delete the
  // same objects.
  CContainer(const CContainer&) = delete;
  CContainer& operator=(const CContainer&) = delete;

  const char* getClassName() const override { return "TST::CContainer"; }
  std::int32_t getVersion() const override { return 2; }
  // Covers each kind of entry a context accepts. The text tests compare the whole output, so
  // adding, moving or renaming an entry here means changing the expected text as well.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> aCount("Count", &count);
    context.addSimple(aCount);
    // The object is embedded, so it exists before reading starts and needs no factory, unlike the
    // pointer that follows.
    SERI::CComplexAttribute aOrigin("Origin", &origin);
    context.addComplex(aOrigin);
    // The address of the pointer is passed, so that reading can set it. The factory creates the
    // class named in the stream, and a null pointer is written as NULL.
    SERI::CComplexAttribute aExtra("Extra", &extra, &SERI::CGlobalFactory::getInstance());
    context.addComplex(aExtra);
    SERI::CSimpleCollection<std::vector<std::int32_t>> aValues("Values", &values);
    context.addCollection(aValues);
    SERI::CSimpleCollection<std::deque<std::uint16_t>> aIds("Ids", &ids);
    context.addCollection(aIds);
    SERI::CSimpleCollection<std::vector<std::string>> aNames("Names", &names);
    context.addCollection(aNames);
    // With the factory an element can be of a derived class: a CNamedPoint among the points comes
    // back as a CNamedPoint, not cut down to a CPoint.
    SERI::CComplexCollection<CPoint> aPoints("Points", &points, &SERI::CGlobalFactory::getInstance());
    context.addCollection(aPoints);
    SERI::CComplexMap<std::string, CPoint> aByName("ByName", &byName,
                                                   &SERI::CGlobalFactory::getInstance());
    context.addCollection(aByName);
    SERI::CComplexMap<std::uint16_t, CPoint> aById("ById", &byId,
                                                   &SERI::CGlobalFactory::getInstance());
    context.addCollection(aById);
    // Keys and values are plain floats, so there is nothing to create and no factory is passed.
    SERI::CSimpleMap<CPairList> aTable("Table", &table);
    context.addCollection(aTable);
    SERI::CComplexAttribute aRef("Ref", &ref);
    context.addComplex(aRef);
    SERI::CSimpleAttribute<std::string> aTail("Tail", &tail);
    context.addSimple(aTail);
  }

  // Frees the objects held by pointer and leaves count, origin, values, ids, names, table and tail
  // as they are. Pointers are reset and containers emptied, so the destructor can run after an
  // explicit call without deleting twice.
  void clear() {
    delete extra;
    extra = nullptr;
    for (CPoint* p : points) delete p;
    points.clear();
    for (auto& [k, v] : byName) delete v;
    byName.clear();
    for (auto& [k, v] : byId) delete v;
    byId.clear();
    ref.releaseObject();
  }

  std::int32_t count = 0;
  CPoint origin;
  // Owned, may be null, and may be of a class unrelated to CPoint. It is deleted through the
  // interface, which relies on the virtual destructor there.
  SERI::IComplexType* extra = nullptr;
  std::vector<std::int32_t> values;
  std::deque<std::uint16_t> ids;
  std::vector<std::string> names;
  // Owned, as are the values of the two maps below. An object put into two of these containers
  // would be deleted twice.
  std::vector<CPoint*> points;
  std::map<std::string, CPoint*> byName;
  std::map<std::uint16_t, CPoint*> byId;
  CPairList table;
  CPointRef ref;
  std::string tail;
};

// A tree whose children are trees: nesting as deep as the input says.
class CTreeNode final : public CTestObject {
 public:
  ~CTreeNode() override {
    // Each child deletes its own children in turn, so the depth of the call stack during
    // destruction follows the depth of the tree.
    for (CTreeNode* child : children) delete child;
  }
  const char* getClassName() const override { return "TST::CTreeNode"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> aValue("Value", &value);
    context.addSimple(aValue);
    // Only the direct children are listed. Deeper levels come from the describe of each child, one
    // nested call for each level.
    SERI::CComplexCollection<CTreeNode> aChildren("Children", &children,
                                                  &SERI::CGlobalFactory::getInstance());
    context.addCollection(aChildren);
  }
  std::int32_t value = 0;
  std::vector<CTreeNode*> children;
};

// Fills a container with one of everything.
inline void fillContainer(CContainer& c) {
  // Expects a fresh container. The assignments to extra, points and the maps would drop earlier
  // objects without deleting them, and table.add appends, so a second call would leave four pairs
  // in the table.
  c.count = 42;
  c.origin = CPoint(1, -2);
  auto* named = new CNamedPoint;
  named->x = 5;
  // The member y is not set and keeps its 0, which the expected text shows as Y=0.
  named->label = "five";
  c.extra = named;
  c.values = {1, 2, 3};
  c.ids = {7, 8};
  // The quote in the second name makes the text form use its escape, giving "b\"c" there.
  c.names = {"a", "b\"c"};
  // The two elements differ in class, so the stream has to name the class of each one. The second
  // keeps its defaults, with an empty label.
  c.points = {new CPoint(10, 11), new CNamedPoint};
  c.byName = {{"left", new CPoint(-1, 0)}, {"right", new CPoint(1, 0)}};
  c.byId = {{3, new CPoint(3, 3)}};
  c.table.add(0.5f, 1.5f);
  c.table.add(2.0f, -4.0f);
  c.ref.setAlias("Points");
  c.ref.setReferencedObjectId(9);
  c.tail = "end";
}

// Registers the classes above with the global factory, once per process.
void registerTestTypes();

}  // namespace seritest
