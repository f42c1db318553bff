// Reading interface files: layer files, control files with their states,
// and every "ctrl" with its standard properties and named parameters. A file
// is built into a container of its own (with the sub-containers of the files
// it names) and installed only when it is whole; a refused file is logged
// with its name and reason and leaves nothing behind.
#include <tinyxml.h>

#include <algorithm>
#include <string_view>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/ResourceSet.h"
#include "engine/XmlText.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiWalk.h"
#include "platform/files/PathResolver.h"
#include "platform/modules/VfsModule.h"
#include "platform/text/AsciiCase.h"

namespace {

// Only logs; the caller still has to return false. Without an engine the refusal is silent.
void Refuse(const char* path, const char* reason) {
  if (g_Engine)
    g_Engine->System_LogRefusal("Interface file %s refused: %s", path ? path : "(none)", reason);
}

// Reads and parses a file with a "gui" root; false (logged) otherwise. The
// file resolver's rule applies to the name itself: no absolute or ".."
// names.
bool ReadGuiDocument(const char* path, TiXmlDocument& document, const TiXmlElement*& root) {
  if (!path) {
    Refuse(path, "no file name");
    return false;
  }
  // Checked after the null test and before any read, so a refused name never reaches the file
  // system.
  if (const char* why = PathResolver::RefusalReason(path)) {
    Refuse(path, why);
    return false;
  }
  void* data = VfsReadFile(path);
  if (!data) {
    Refuse(path, "not read: missing");
    return false;
  }
  const bool parsed = ParseXmlData(path, static_cast<const char*>(data), document);
  // Freed before the result is looked at, so the success and the failure path both give the data
  // back.
  VfsFreeFile(data);
  if (!parsed) {
    Refuse(path, "does not parse");
    return false;
  }
  // The root points into the document, so the caller's document has to outlive every element taken
  // from it.
  root = document.FirstChildElement("gui");
  if (!root) {
    Refuse(path, "no \"gui\" root");
    return false;
  }
  return true;
}

// Never answers null: a missing element and one without text both read as empty text, so callers
// can chain FirstChildElement without testing. The text belongs to the document.
const char* TextOf(const TiXmlElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

int IntOf(const TiXmlElement* element) { return LeadingInt(TextOf(element)); }

float FloatOf(const TiXmlElement* element) { return LeadingFloat(TextOf(element)); }

// Unlike FloatOf, this needs a non-null element. TinyXML gives null for a missing attribute, and
// that null is what LeadingFloat then receives.
float AttributeFloat(const TiXmlElement* element, const char* name) {
  return LeadingFloat(element->Attribute(name));
}

engVector AttributePoint(const TiXmlElement* element) {
  return {AttributeFloat(element, "x"), AttributeFloat(element, "y")};
}

// Files one layer load may read in all, itself and its control files.
constexpr int kMaxFilesPerLoad = 256;

// The same data file, as the file system finds it: either separator, any
// letter case.
bool SameFileName(std::string_view a, std::string_view b) {
  // Compared character by character, so "Data\Gui\A.xml" equals "data/gui/a.xml", while spellings
  // of different length never match.
  if (a.size() != b.size()) return false;
  const auto normal = [](char c) { return c == '\\' ? '/' : AsciiLower(c); };
  for (size_t i = 0; i < a.size(); ++i)
    if (normal(a[i]) != normal(b[i])) return false;
  return true;
}

// Pushes the pending sub-containers and the name of one file for the time it
// loads.
class CLoadScope {
 public:
  CLoadScope(std::vector<std::map<int, std::unique_ptr<CGuiContainer>>*>& stack,
             std::map<int, std::unique_ptr<CGuiContainer>>* pending,
             std::vector<std::string>& names, const char* path)
      : m_Stack(stack), m_Names(names) {
    // Both stacks grow and shrink together, and the destructor pops them on every early return.
    // The path must not be null, as a string is built from it; the loaders open the scope only
    // after ReadGuiDocument has refused a null one. The pending map has to outlive the scope.
    m_Stack.push_back(pending);
    m_Names.emplace_back(path);
  }
  ~CLoadScope() {
    m_Stack.pop_back();
    m_Names.pop_back();
  }
  CLoadScope(const CLoadScope&) = delete;
  CLoadScope& operator=(const CLoadScope&) = delete;

 private:
  std::vector<std::map<int, std::unique_ptr<CGuiContainer>>*>& m_Stack;
  std::vector<std::string>& m_Names;
};

}  // namespace

bool CGuiManager::ReadContainerHead(const TiXmlElement* root, CGuiContainer& container,
                                    const char* path) {
  const char* resources = TextOf(root->FirstChildElement("Resources"));
  if (!*resources) {
    Refuse(path, "no \"Resources\"");
    return false;
  }
  // The script's name comes from the file's text, so it gets the same rule as the file's own name.
  // Two lines are logged: one names the script, the other the interface file.
  if (const char* why = PathResolver::RefusalReason(resources)) {
    if (g_Engine) g_Engine->System_LogRefusal("Resource script %s refused: %s", resources, why);
    Refuse(path, "its \"Resources\" is refused");
    return false;
  }
  const TiXmlElement* pos = root->FirstChildElement("pos");
  if (!pos) {
    Refuse(path, "no \"pos\"");
    return false;
  }
  // The container is changed only after every check has passed.
  container.SetOffset(AttributePoint(pos));
  container.SetResources(std::make_shared<engResourceSet>(resources));
  return true;
}

bool CGuiManager::LoadLayerFile(int layer, const char* path) {
  CGuiWalk walk;
  if (layer < 0 || layer >= kGuiLayerCount) {
    Refuse(path, "no such layer");
    return false;
  }
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  // Only the outermost load starts the count again; files loaded from within it add to the same
  // total.
  if (m_Loading.empty()) m_FilesRead = 0;
  ++m_FilesRead;
  if (!ReadGuiDocument(path, document, root)) return false;

  // Built apart from m_Layers, so each return below leaves the old layer's container in its slot.
  auto fresh = std::make_unique<CGuiContainer>(
      layer, root->Attribute("name") ? root->Attribute("name") : "");
  Pending pending;
  {
    // While the scope is open, the sub-containers of the files named by these controls go into
    // pending. On an early return they are destroyed with it and no layer ever sees them.
    CLoadScope scope(m_Loading, &pending, m_LoadingNames, path);
    if (!ReadContainerHead(root, *fresh, path)) return false;
    // The layer's controls take their sprites from these textures: decoded
    // all at once rather than one by one as each control is made.
    fresh->GetResources()->PrecacheTextures();
    // An empty "ctrls" is accepted and gives an empty layer; only a missing one refuses the file.
    // Single controls that cannot be made are skipped inside LoadControls, so they do not refuse
    // it either.
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    if (!ctrls) {
      Refuse(path, "no \"ctrls\"");
      return false;
    }
    (void)LoadControls(ctrls, fresh.get(), fresh->Controls(), fresh->GetResources(), nullptr);
  }
  // The keys stay the same in the move, so the child ids the controls already hold still find
  // their containers.
  fresh->SubContainers() = std::move(pending);

  // The container replaced is given up; when no release emptied it, its
  // controls are released first.
  std::unique_ptr<CGuiContainer> old = std::exchange(m_Layers[size_t(layer)], std::move(fresh));
  // The new container is in its slot by now, so a lookup made during this release finds the new
  // layer. The old pointer is not null, because the constructor filled every slot.
  old->Release();
  // This method's own walk is still open, so the old container is handed over for later deletion
  // and not destroyed here.
  DeleteAfterWalks(std::move(old));
  // Run only after the container is installed, so an Init that looks up a control or sub-container
  // of this layer can find it.
  m_Layers[size_t(layer)]->InitControls();
  return true;
}

bool CGuiManager::LoadGuiFile(CBaseGui* owner, const char* path, CGuiContainer* ownerContainer) {
  CGuiWalk walk;
  if (m_Loading.empty()) m_FilesRead = 0;
  // If A names B and B names A, the second A is refused because the first is still on the stack.
  // Naming one file twice side by side is fine, since its name is popped after each load. A null
  // path skips this test and is refused by ReadGuiDocument.
  if (path && std::any_of(m_LoadingNames.begin(), m_LoadingNames.end(),
                          [path](const std::string& name) { return SameFileName(name, path); })) {
    Refuse(path, "it is being loaded already (the files name each other)");
    return false;
  }
  // The count includes the outermost file: a layer file is number 1, so 255 control files may
  // follow and the next one is refused. This also bounds sets of files that name no file already
  // on the stack.
  if (++m_FilesRead > kMaxFilesPerLoad) {
    Refuse(path, "too many interface files in one load");
    return false;
  }
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  if (!ReadGuiDocument(path, document, root)) return false;

  auto fresh =
      std::make_unique<CGuiContainer>(6, root->Attribute("name") ? root->Attribute("name") : "");
  // Links the new container to the one that holds the owning control.
  fresh->SetParent(ownerContainer);
  Pending pending;
  {
    CLoadScope scope(m_Loading, &pending, m_LoadingNames, path);
    if (!ReadContainerHead(root, *fresh, path)) return false;
    // "states" wins: when both are present, a "ctrls" directly under the root is not read.
    if (const TiXmlElement* states = root->FirstChildElement("states")) {
      (void)LoadStates(states, fresh.get(), fresh->GetResources(), path);
    } else if (const TiXmlElement* ctrls = root->FirstChildElement("ctrls")) {
      (void)LoadControls(ctrls, fresh.get(), fresh->Controls(), fresh->GetResources(), nullptr);
    } else {
      Refuse(path, "neither \"states\" nor \"ctrls\"");
      return false;
    }
  }
  // The files this one named go where this one goes.
  Pending* target = m_Loading.empty() ? nullptr : m_Loading.back();
  // The scope has closed, so the top of m_Loading is now the naming file's map. With the stack
  // empty the current layer has to take the containers; without one, all that was built here is
  // dropped on return.
  if (!target && (m_CurrentLayer < 0 || m_CurrentLayer >= kGuiLayerCount)) {
    Refuse(path, "no current layer");
    return false;
  }
  if (!target) target = &m_Layers[size_t(m_CurrentLayer)]->SubContainers();
  // Keys come from one counter that only goes up, so merging overwrites no entry. With the counter
  // at 6, a file B that names C gives C key 6 while B is being read, and B key 7 afterwards.
  for (auto& [key, container] : pending) (*target)[key] = std::move(container);
  // Picks its target by the same rule as above, so the file lands beside the sub-containers just
  // merged.
  const int key = RegisterSubContainer(std::move(fresh));
  if (owner) owner->SetChildContainerId(key);
  return true;
}

bool CGuiManager::LoadStates(const TiXmlElement* states, CGuiContainer* container,
                             engResourceSet* resources, const char* path) {
  if (!states || !container) return false;
  // A bad state is logged and passed over; the states after it are still read.
  const auto skip = [path](int id, const char* why) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Interface file %s: state %d skipped: %s", path ? path : "(none)",
                                  id, why);
  };
  for (const TiXmlElement* state = states->FirstChildElement("state"); state;
       state = state->NextSiblingElement("state")) {
    // -1 marks an attribute that was not given, so a state written with the id -1 counts as having
    // none.
    int id = -1, inherit = -1;
    bool inherits = false;
    for (const TiXmlAttribute* attribute = state->FirstAttribute(); attribute;
         attribute = attribute->Next()) {
      const std::string name = attribute->Name();
      if (name != "id" && name != "inherit_from_id") continue;
      int value = 0;
      // A value that is not a number ends the reading of attributes, so a state whose only
      // attribute is id="x" keeps -1 and is skipped below.
      if (attribute->QueryIntValue(&value) != TIXML_SUCCESS) break;
      if (name == "id") {
        id = value;
      } else {
        inherit = value;
        inherits = true;
      }
    }
    if (id == -1) {
      skip(id, "no id");
      continue;
    }
    // The first state of an id wins; a later duplicate does not replace it.
    if (container->HasState(id)) {
      skip(id, "its id is taken by an earlier state");
      continue;
    }
    // A parent has to come earlier in the file, which also rules out a state that inherits from
    // itself and circles of states.
    if (inherits && (inherit == -1 || !container->HasState(inherit))) {
      skip(id, "it inherits from a state not read before it");
      continue;
    }
    const TiXmlElement* ctrls = state->FirstChildElement("ctrls");
    if (!ctrls) {
      skip(id, "no \"ctrls\"");
      continue;
    }
    // A copy: the inherited list must not move while this one is built.
    std::vector<CBaseGui*> inherited;
    // HasState passed above, so there is a list to copy. Only pointers are copied: both states
    // list the same control objects.
    if (inherits) inherited = *container->GetStateList(inherit);
    std::vector<CBaseGui*> list;
    (void)LoadControls(ctrls, container, list, resources, inherits ? &inherited : nullptr);
    // Stored before the next state is read, so that one may inherit from it.
    container->SetStateList(id, std::move(list));
  }
  // Selected last, when every list of the file is in place.
  container->SelectState(0);
  return true;
}

bool CGuiManager::LoadControls(const TiXmlElement* ctrls, CGuiContainer* container,
                               std::vector<CBaseGui*>& list, engResourceSet* resources,
                               const std::vector<CBaseGui*>* inherited) {
  if (!ctrls || !container) return false;
  // Starts from the parent's controls and changes them by name. With A and B inherited, a "ctrl"
  // named B and then a new C give A, the new B, C.
  if (inherited) list = *inherited;
  for (const TiXmlElement* ctrl = ctrls->FirstChildElement("ctrl"); ctrl;
       ctrl = ctrl->NextSiblingElement("ctrl")) {
    CBaseGui* replaced = nullptr;
    CBaseGui* control = CreateControl(ctrl, container, resources, inherited, &replaced);
    // A control whose class cannot be made is left out; the rest of the list still loads.
    if (!control) continue;
    if (replaced) {
      // The name is searched for in the list being built, not in the inherited one, so a second
      // "ctrl" of the same name takes the place of the first replacement.
      const std::string name = replaced->GetName();
      const auto at = std::find_if(list.begin(), list.end(),
                                   [&](const CBaseGui* c) { return c && c->GetName() == name; });
      // Taking over the slot keeps the place in list order. The replaced control is not deleted:
      // the container owns it and the parent state still lists it.
      if (at != list.end()) {
        *at = control;
        continue;
      }
    }
    list.push_back(control);
  }
  return true;
}

CBaseGui* CGuiManager::CreateControl(const TiXmlElement* ctrl, CGuiContainer* container,
                                     engResourceSet* resources,
                                     const std::vector<CBaseGui*>* inherited,
                                     CBaseGui** inheritedOut) {
  if (inheritedOut) *inheritedOut = nullptr;
  if (!ctrl || !container) return nullptr;
  if (inherited && inheritedOut) {
    // Read straight from the element, because the inherited control has to be found before the new
    // one exists to be asked for its name.
    const std::string name = TextOf(ctrl->FirstChildElement("name"));
    const auto it = std::find_if(inherited->begin(), inherited->end(),
                                 [&](const CBaseGui* c) { return c && c->GetName() == name; });
    if (it != inherited->end()) *inheritedOut = *it;
  }
  std::unique_ptr<CBaseGui> made;
  // "class_name" wins over "type", and there is no fallback: when its class cannot be made, "type"
  // is not tried.
  if (const TiXmlElement* className = ctrl->FirstChildElement("class_name"))
    made = CreateByClassName(className->GetText());
  else if (const TiXmlElement* type = ctrl->FirstChildElement("type"))
    made = CreateByType(type->GetText());
  // Nothing has been adopted or registered yet, so there is nothing to undo.
  if (!made) return nullptr;

  // Adopted, registered and given its resources before any property is read, since a property can
  // add sprites or load a whole child file for this control. The bare pointer stays good only as
  // long as the container keeps the control.
  CBaseGui* control = container->Adopt(std::move(made));
  RegisterControl(control);
  control->SetResources(resources);
  // Properties apply in file order, so when one is repeated the later value is set last.
  for (const TiXmlElement* child = ctrl->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // Whatever is not a standard property becomes a named parameter. That includes "class_name",
    // which reaches SetParam as well; elements without text are passed over.
    if (ReadStandardProperty(child, control, container)) continue;
    const char* text = child->GetText();
    if (text && child->Value()) control->SetParam(child->Value(), text);
  }
  return control;
}

bool CGuiManager::ReadStandardProperty(const TiXmlElement* element, CBaseGui* control,
                                       CGuiContainer* container) {
  // The answer tells only whether the name is known, not whether its value was good, so a known
  // element with a bad value does not turn into a named parameter.
  const std::string name = element->Value();
  if (name == "name") {
    control->SetName(TextOf(element));
  } else if (name == "id") {
    control->SetId(IntOf(element));
  } else if (name == "ext_path") {
    // A refused file is logged and leaves the control without children.
    if (!LoadGuiFile(control, element->GetText(), container)) control->SetChildContainerId(-1);
  } else if (name == "type") {
    // Sets the type number only; the object's class was settled in CreateControl. A name not in
    // the type table sets -1.
    control->SetType(FindGuiTypeIndex(element->GetText()));
  } else if (name == "pos") {
    const engVector pos = AttributePoint(element);
    control->Move(pos.x, pos.y);
  } else if (name == "delta_second") {
    control->SetSecondOffset(AttributePoint(element));
  } else if (name == "coeff_int_second") {
    control->SetSlideSpeed(FloatOf(element));
  } else if (name == "width" || name == "height") {
    // Only the named side changes, so a control of 100 by 50 that reads width 80 becomes 80 by 50.
    // The size from the file is also kept apart as the loaded size, which a later SetRect call
    // here does not replace.
    TGuiRect rect = control->GetRect(), loaded = control->GetLoadedSize();
    (name == "width" ? rect.width : rect.height) = IntOf(element);
    (name == "width" ? loaded.width : loaded.height) = IntOf(element);
    control->SetRect(rect.left, rect.top, rect.width, rect.height);
    control->SetLoadedSize(loaded);
  } else if (name == "enable") {
    // As with the other flags below, any number but 0 counts as on.
    control->SetEnabled(IntOf(element) != 0);
  } else if (name == "visible") {
    control->SetVisible(IntOf(element) != 0);
  } else if (name == "manual_render") {
    control->SetManualRender(IntOf(element) != 0);
  } else if (name == "unique_name") {
    control->SetUniqueName(TextOf(element));
  } else if (name == "manual_update") {
    control->SetManualUpdate(IntOf(element) != 0);
  } else if (name == "sprites") {
    for (const TiXmlElement* spt = element->FirstChildElement("spt"); spt;
         spt = spt->NextSiblingElement("spt")) {
      // An "spt" without text is passed over, so it adds no state and the sprites after it move up
      // by one.
      const char* sprite = TextOf(spt);
      if (*sprite) control->AddStatesFromNames({sprite}, true, 0.5f);
    }
    // Set after the loop, so the control starts at state 0 however many sprites were added.
    control->SetState(0);
  } else if (name == "sprite_maska") {
    control->SetMaskSprite(TextOf(element));
  } else if (name == "sounds") {
    std::vector<TSoundDesc>& sounds = control->Sounds();
    // Stopped before the list is cleared, because without its record a playing sound could no
    // longer be stopped from here.
    for (TSoundDesc& sound : sounds) sound.Stop(false);
    sounds.clear();
    for (const TiXmlElement* item = element->FirstChildElement("sound"); item;
         item = item->NextSiblingElement("sound")) {
      TSoundDesc sound;
      sound.name = TextOf(item->FirstChildElement("name"));
      sound.loop = IntOf(item->FirstChildElement("loop")) != 0;
      sound.period_min = FloatOf(item->FirstChildElement("period_min"));
      sound.period_max = FloatOf(item->FirstChildElement("period_max"));
      // Disarmed: each sound waits until the control's cycle starts it,
      // rather than all playing at the first update.
      sound.active = false;
      sounds.push_back(std::move(sound));
    }
  } else if (name == "particles") {
    CParticleList& particles = control->Particles();
    // As with the sounds, the element replaces the whole list and does not add to it.
    particles.Release();
    for (const TiXmlElement* item = element->FirstChildElement("instance"); item;
         item = item->NextSiblingElement("instance")) {
      TMagicParticleDescStruct record;
      // Each field is set only when its element is present, so a missing one keeps the record's
      // own default. The sounds above differ: there a missing element is read as empty text.
      if (const TiXmlElement* e = item->FirstChildElement("name")) record.name = TextOf(e);
      if (const TiXmlElement* position = item->FirstChildElement("position")) {
        // Here x and y are child elements with text, not attributes as in "pos", so AttributePoint
        // cannot read them.
        if (const TiXmlElement* x = position->FirstChildElement("x"))
          record.position.x = FloatOf(x);
        if (const TiXmlElement* y = position->FirstChildElement("y"))
          record.position.y = FloatOf(y);
      }
      if (const TiXmlElement* e = item->FirstChildElement("loop")) record.loop = IntOf(e) != 0;
      if (const TiXmlElement* e = item->FirstChildElement("period_time_min_limit"))
        record.period_time_min_limit = FloatOf(e);
      if (const TiXmlElement* e = item->FirstChildElement("period_time_max_limit"))
        record.period_time_max_limit = FloatOf(e);
      particles.Add(std::move(record));
    }
    // Started once, after every record is in the list.
    particles.Start();
  } else if (name == "game_type") {
    control->SetGameTypeRule(IntOf(element));
  } else if (name == "cursor") {
    control->SetCursorName(TextOf(element));
  } else {
    // Makes CreateControl pass the element on to SetParam.
    return false;
  }
  return true;
}
