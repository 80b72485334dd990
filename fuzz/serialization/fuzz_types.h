// The object the serialization fuzz targets read: one of every simple value
// type, optional values, embedded and created objects, simple and complex
// collections, maps, a float-pair list, a reference and a tree that nests as
// deep as its input says.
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
#include "serialization/seri/simple_attribute.h"

namespace fuzztypes {

// Keeps the object id for the types below, so that they only supply a class name and their
// attributes. An id stays 0 until a stream or fill sets it.
class CObject : public SERI::IComplexType {
 public:
  std::uint16_t getObjectId() const override { return id; }
  void setObjectId(std::uint16_t value) override { id = value; }
  std::uint16_t id = 0;
};

// Not final, because a label is a point too: a CPoint pointer in the root's containers may hold
// either class.
class CPoint : public CObject {
 public:
  const char* getClassName() const override { return "FZ::CPoint"; }
  // Reading and writing both go through describe, which binds names to the addresses of members. A
  // member left out here would be neither stored nor missed by the round-trip check, since that
  // compares only what was written.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> ax("X", &x);
    context.addSimple(ax);
    SERI::CSimpleAttribute<float> ay("Y", &y);
    context.addSimple(ay);
  }
  std::int32_t x = 0;
  float y = 0;
};

class CLabel final : public CPoint {
 public:
  const char* getClassName() const override { return "FZ::CLabel"; }
  void describe(SERI::ISerContext& context) override {
    // The point's attributes come first, so a label's record starts with X and Y just as a plain
    // point's does.
    CPoint::describe(context);
    SERI::CSimpleAttribute<std::string> t("Text", &text);
    context.addSimple(t);
    SERI::CSimpleAttribute<BTI::CByteArray> b("Bytes", &bytes);
    context.addSimple(b);
  }
  std::string text;
  BTI::CByteArray bytes;
};

class CTree final : public CObject {
 public:
  // The tree owns its children. Deleting one deletes its own children in turn, so the recursion
  // goes as deep as the tree is nested.
  ~CTree() override {
    for (CTree* child : children) delete child;
  }
  const char* getClassName() const override { return "FZ::CTree"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int16_t> v("Value", &value);
    context.addSimple(v);
    // Each child is itself a CTree and describes its own children, which is how the input decides
    // the depth.
    SERI::CComplexCollection<CTree> c("Children", &children, &SERI::CGlobalFactory::getInstance());
    context.addCollection(c);
  }
  std::int16_t value = 0;
  std::vector<CTree*> children;
};

// Keeps pairs in the order they were added, with repeated keys and NaN keys intact. A std::map
// would sort them and drop duplicates, so the written form could differ from what was read.
class CPairs {
 public:
  void clear() { pairs_.clear(); }
  void add(float k, float v) { pairs_.emplace_back(k, v); }
  std::size_t size() const { return pairs_.size(); }
  auto begin() const { return pairs_.begin(); }
  auto end() const { return pairs_.end(); }

 private:
  std::vector<std::pair<float, float>> pairs_;
};

class CRef final : public SERI::IReference {
 public:
  // The second text is the name under which CRoot describes its points.
  CRef() : IReference("FZ::CRef", "Points") {}
  // Released here rather than left to the base destructor, because virtual calls still reach the
  // overrides of CRef at this stage.
  ~CRef() override { releaseObject(); }
  SERI::IComplexType* createObject() override { return new CPoint; }
};

class CRoot final : public CObject {
 public:
  CRoot() = default;
  // The root owns objects through raw pointers, so a member-wise copy would delete them twice.
  CRoot(const CRoot&) = delete;
  CRoot& operator=(const CRoot&) = delete;
  // Deletes only what is held by pointer; origin, ref and tree are members and go by themselves.
  // Deleting a label through a CPoint pointer works because the destructor is virtual, and a null
  // extra is harmless.
  ~CRoot() override {
    delete extra;
    for (CPoint* p : points) delete p;
    for (auto& [k, v] : byName) delete v;
    for (auto& [k, v] : byId) delete v;
    for (auto& [k, v] : trees) delete v;
  }

  const char* getClassName() const override { return "FZ::CRoot"; }
  std::int32_t getVersion() const override { return 1; }
  void describe(SERI::ISerContext& context) override {
    SERI::IComplexTypeFactory* factory = &SERI::CGlobalFactory::getInstance();
    SERI::CSimpleAttribute<std::string> aText("Text", &text);
    context.addSimple(aText);
    SERI::CSimpleAttribute<std::uint32_t> aULong("ULong", &ulongValue);
    context.addSimple(aULong);
    SERI::CSimpleAttribute<bool> aBool("Bool", &boolValue);
    context.addSimple(aBool);
    SERI::CSimpleAttribute<std::uint16_t> aUShort("UShort", &ushortValue);
    context.addSimple(aUShort);
    SERI::CSimpleAttribute<double> aDouble("Double", &doubleValue);
    context.addSimple(aDouble);
    SERI::CSimpleAttribute<char> aChar("Char", &charValue);
    context.addSimple(aChar);
    SERI::CSimpleAttribute<std::uint8_t> aUChar("UChar", &ucharValue);
    context.addSimple(aUChar);
    SERI::CSimpleAttribute<SERI::CFixedPoint> aFixed("Fixed", &fixed);
    context.addSimple(aFixed);
    // The default passed here equals the member's initial value, so a fresh root holds the
    // default. Change the two together; the same goes for the optional text below.
    SERI::CSimpleOptionalAttribute<std::int32_t> oLong("OptLong", &optLong, 7);
    context.addSimple(oLong);
    SERI::CSimpleOptionalAttribute<std::string> oText("OptText", &optText, std::string("x"));
    context.addSimple(oText);
    SERI::CComplexAttribute aOrigin("Origin", &origin);
    context.addComplex(aOrigin);
    // Unlike origin, which exists already and needs no factory, this passes the address of a
    // pointer and the factory that creates the object for it.
    SERI::CComplexAttribute aExtra("Extra", &extra, factory);
    context.addComplex(aExtra);
    SERI::CSimpleCollection<std::vector<std::int32_t>> aLongs("Longs", &longs);
    context.addCollection(aLongs);
    SERI::CSimpleCollection<std::deque<std::uint16_t>> aIds("Ids", &ids);
    context.addCollection(aIds);
    SERI::CSimpleCollection<std::vector<std::string>> aNames("Names", &names);
    context.addCollection(aNames);
    SERI::CSimpleCollection<std::vector<double>> aDoubles("Doubles", &doubles);
    context.addCollection(aDoubles);
    SERI::CComplexCollection<CPoint> aPoints("Points", &points, factory);
    context.addCollection(aPoints);
    SERI::CComplexMap<std::string, CPoint> aByName("ByName", &byName, factory);
    context.addCollection(aByName);
    SERI::CComplexMap<std::uint16_t, CPoint> aById("ById", &byId, factory);
    context.addCollection(aById);
    SERI::CComplexMap<std::uint32_t, CTree> aTrees("Trees", &trees, factory);
    context.addCollection(aTrees);
    SERI::CSimpleMap<CPairs> aPairs("Pairs", &pairs);
    context.addCollection(aPairs);
    SERI::CComplexAttribute aRef("Ref", &ref);
    context.addComplex(aRef);
    SERI::CComplexAttribute aTree("Tree", &tree);
    context.addComplex(aTree);
    SERI::CSimpleAttribute<std::int16_t> aTail("Tail", &tail);
    context.addSimple(aTail);
  }

  std::string text;
  std::uint32_t ulongValue = 0;
  bool boolValue = false;
  std::uint16_t ushortValue = 0;
  double doubleValue = 0;
  char charValue = 0;
  std::uint8_t ucharValue = 0;
  SERI::CFixedPoint fixed;
  std::int32_t optLong = 7;
  std::string optText = "x";
  CPoint origin;
  // Owned, and null until an object is read or assigned.
  SERI::IComplexType* extra = nullptr;
  std::vector<std::int32_t> longs;
  std::deque<std::uint16_t> ids;
  std::vector<std::string> names;
  std::vector<double> doubles;
  std::vector<CPoint*> points;
  std::map<std::string, CPoint*> byName;
  std::map<std::uint16_t, CPoint*> byId;
  std::map<std::uint32_t, CTree*> trees;
  CPairs pairs;
  CRef ref;
  CTree tree;
  std::int16_t tail = 0;
};

// Must run before the first read, since the factory can create only classes it knows. Each name
// has to match the getClassName of its class.
inline void registerTypes() {
  // A local static is initialized once, so calling this for every input registers the creators
  // only the first time.
  static const bool done = [] {
    SERI::CGlobalFactory& f = SERI::CGlobalFactory::getInstance();
    f.registerCreator("FZ::CPoint", []() -> SERI::IComplexType* { return new CPoint; });
    f.registerCreator("FZ::CLabel", []() -> SERI::IComplexType* { return new CLabel; });
    f.registerCreator("FZ::CTree", []() -> SERI::IComplexType* { return new CTree; });
    f.registerCreator("FZ::CRoot", []() -> SERI::IComplexType* { return new CRoot; });
    return true;
  }();
  (void)done;
}

// A root with one of everything, for seeds and benchmarks.
inline void fill(CRoot& r) {
  // Expects a fresh root: the assignments below replace pointers without deleting old objects. The
  // root takes ownership of everything created here.
  r.id = 5;
  r.text = "text \"quoted\" \\";
  // Above 2147483647, so it fails to survive any path that treats it as signed; 65000 and 200
  // below do the same for 16 and 8 bits.
  r.ulongValue = 4000000000u;
  r.boolValue = true;
  r.ushortValue = 65000;
  // Six decimals print this as zero, so a text form changes it on the first pass and keeps it
  // afterwards.
  r.doubleValue = -1.25e-7;
  r.charValue = 'c';
  r.ucharValue = 200;
  r.fixed.raw = 5120;
  // Equal to the default, while optText differs from its own, so both cases of an optional value
  // occur.
  r.optLong = 7;
  r.optText = "opt";
  r.origin.x = 3;
  r.origin.y = 0.5f;
  auto* label = new CLabel;
  label->text = "label";
  // The length is given because the bytes are binary; 4 leaves out the literal's terminating zero.
  label->bytes = BTI::CByteArray("\x01\x02\x03\xFF", 4);
  r.extra = label;
  r.longs = {1, -2, 3};
  r.ids = {10, 20};
  r.names = {"n1", ""};
  r.doubles = {0.0, 1.5};
  // One object of each class, so the stored class name matters when the list is read back.
  r.points = {new CPoint, new CLabel};
  r.byName = {{"a", new CPoint}, {"b", new CLabel}};
  r.byId = {{1, new CPoint}};
  auto* tree = new CTree;
  tree->children = {new CTree, new CTree};
  r.trees = {{99, tree}};
  r.pairs.add(1.0f, 2.0f);
  // No object filled here is given id 3: the root has 5 and the others keep 0.
  r.ref.setReferencedObjectId(3);
  r.tree.value = 1;
  r.tree.children = {new CTree};
  r.tail = -1;
}

}  // namespace fuzztypes
