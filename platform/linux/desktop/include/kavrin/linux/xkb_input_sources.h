#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/linux/x_display.h"
#include "kavrin/platform/input_source_service.h"

namespace kavrin::linux_desktop {

// One group of the XKB keymap, seen as a keyboard layout input source.
struct XkbLayout {
  int group = 0;
  std::string layout;                  // "us", "ru", "de"
  std::string variant;                 // "", "dvorak", "phonetic"
  std::string identifier;              // "xkb:us", "xkb:ru(phonetic)"
  std::vector<std::string> languages;  // "en"; empty when unknown
};

// The languages a layout name types: us/gb -> en, ru -> ru, de -> de, es/latam -> es,
// fr -> fr; every other layout has no known language.
std::vector<std::string> languagesOfLayout(std::string_view layout);

// "us,ru" and ",phonetic" as XKB's rules names hold them, into one entry per group.
std::vector<XkbLayout> parseXkbLayouts(std::string_view layouts, std::string_view variants);

// The XKB groups as the desktop's input sources: the keymap's layouts, in group order,
// all enabled; the current group is the current keyboard source; selecting a source
// locks its group. The list is cached and read again when the keymap changes.
class XkbInputSources final : public platform::InputSourceService {
 public:
  explicit XkbInputSources(std::shared_ptr<XDisplay> display);

  std::optional<std::vector<platform::InputSource>> createInputSourceList(
      bool includeAllInstalled) override;
  platform::InputSource copyCurrentKeyboardInputSource() override;
  std::optional<std::string> inputSourceID(const platform::InputSource& source) override;
  std::optional<std::string> inputSourceType(const platform::InputSource& source) override;
  std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const platform::InputSource& source) override;
  bool selectInputSource(const platform::InputSource& source) override;

  // The keymap changed (new keyboard, new names): the next call reads it again.
  void invalidate() { cached_.reset(); }
  // The current XKB group, none when it cannot be read.
  std::optional<int> currentGroup() const;
  // While a boundary key is held the group is the one in its event (nothing but this
  // program can change it then), so it need not be asked of the server each time.
  std::optional<int> heldGroup;
  const std::vector<XkbLayout>& layouts();

 private:
  std::shared_ptr<XDisplay> display_;
  std::optional<std::vector<XkbLayout>> cached_;
};

}  // namespace kavrin::linux_desktop
