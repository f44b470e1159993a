// SPDX-License-Identifier: GPL-3.0-or-later
// The backend contract, kept by the simulated desktop.

#include "kavrin/sim/desktop.h"
#include "kavrin/testing/desktop_contract.h"

namespace kavrin::sim {

// Runs the shared backend contract against a simulated desktop. The adapter builds one application
// with a focused text field and an unfocused password field, passes the services through, and
// turns the contract's user actions into Desktop calls. The factory below gives each suite its way
// to create such a desktop.
class SimContractDesktop : public contract::ContractDesktop {
 public:
  SimContractDesktop(std::u16string_view text, std::int64_t caret)
      : desktop_(Desktop::standard()), app_(desktop_->addApplication("org.example.Editor")) {
    Element& window = app_.addElement();
    desktop_->focus(app_.addTextField(text, caret, platform::FieldRole::textField, &window));
    password_ = &app_.addPasswordField(&window);
  }

  platform::FocusedField& focusedField() override { return desktop_->accessibility(); }
  platform::Layouts& layouts() override { return desktop_->layouts(); }
  platform::Workspace& workspace() override { return desktop_->workspace(); }
  platform::KeyGrab& keyGrab() override { return desktop_->keyGrab(); }
  void pressKey(std::uint32_t key, bool shift) override {
    // Narrowed to 16 bits, so key codes must stay below 65536.
    desktop_->typeKey(static_cast<std::uint16_t>(key), shift ? flags::shift : 0);
  }
  bool holdBoundaryKeysElsewhere(bool held) override {
    desktop_->setKeyGrabFails(held);
    return true;
  }
  // Moves the simulated clock, so edits that are due within 50 milliseconds can land without real
  // waiting.
  void settle() override { desktop_->advance(0.05); }
  bool focusPasswordField() override {
    desktop_->focus(*password_);
    return true;
  }

 private:
  // Must stay declared before app_, which is initialized through it and refers to an application
  // it created.
  std::unique_ptr<Desktop> desktop_;
  App& app_;
  Element* password_ = nullptr;
};

std::unique_ptr<contract::ContractDesktop> makeSimDesktop(std::u16string_view text,
                                                          std::int64_t caret) {
  return std::make_unique<SimContractDesktop>(text, caret);
}

}  // namespace kavrin::sim

namespace kavrin::contract {

// The suites share one backend value, so a change to makeSimDesktop reaches all three.
INSTANTIATE_TEST_SUITE_P(Sim, FocusedFieldContract,
                         ::testing::Values(ContractBackend{"sim", sim::makeSimDesktop}),
                         contractBackendName);
INSTANTIATE_TEST_SUITE_P(Sim, LayoutContract,
                         ::testing::Values(ContractBackend{"sim", sim::makeSimDesktop}),
                         contractBackendName);
INSTANTIATE_TEST_SUITE_P(Sim, KeyGrabContract,
                         ::testing::Values(ContractBackend{"sim", sim::makeSimDesktop}),
                         contractBackendName);

}  // namespace kavrin::contract
