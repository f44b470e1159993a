// SPDX-License-Identifier: GPL-3.0-or-later
// Which element counts as the focused editable field, and how its caret and text read.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace ax = platform::ax;

class FieldAccess : public MonitorFixture {
 protected:
  bool isFocusedField(const sim::Element& element) {
    platform::AXElement found = monitor->focusedEditableField();
    return found && found == desktop->handle(element);
  }
  // A chain of plain groups `depth` deep under the window, the innermost focused.
  sim::Element& chain(sim::Element& top, int depth) {
    sim::Element* at = &top;
    for (int i = 0; i < depth; ++i) at = &editor.addElement("AXGroup", at);
    desktop->focus(*at);
    return *at;
  }
};

TEST_F(FieldAccess, PasswordFieldIsNeverReturnedEvenInsideAnEditableArea) {
  sim::Element& area = editor.addTextArea(u"text");
  sim::Element& password = editor.addPasswordField(&area);
  desktop->focus(password);
  EXPECT_FALSE(monitor->focusedEditableField());
  password.setSubrole("AXSecureTEXTField");
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, WebContentYieldsItsEditableAncestor) {
  sim::Element& field = editor.addTextArea(u"text");
  sim::Element& inner = editor.addElement("AXStaticText", &field);
  inner.setEditableAncestor(&field);
  desktop->focus(inner);
  EXPECT_TRUE(isFocusedField(field));
}

TEST_F(FieldAccess, TheWalkExaminesEightElements) {
  // Focused element plus seven ancestors are looked at; an editable eighth ancestor is not.
  sim::Element& area = editor.addTextArea(u"text");
  chain(area, 7);
  EXPECT_TRUE(isFocusedField(area));
  chain(area, 8);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, TheFirstEditableElementDecides) {
  sim::Element& outer = editor.addTextArea(u"outer");
  sim::Element& inner = editor.addTextField(u"inner", std::nullopt, "AXTextField", &outer);
  inner.setEnabled(false);
  desktop->focus(inner);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, EditabilityTests) {
  struct Case {
    const char* name;
    std::function<void(sim::Element&)> arrange;
    bool editable;
  };
  const std::vector<Case> cases = {
      {"searchField", [](sim::Element& e) { e.setRole("AXSearchField"); }, true},
      {"comboBox", [](sim::Element& e) { e.setRole("AXComboBox"); }, true},
      {"editableFlag",
       [](sim::Element& e) {
         e.setRole("AXGroup");
         e.setEditableFlag(true);
       },
       true},
      {"settableValueWithMarkersOnly",
       [](sim::Element& e) {
         e.setRole("AXWebArea");
         e.behaviour().textMarkers = true;
         e.behaviour().selectionRange = false;
         e.setSettable("AXValue", true);
       },
       true},
      {"valueNotSettable",
       [](sim::Element& e) {
         e.setRole("AXWebArea");
         e.setSettable("AXValue", false);
       },
       false},
      {"roleReadAsNumber",
       [](sim::Element& e) {
         e.overrideAttribute("AXRole", std::int64_t{1});
         e.setSettable("AXValue", false);
       },
       false},
  };
  for (const auto& c : cases) {
    sim::Element& element = editor.addTextField(u"abc");
    c.arrange(element);
    EXPECT_EQ(monitor->isEditable(desktop->handle(element)), c.editable) << c.name;
  }
}

TEST_F(FieldAccess, SelectionReadsOnlyValidRanges) {
  sim::Element& field = focusedField(u"hello");
  platform::AXElement handle = desktop->handle(field);
  field.setSelection(2, 3);
  EXPECT_EQ(monitor->selection(handle), (platform::AXRange{2, 3}));
  field.overrideAttribute("AXSelectedTextRange", sim::TextRange{platform::kNotFound, 0});
  EXPECT_FALSE(monitor->selection(handle).has_value());
  field.overrideAttribute("AXSelectedTextRange", std::u16string(u"2"));
  EXPECT_FALSE(monitor->selection(handle).has_value());
  field.failAttribute("AXSelectedTextRange", sim::AxError::cannotComplete);
  EXPECT_FALSE(monitor->selection(handle).has_value());
}

TEST_F(FieldAccess, FieldTextReadsARange) {
  sim::Element& field = focusedField(u"h\U0001F600llo");
  platform::AXElement handle = desktop->handle(field);
  EXPECT_EQ(monitor->fieldText(handle, 1, 2), u"\U0001F600");
  EXPECT_EQ(monitor->fieldText(handle, 3, 3), u"llo");
  EXPECT_FALSE(monitor->fieldText(handle, -1, 1).has_value());
}

TEST_F(FieldAccess, NoFocusedElementAnywhere) {
  editor.clearFocus();
  EXPECT_FALSE(monitor->focusedUIElement());
  desktop->setFrontmost(nullptr);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, ApplicationElementGetsTheShortTimeout) {
  focusedField(u"abc");
  monitor->focusedEditableField();
  EXPECT_DOUBLE_EQ(editor.messagingTimeout(), 0.15);
}

}  // namespace
}  // namespace kavrin::testing
