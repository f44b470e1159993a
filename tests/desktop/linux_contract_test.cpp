// SPDX-License-Identifier: GPL-3.0-or-later
// The backend contract that the simulated desktop keeps, kept by the Linux backend on a
// live private desktop, with a real GTK 3 field and a real Qt 5 field.
#include <chrono>
#include <memory>
#include <string>

#include "kavrin/linux/linux_desktop.h"
#include "kavrin/platform/keys.h"
#include "kavrin/testing/desktop_contract.h"
#include "support/live_desktop.h"

namespace kavrin::desktop_test {

using namespace std::chrono_literals;

namespace {

// Feeds the contract's UTF-16 text to the field, which takes UTF-8. A surrogate pair is first
// joined into one code point, then written in one to four bytes by size: D83D DE00 gives 0x10000 +
// 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
std::string utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The length test keeps text[i + 1] in range when a high surrogate is the last unit.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Code points before a UTF-16 position: how GTK counts it.
long codePoints(std::u16string_view text, std::int64_t utf16) {
  long points = 0;
  for (std::int64_t i = 0; i < utf16 && i < static_cast<std::int64_t>(text.size()); ++i) {
    // Low surrogates are skipped, so a pair counts once, at its high half. In "x😀ab" position 3
    // gives 2. A position past the end gives the count for the whole text.
    if (!(text[i] >= 0xDC00 && text[i] < 0xE000)) ++points;
  }
  return points;
}

// Joins a backend, a toolkit window and a synthetic keyboard behind the contract's interface. The
// contract acts on the field through desktop_, while app_ and keyboard_ play the user. The
// accessors dereference desktop_ unchecked, so ready() must be true before they are used.
class LinuxContractDesktop : public contract::ContractDesktop {
 public:
  LinuxContractDesktop(Toolkit toolkit, std::u16string_view text, std::int64_t caret)
      : desktop_(linux_desktop::LinuxDesktop::open()), app_(toolkit) {
    if (!desktop_ || !app_.ready()) return;
    app_.setText("entry", utf8(text));
    // The caret arrives in UTF-16 units, which Qt takes as they are; GTK needs code points.
    app_.place("entry",
               toolkit == Toolkit::gtk ? codePoints(text, caret) : static_cast<long>(caret));
    // The locked group belongs to the X server, not to this object, so it is reset to the first
    // layout whatever was selected before.
    keyboard_.lockGroup(0);
    ready_ = focusOn("entry");
  }

  bool ready() const { return ready_; }
  platform::FocusedField& focusedField() override { return desktop_->accessibility(); }
  platform::Layouts& layouts() override { return desktop_->layouts(); }
  platform::Workspace& workspace() override { return desktop_->workspace(); }
  platform::KeyGrab& keyGrab() override { return desktop_->keys(); }
  void pressKey(std::uint32_t key, bool shift) override {
    keyboard_.tap(platform::x11Keycode(key), shift);
  }
  bool holdBoundaryKeysElsewhere(bool held) override {
    if (!held) {
      // Releasing is harmless when nothing is held, and it reports success either way.
      if (other_) other_->keys().stop();
      other_.reset();
      return true;
    }
    // The handler passes every key on, so this second client only occupies the grab. A failed open
    // or start returns false.
    other_ = linux_desktop::LinuxDesktop::open();
    return other_ && other_->keys().start(
                         [](const platform::PressedKey&) { return platform::KeyVerdict::pass; });
  }
  void settle() override { pumpFor(60ms); }
  bool focusPasswordField() override { return focusOn("password"); }

 private:
  bool focusOn(const std::string& field) {
    app_.focus(field);
    // The secure flag must match the requested field too: both fields share one process, so the
    // pid alone could accept the previous focus.
    bool focused = pumpUntil([&] {
      return desktop_->accessibility().focusedElement() &&
             desktop_->accessibility().focusedProcess() == app_.pid() &&
             desktop_->accessibility().focusIsSecure() == (field == "password");
    });
    // Pumps a little longer even after a timeout; the result was settled before it.
    pumpFor(30ms);
    return focused;
  }

  std::unique_ptr<linux_desktop::LinuxDesktop> desktop_;
  // Another program on its own connection, for the keys held elsewhere.
  std::unique_ptr<linux_desktop::LinuxDesktop> other_;
  Keyboard keyboard_;
  FieldApp app_;
  bool ready_ = false;
};

// Null means the desktop, the window or the initial focus was not ready.
std::unique_ptr<contract::ContractDesktop> make(Toolkit toolkit, std::u16string_view text,
                                                std::int64_t caret) {
  if (!desktopReady()) return nullptr;
  auto desktop = std::make_unique<LinuxContractDesktop>(toolkit, text, caret);
  if (!desktop->ready()) return nullptr;
  return desktop;
}

std::unique_ptr<contract::ContractDesktop> makeGtk(std::u16string_view text, std::int64_t caret) {
  return make(Toolkit::gtk, text, caret);
}
std::unique_ptr<contract::ContractDesktop> makeQt(std::u16string_view text, std::int64_t caret) {
  return make(Toolkit::qt, text, caret);
}

}  // namespace
}  // namespace kavrin::desktop_test

namespace kavrin::contract {

// GoogleTest needs the instantiation in the suite's own namespace, hence the qualified factory
// names.
INSTANTIATE_TEST_SUITE_P(Linux, FocusedFieldContract,
                         ::testing::Values(ContractBackend{"GTK", desktop_test::makeGtk},
                                           ContractBackend{"Qt", desktop_test::makeQt}),
                         contractBackendName);
// One toolkit is used here, as layouts() is answered by desktop_ and not by the field's window.
INSTANTIATE_TEST_SUITE_P(Linux, LayoutContract,
                         ::testing::Values(ContractBackend{"GTK", desktop_test::makeGtk}),
                         contractBackendName);
INSTANTIATE_TEST_SUITE_P(Linux, KeyGrabContract,
                         ::testing::Values(ContractBackend{"GTK", desktop_test::makeGtk},
                                           ContractBackend{"Qt", desktop_test::makeQt}),
                         contractBackendName);

}  // namespace kavrin::contract
