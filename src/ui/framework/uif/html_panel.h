// The panel that shows help pages, and the item classes of its HTML subset:
// one class per element it knows, a generic element for every other name,
// and text runs.
//
// Threads: the screen window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/model.h"

namespace UIF {

class CUIFLoadableBitmapProvider;

class CUIFHTMLPanel {
 public:
  // An element: its name (empty for the generic prototype, which takes the
  // name from the text) and everything between the name and the '>' of its
  // start tag.
  class CItemDefault : public CUIFHTMLItem {
   public:
    explicit CItemDefault(std::string_view name = {}) : name_(name) {}
    std::string_view getAttributes() override { return attributes_; }
    CUIFHTMLItem* clone() override { return new CItemDefault(name_); }
    std::size_t parse(const char* text, std::size_t length) override;
    const std::string& getName() const noexcept { return name_; }

   private:
    std::string name_;
    std::string attributes_;
  };

  class CItemImg : public CItemDefault, public IUIFBitmapCB {
   public:
    CItemImg() : CItemDefault("img") {}
    ~CItemImg() override;
    CUIFHTMLItem* clone() override { return new CItemImg; }
    std::size_t parse(const char* text, std::size_t length) override;
    CUIFLoadableBitmapProvider* getProvider() const noexcept { return provider_; }

   private:
    CUIFLoadableBitmapProvider* provider_ = nullptr;
  };

  // Takes no room; stands where its image is.
  class CItemMap : public CItemDefault {
   public:
    CItemMap() : CItemDefault("map") {}
    CUIFHTMLItem* clone() override { return new CItemMap; }
    std::int16_t getHeight() override;
    void getPosition(std::int16_t& x, std::int16_t& y) override;
    std::int16_t getWidth() override;
    void resolve() override;
    CUIFHTMLItem* getImage() const noexcept { return image_; }

   private:
    CUIFHTMLItem* image_ = nullptr;
  };

  // A rectangle of an image map, in the image's coordinates.
  class CItemArea : public CItemDefault {
   public:
    CItemArea() : CItemDefault("area") {}
    CUIFHTMLItem* clone() override { return new CItemArea; }
    std::size_t parse(const char* text, std::size_t length) override;
  };

  class CItemBR : public CItemDefault {
   public:
    CItemBR() : CItemDefault("br") {}
    CUIFHTMLItem* clone() override { return new CItemBR; }
  };

  class CItemLI : public CItemDefault {
   public:
    CItemLI() : CItemDefault("li") {}
    CUIFHTMLItem* clone() override { return new CItemLI; }
    int getBulletIndent() const noexcept { return bulletIndent_; }

   private:
    int bulletIndent_ = 20;
  };

  class CItemUL : public CItemDefault {
   public:
    CItemUL() : CItemDefault("ul") {}
    CUIFHTMLItem* clone() override { return new CItemUL; }
  };

  class CItemTable : public CItemDefault {
   public:
    CItemTable() : CItemDefault("table") {}
    CUIFHTMLItem* clone() override { return new CItemTable; }
  };

  class CItemTR : public CItemDefault {
   public:
    CItemTR() : CItemDefault("tr") {}
    CUIFHTMLItem* clone() override { return new CItemTR; }
  };

  class CItemFont : public CItemDefault {
   public:
    CItemFont() : CItemDefault("font") {}
    CUIFHTMLItem* clone() override { return new CItemFont; }
  };

  class CItemP : public CItemDefault {
   public:
    CItemP() : CItemDefault("p") {}
    CUIFHTMLItem* clone() override { return new CItemP; }
  };

  class CItemB : public CItemDefault {
   public:
    CItemB() : CItemDefault("b") {}
    CUIFHTMLItem* clone() override { return new CItemB; }
  };

  class CItemA : public CItemDefault {
   public:
    CItemA() : CItemDefault("a") {}
    CUIFHTMLItem* clone() override { return new CItemA; }
  };

  // A run of text up to the next tag, its entities decoded.
  class CItemText : public CUIFHTMLItem, public CUIFModelCB {
   public:
    CUIFHTMLItem* clone() override { return new CItemText; }
    std::size_t parse(const char* text, std::size_t length) override;
    const std::string& getText() const noexcept { return text_; }

   private:
    std::string text_;
  };
};

}  // namespace UIF
