// The laboratory: a store in which the profile's money buys the objects of
// the laboratory file. An ordinary object, once bought, stands in the
// picture at its place with its permanent glows; an artefact can be bought
// again and again into the location's inventory. An object is offered in
// the strip "shoping" only when every object it depends on is bought.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/MediaHolders.h"
#include "gui/XDialog.h"
#include "media/ScaleFadeEffect.h"
#include "xml/LaboratoryDesc.h"

class IOfferStrip;
class engQuadSprite;
class engResourceSet;

class CLaboratoryDialog : public CXDialog {
 public:
  CLaboratoryDialog();
  ~CLaboratoryDialog() override;

  // Reads the laboratory file, subscribes "button_buy" and takes the
  // background "spt_back_lab" from the main resources.
  bool Init() override;
  // Shows the dialog and builds the offer.
  void Show() override;
  // Money, the price of the offer under the mouse or last pressed (first
  // font when affordable), the selection, "button_buy", and the permanent
  // glows kept burning.
  void Update(float dt) override;
  // Background, purchase effects, placed objects with their glows, then the
  // dialog.
  void Render() override;

  // Reads the file (disk, else the pack) and makes the resource set from its
  // Resources script, which gives the icons, the bench pictures and the
  // glows. False when the file cannot be read.
  bool LoadLaboratory(const char* path = kLaboratoryPath);
  // An object of exactly that name whose price the profile's money covers.
  bool CanBuy(const std::string& name) const;
  TLabDesc* FindObject(const std::string& name);
  // Every object it depends on has a purchase entry.
  bool AreDependenciesBought(const TLabDesc& object) const;
  // Refills the strip: objects not yet bought, and artefacts, whose
  // dependencies are bought; bought ordinary objects are placed instead.
  void BuildList();
  // Buys the selected object; nothing without one.
  void Buy();

  const TLaboratoryDesc& GetDesc() const { return m_Desc; }
  TLabDesc* GetSelected() const { return m_Selected; }
  // The purchase effect of that object; null when none was made.
  const CScaleFadeEffect* GetEffect(const std::string& name) const;
  // The emitters of that object's permanent glows, in file order.
  std::vector<int> GetGlowEmitters(const std::string& name) const;

 private:
  // What the dialog keeps beside each object of the file.
  struct TLabRuntime {
    std::vector<CEmitterHolder> glows;
    std::unique_ptr<CScaleFadeEffect> effect;
    engVector effectPos;
  };

  IOfferStrip* Strip() const;
  int IndexOf(const TLabDesc& object) const;
  static void OnBuy(void* sender, void* context);

  TLaboratoryDesc m_Desc;
  std::vector<TLabRuntime> m_Runtime;  // one per object, in file order
  std::unique_ptr<engResourceSet> m_Resources;
  TLabDesc* m_Selected = nullptr;
  // The offer the last press landed on: it stays priced and selected while
  // the mouse goes to the buy button. The strip, inside a modal dialog,
  // keeps no selection of its own.
  std::string m_Pressed;
  engQuadSprite* m_Back = nullptr;
};
