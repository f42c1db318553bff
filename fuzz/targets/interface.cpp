// Interface files as the game loads them: the first part of the input is a
// layer file, read through the file-system module, built into controls of
// every class the factory makes; every other file the layer names (its
// control files) is the second part, when there is one, else the first.
// Parts are separated by a zero byte. The layer then runs frames (each a
// character, a key, an update and a draw) with clicks, hit tests, every
// top-level dialog shown and its appearance run, and everything is released.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/XmlText.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "platform/modules/VfsModule.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

namespace {

std::vector<std::string> g_Parts;

void* ServeFile(const char* name, uint32_t* size) {
  if (g_Parts.empty()) return nullptr;
  const bool layer = name && std::string_view(name) == g_GuiLayerFiles[GL_MAIN_MENU];
  const std::string& text = g_Parts[!layer && g_Parts.size() > 1 ? 1 : 0];
  char* buffer = static_cast<char*>(std::calloc(text.size() + 1, 1));
  std::memcpy(buffer, text.data(), text.size());
  if (size) *size = static_cast<uint32_t>(text.size());
  return buffer;
}
void FreeFile(void** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}
void Nothing() {}
int Started(const char*) { return 1; }
int NoPack() { return 0; }
void SetMode(int) {}
void Release(int) {}

constexpr VfsModuleInterface kModule = {
    VFS_MODULE_VERSION, &ServeFile, &Nothing, &FreeFile, &Started,
    &Nothing,           &NoPack,    &SetMode, &Release};

void Quiet(const char*) {}

// The resources every interface file may name: sprites of the shared blank
// texture, an animation and a font.
constexpr const char* kResources =
    "Sprite spt { texture = \"Gui/t.png\" rect = 0,0,64,32 }\n"
    "Sprite spt_mask { texture = \"Gui/t.png\" rect = 0,0,64,32 }\n"
    "Animation anim : spt { frames = 4 fps = 10 }\n"
    "Font fnt { filename = \"Gui/fnt.fnt\" }\n";

std::string FontFile() {
  std::string text = "[ENGINEFONT]\r\nBitmap = Gui/t.png\r\n";
  for (int code = 32; code < 127; ++code)
    text += "Char = " + std::to_string(code) + ", " + std::to_string((code - 32) % 16 * 8) + ", " +
            std::to_string((code - 32) / 16 * 16) + ", 8, 16, 0, 0\r\n";
  return text;
}

// One frame with the pointer at x, y and the left button going down (1),
// held, or going up (-1).
void Frame(int character, int key, float x = 0.0f, float y = 0.0f, int button = 0) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.mouseX = x;
  engine.mouseY = y;
  engine.wentDown.clear();
  engine.wentUp.clear();
  if (button > 0) engine.wentDown.insert(1);
  if (button < 0) engine.wentUp.insert(1);
  if (button > 0) engine.held.insert(1);
  if (button < 0) engine.held.clear();
  g_GuiManager.OnChar(character);
  g_GuiManager.OnKey(key);
  g_GuiManager.Update(0.05f);
  g_GuiManager.RenderControls();
  g_GuiManager.RenderDialogs(false);
  g_GuiManager.RenderDialogs(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.files = {{"Gui/fuzz.res", kResources}, {"Gui/fnt.fnt", FontFile()}};
  SetXmlLogHook(&Quiet);
  g_VfsModule = &kModule;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_Parts.clear();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0;;) {
    const size_t end = input.find('\0', at);
    g_Parts.emplace_back(input.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos || g_Parts.size() == 2) break;
    at = end + 1;
  }
  if (g_GuiManager.LoadLayer(GL_MAIN_MENU)) {
    Frame('a', 13);
    // A click where the seeds' controls lie, and one at the origin.
    for (float at : {40.0f, 0.0f}) {
      Frame(0, 0, at, at - 5, 0);
      Frame(0, 0, at, at - 5, 1);
      Frame('b', 8, at, at - 5, -1);
    }
    CBaseGui* hit = nullptr;
    for (float x : {0.0f, 40.0f, 400.0f}) (void)g_GuiManager.HitTest(x, x / 2, GL_MAIN_MENU, &hit);
    std::vector<CXDialog*> dialogs;
    for (CBaseGui* control : g_GuiManager.GetLayerContainer(GL_MAIN_MENU)->Controls())
      if (auto* dialog = dynamic_cast<CXDialog*>(control)) dialogs.push_back(dialog);
    for (CXDialog* dialog : dialogs) g_GuiManager.PushModalDialog(dialog);
    for (int i = 0; i < 4; ++i) Frame(' ', 27, 40.0f, 35.0f, i == 1 ? 1 : i == 2 ? -1 : 0);
    for (CXDialog* dialog : dialogs) dialog->Close(true);
    Frame(0, 0);
  }
  g_GuiManager.CloseModalDialogs(nullptr);
  g_GuiManager.ReleaseCurrentLayer();
  for (int layer = 0; layer < kGuiLayerCount; ++layer)
    if (CGuiContainer* container = g_GuiManager.GetLayerContainer(layer)) container->Release();
  g_GuiManager.ClearActiveDialog();
  g_GuiEventRegistry.Clear();
  FuzzEngine::Install().held.clear();
  g_Parts.clear();
  return 0;
}
