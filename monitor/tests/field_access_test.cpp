// SPDX-License-Identifier: GPL-3.0-or-later
// Which element counts as the focused editable field, and how its caret and text read.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

using platform::FieldRole;

// These tests never start the monitor: they call its field lookup and reading methods directly, so
// no tap or key event is involved.
class FieldAccess : public MonitorFixture {
 protected:
  bool isFocusedField(const sim::Element& element) {
    platform::Field found = monitor->focusedEditableField();
    // An empty result counts as a mismatch, so a false answer can mean either no field or a
    // different one.
    return found && found == desktop->handle(element);
  }
  // A chain of plain groups `depth` deep under the window, the innermost focused.
  sim::Element& chain(sim::Element& top, int depth) {
    // Each new group becomes the parent of the next, so `top` ends up exactly `depth` levels above
    // the focused element.
    sim::Element* at = &top;
    for (int i = 0; i < depth; ++i) at = &editor.addElement(at);
    desktop->focus(*at);
    return *at;
  }
};

TEST_F(FieldAccess, PasswordFieldIsNeverReturnedEvenInsideAnEditableArea) {
  sim::Element& area = editor.addTextArea(u"text");
  sim::Element& password = editor.addPasswordField(&area);
  desktop->focus(password);
  EXPECT_FALSE(monitor->focusedEditableField());
  // Even with the role of a text area the element is refused, so the role alone is not what marks
  // a password field. The editable area around it is not offered instead.
  password.setRole(FieldRole::textArea);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, WebContentYieldsItsEditableAncestor) {
  sim::Element& field = editor.addTextArea(u"text");
  sim::Element& inner = editor.addElement(&field);
  inner.setEditableAncestor(&field);
  desktop->focus(inner);
  EXPECT_TRUE(isFocusedField(field));
}

TEST_F(FieldAccess, TheWalkExaminesEightElements) {
  // Focused element plus seven ancestors are looked at; an editable eighth ancestor is not.
  sim::Element& area = editor.addTextArea(u"text");
  // With 7 groups the area is the eighth element looked at: the focused group, six more groups,
  // then the area. With 8 groups it would be the ninth, and the walk ends before it.
  chain(area, 7);
  EXPECT_TRUE(isFocusedField(area));
  chain(area, 8);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, TheFirstEditableElementDecides) {
  sim::Element& outer = editor.addTextArea(u"outer");
  sim::Element& inner = editor.addTextField(u"inner", std::nullopt, FieldRole::textField, &outer);
  // The disabled inner field ends the search. The outer area is enabled and editable, but the walk
  // does not go on to it.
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
  // Every case starts from an ordinary text field and changes it. "editableFlag" and
  // "textNotEditable" differ in the flag alone, which shows that the flag is enough by itself;
  // "editableTextOfAnyRole" shows the same for editable text.
  const std::vector<Case> cases = {
      {"searchField", [](sim::Element& e) { e.setRole(FieldRole::searchField); }, true},
      {"comboBox", [](sim::Element& e) { e.setRole(FieldRole::comboBox); }, true},
      {"editableFlag",
       [](sim::Element& e) {
         e.setRole(FieldRole::other);
         e.behaviour().editable = false;
         e.setEditableFlag(true);
       },
       true},
      {"editableTextOfAnyRole", [](sim::Element& e) { e.setRole(FieldRole::other); }, true},
      {"textNotEditable",
       [](sim::Element& e) {
         e.setRole(FieldRole::other);
         e.behaviour().editable = false;
       },
       false},
      {"roleUnreadable",
       [](sim::Element& e) {
         e.fail(sim::Query::role);
         e.behaviour().editable = false;
       },
       false},
  };
  for (const auto& c : cases) {
    // A new element for each case keeps the changes of one from reaching the next.
    sim::Element& element = editor.addTextField(u"abc");
    c.arrange(element);
    desktop->focus(element);
    EXPECT_EQ(isFocusedField(element), c.editable) << c.name;
  }
}

TEST_F(FieldAccess, SelectionReadsOnlyValidRanges) {
  sim::Element& field = focusedField(u"hello");
  platform::Field handle = desktop->handle(field);
  field.setSelection(2, 3);
  EXPECT_EQ(monitor->selection(handle), (platform::TextRange{2, 3}));
  // The field now reports a scripted range, so values that a real selection would not have can be
  // tried: a negative start, then a negative length. Both must read as no selection.
  field.answerSelection(sim::TextRange{-1, 0});
  EXPECT_FALSE(monitor->selection(handle).has_value());
  field.answerSelection(sim::TextRange{2, -3});
  EXPECT_FALSE(monitor->selection(handle).has_value());
  field.answerSelection(std::nullopt).fail(sim::Query::selection);
  EXPECT_FALSE(monitor->selection(handle).has_value());
}

TEST_F(FieldAccess, FieldTextReadsARange) {
  // Offsets count UTF-16 units, and the emoji takes two of them: "h" is at 0, the emoji at 1 and
  // 2, and "llo" starts at 3.
  sim::Element& field = focusedField(u"h\U0001F600llo");
  platform::Field handle = desktop->handle(field);
  EXPECT_EQ(monitor->fieldText(handle, 1, 2), u"\U0001F600");
  EXPECT_EQ(monitor->fieldText(handle, 3, 3), u"llo");
  EXPECT_FALSE(monitor->fieldText(handle, -1, 1).has_value());
}

TEST_F(FieldAccess, NoFocusedElementAnywhere) {
  focusedField(u"abc");
  editor.clearFocus();
  EXPECT_FALSE(monitor->focusedEditableField());
  // Focus is restored first, so that the missing frontmost application is the one thing left to
  // cause the empty result.
  focusedField(u"abc");
  desktop->setFrontmost(nullptr);
  EXPECT_FALSE(monitor->focusedEditableField());
}

TEST_F(FieldAccess, AHungApplicationCostsOneShortTimeout) {
  focusedField(u"abc");
  editor.setHung(true);
  const double before = desktop->now();
  EXPECT_FALSE(monitor->focusedEditableField());
  // The limit covers the whole lookup on the simulated clock, so the delays of several unanswered
  // queries may not add up beyond 0.15 s. The 1e-9 allows for floating-point rounding in the
  // subtraction.
  EXPECT_LE(desktop->now() - before, 0.15 + 1e-9);
}

}  // namespace
}  // namespace kavrin::testing
