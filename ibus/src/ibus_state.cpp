// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ibus/ibus_state.h"

#include <ibus.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "kavrin/ibus/ibus_engine.h"

namespace kavrin::ibus {
namespace {

// Reports whether IBus knows this engine and has it selected, and adjusts the desktop's layout
// answers to match. readIbusState prefers the daemon's answer; only without a connection does it
// search the folders from componentFolders for an .xml file whose text holds both the component's
// and the engine's name element. IbusLayouts reads the same state flags when it answers for the
// desktop.
bool componentDeclaresEngine(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("<name>" + componentName() + "</name>") != std::string::npos &&
         text.find(std::string("<name>") + kEngineName + "</name>") != std::string::npos;
}

}  // namespace

std::vector<std::string> componentFolders() {
  std::vector<std::string> folders;
  if (const char* path = std::getenv("IBUS_COMPONENT_PATH"); path && *path) {
    std::string_view rest(path);
    // "/a::/b" gives "/a" and "/b": the empty part is dropped. The break must come before
    // remove_prefix, since npos + 1 wraps to 0 and would loop forever.
    while (!rest.empty()) {
      auto colon = rest.find(':');
      std::string_view part = rest.substr(0, colon);
      if (!part.empty()) folders.emplace_back(part);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    return folders;
  }
  folders.emplace_back(KAVRIN_IBUS_SYSTEM_COMPONENT_DIR);
  return folders;
}

IbusState readIbusState() {
  IbusState state;
  ibus_init();
  IBusBus* bus = ibus_bus_new();
  if (bus && ibus_bus_is_connected(bus)) {
    state.daemonAnswered = true;
    GList* engines = ibus_bus_list_engines(bus);
    for (GList* item = engines; item; item = item->next) {
      auto* desc = IBUS_ENGINE_DESC(item->data);
      if (g_strcmp0(ibus_engine_desc_get_name(desc), kEngineName) == 0) state.installed = true;
      g_object_unref(desc);
    }
    // Frees only the list nodes; the loop has already released each description.
    g_list_free(engines);
    if (IBusEngineDesc* global = ibus_bus_get_global_engine(bus)) {
      state.selected = g_strcmp0(ibus_engine_desc_get_name(global), kEngineName) == 0;
      g_object_unref(global);
    }
  } else {
    std::error_code error;
    for (const std::string& folder : componentFolders()) {
      // With the error code, a folder that cannot be opened yields no entries instead of throwing.
      for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".xml" && componentDeclaresEngine(entry.path())) {
          state.installed = true;
        }
      }
    }
  }
  if (bus) g_object_unref(bus);
  return state;
}

std::optional<std::vector<platform::Layout>> IbusLayouts::list() {
  auto layouts = desktop_.list();
  // An empty list instead of nullopt once the daemon has answered, even when the desktop has no
  // list.
  if (!layouts && state_.daemonAnswered) layouts.emplace();
  return layouts;
}

std::optional<platform::Layout> IbusLayouts::current() {
  if (state_.selected) return std::nullopt;
  return desktop_.current();
}

}  // namespace kavrin::ibus
