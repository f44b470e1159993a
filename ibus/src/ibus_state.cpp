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
#include "kavrin/monitor/input_sources.h"

namespace kavrin::ibus {
namespace {

class EngineSource final : public platform::HandleObject {
 public:
  bool sameAs(const HandleObject& other) const override {
    return dynamic_cast<const EngineSource*>(&other) != nullptr;
  }
};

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
    g_list_free(engines);
    if (IBusEngineDesc* global = ibus_bus_get_global_engine(bus)) {
      state.selected = g_strcmp0(ibus_engine_desc_get_name(global), kEngineName) == 0;
      g_object_unref(global);
    }
  } else {
    std::error_code error;
    for (const std::string& folder : componentFolders()) {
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

IbusInputSources::IbusInputSources(platform::InputSourceService& base, IbusState state)
    : base_(base), state_(state), engine_(std::make_shared<EngineSource>()) {}

bool IbusInputSources::isEngine(const platform::InputSource& source) const {
  return source && source == engine_;
}

std::optional<std::vector<platform::InputSource>> IbusInputSources::createInputSourceList(
    bool includeAllInstalled) {
  auto sources = base_.createInputSourceList(includeAllInstalled);
  if (!sources && state_.daemonAnswered) sources.emplace();
  const bool listed = includeAllInstalled ? state_.installed : state_.selected;
  if (listed && sources) sources->push_back(engine_);
  return sources;
}

platform::InputSource IbusInputSources::copyCurrentKeyboardInputSource() {
  if (state_.selected) return engine_;
  return base_.copyCurrentKeyboardInputSource();
}

std::optional<std::string> IbusInputSources::inputSourceID(const platform::InputSource& source) {
  if (isEngine(source)) return InputSources::ownInputMethodIdentifier();
  return base_.inputSourceID(source);
}

std::optional<std::string> IbusInputSources::inputSourceType(const platform::InputSource& source) {
  if (isEngine(source)) return std::string(platform::kTISTypeKeyboardInputMethodWithoutModes);
  return base_.inputSourceType(source);
}

std::optional<std::vector<std::optional<std::string>>> IbusInputSources::inputSourceLanguages(
    const platform::InputSource& source) {
  if (isEngine(source)) return std::nullopt;
  return base_.inputSourceLanguages(source);
}

bool IbusInputSources::selectInputSource(const platform::InputSource& source) {
  if (isEngine(source)) return false;
  return base_.selectInputSource(source);
}

}  // namespace kavrin::ibus
