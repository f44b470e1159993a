// SPDX-License-Identifier: GPL-3.0-or-later
// Focus tracking (focus events, the search at start) and the text watch of the AT-SPI
// backend.
#include <algorithm>

#include "atspi_accessibility_impl.h"

namespace kavrin::linux_desktop {

void AtspiAccessibility::Impl::setFocus(AtspiAccessible* object) {
  focused = wrapBorrowed(object);
  // Asked now, while no key waits on the answers: a held key needs them, and asking the
  // interfaces of an application that stopped answering is not bounded by the timeout.
  unitOf(object);
  interfacesOf(object);
  auto r = role(object);
  focusedSecure = r && *r == ATSPI_ROLE_PASSWORD_TEXT;
  focusedPid = processOf(object);
}

std::optional<platform::ProcessID> AtspiAccessibility::Impl::processOf(AtspiAccessible* object) {
  // Every keyboard grab brings focus events: without this, a bus round trip per held key.
  const std::string bus = busName(object);
  if (!bus.empty()) {
    if (auto it = processes.find(bus); it != processes.end()) return it->second;
  }
  GError* error = nullptr;
  guint pid = atspi_accessible_get_process_id(object, &error);
  if (!ok(object, error)) return std::nullopt;
  if (!bus.empty()) {
    if (processes.size() > 512) processes.clear();
    processes[bus] = static_cast<platform::ProcessID>(pid);
  }
  return static_cast<platform::ProcessID>(pid);
}

void AtspiAccessibility::Impl::onFocus(AtspiEvent* event, void* data) {
  auto* self = static_cast<Impl*>(data);
  // Every keyboard grab makes some toolkits report the focus lost and regained; a
  // loss alone never clears what had focus, a gain anywhere replaces it.
  if (event->source && event->detail1 == 1) self->setFocus(event->source);
  g_boxed_free(ATSPI_TYPE_EVENT, event);
  if (self->focusChanged) self->focusChanged();
}

void AtspiAccessibility::Impl::onText(AtspiEvent* event, void* data) {
  auto* self = static_cast<Impl*>(data);
  if (event->source) {
    self->forgetText(event->source);
    // A change before the anchor changes what lies before it.
    if (auto it = self->info.find(keyOf(event->source));
        it != self->info.end() && event->detail1 < it->second.prefixStart) {
      it->second.widePointsBefore = -1;
    }
    if (self->watched && self->watchedChanged && self->watched == wrapBorrowed(event->source)) {
      // Copied first: the one told may watch another field, or none, meanwhile.
      Field field = self->watched;
      std::function<void(const Field&)> tell = self->watchedChanged;
      tell(field);
    }
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

AtspiAccessible* AtspiAccessibility::Impl::searchFocused(AtspiAccessible* object, int depth,
                                                         int& budget) {
  if (--budget < 0 || depth > 32) return nullptr;
  if (hasState(object, ATSPI_STATE_FOCUSED) && depth > 1) {
    g_object_ref(object);
    return object;
  }
  if (!hasState(object, ATSPI_STATE_SHOWING) && depth > 1) return nullptr;
  GError* error = nullptr;
  int count = atspi_accessible_get_child_count(object, &error);
  if (!ok(object, error)) return nullptr;
  for (int i = 0; i < count && budget > 0; ++i) {
    GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, i, &error));
    if (!ok(object, error) || !child) continue;
    if (AtspiAccessible* found = searchFocused(child.get(), depth + 1, budget)) return found;
  }
  return nullptr;
}
void AtspiAccessibility::findFocus() {
  if (!impl_->initialised) return;
  GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
  if (!desktop) return;
  int budget = 4000;
  GObjectPtr<AtspiAccessible> found(impl_->searchFocused(desktop.get(), 0, budget));
  if (found) impl_->setFocus(found.get());
}

platform::Field AtspiAccessibility::focusedElement() const {
  return impl_->focused;
}
bool AtspiAccessibility::focusIsSecure() const {
  return impl_->focused && impl_->focusedSecure;
}
std::optional<platform::ProcessID> AtspiAccessibility::focusedProcess() const {
  return impl_->focusedPid;
}

bool AtspiAccessibility::watchText(const Field& field, std::function<void(const Field&)> changed) {
  unwatchText();
  auto* e = objectOf(field);
  if (!impl_->initialised || !e || !changed || !impl_->isText(e->get())) return false;
  impl_->watched = field;
  impl_->watchedChanged = std::move(changed);
  return true;
}

void AtspiAccessibility::unwatchText() {
  impl_->watched = {};
  impl_->watchedChanged = nullptr;
}

bool AtspiAccessibility::setFocusChangeHandler(std::function<void()> handler) {
  impl_->focusChanged = std::move(handler);
  return impl_->initialised;
}

}  // namespace kavrin::linux_desktop
