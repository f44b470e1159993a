// SPDX-License-Identifier: GPL-3.0-or-later
// Focus tracking (focus events, the search at start) and the value-change observers of
// the AT-SPI backend.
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
    AXElement changed = wrapBorrowed(event->source);
    // Copied first: a callback may remove registrations while we walk them.
    std::vector<std::pair<std::shared_ptr<Observer>, Registration>> targets;
    for (auto& weak : self->observers) {
      auto observer = weak.lock();
      if (!observer || !observer->delivering || !observer->callback) continue;
      for (auto& registration : observer->registrations) {
        if (registration.element == changed) targets.emplace_back(observer, registration);
      }
    }
    for (auto& [observer, registration] : targets) {
      observer->callback(platform::AXObserver(observer), registration.element,
                         ax::kValueChangedNotification, registration.refcon);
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

platform::AXElement AtspiAccessibility::focusedElement() const {
  return impl_->focused;
}
bool AtspiAccessibility::focusIsSecure() const {
  return impl_->focused && impl_->focusedSecure;
}
std::optional<platform::ProcessID> AtspiAccessibility::focusedProcess() const {
  return impl_->focusedPid;
}

platform::AXObserver AtspiAccessibility::createObserver(platform::ProcessID pid,
                                                        platform::AXObserverCallback callback) {
  if (!impl_->initialised || !callback) return {};
  auto observer = std::make_shared<Observer>();
  observer->pid = pid;
  observer->callback = callback;
  impl_->observers.erase(std::remove_if(impl_->observers.begin(), impl_->observers.end(),
                                        [](auto& weak) { return weak.expired(); }),
                         impl_->observers.end());
  impl_->observers.push_back(observer);
  return platform::AXObserver(observer);
}

namespace {
Observer* observerOf(const platform::AXObserver& handle) {
  return const_cast<Observer*>(handle.as<Observer>());
}
}  // namespace

bool AtspiAccessibility::addNotification(const platform::AXObserver& observer,
                                         const AXElement& element, std::string_view notification,
                                         void* refcon) {
  auto* o = observerOf(observer);
  if (!o || !objectOf(element) || notification != ax::kValueChangedNotification) return false;
  o->registrations.push_back({element, refcon});
  return true;
}

bool AtspiAccessibility::removeNotification(const platform::AXObserver& observer,
                                            const AXElement& element,
                                            std::string_view notification) {
  auto* o = observerOf(observer);
  if (!o || notification != ax::kValueChangedNotification) return false;
  auto before = o->registrations.size();
  o->registrations.erase(std::remove_if(o->registrations.begin(), o->registrations.end(),
                                        [&](auto& r) { return r.element == element; }),
                         o->registrations.end());
  return o->registrations.size() != before;
}

void AtspiAccessibility::addObserverToMainRunLoop(const platform::AXObserver& observer) {
  if (auto* o = observerOf(observer)) o->delivering = true;
}

void AtspiAccessibility::removeObserverFromMainRunLoop(const platform::AXObserver& observer) {
  if (auto* o = observerOf(observer)) o->delivering = false;
}

bool AtspiAccessibility::setFocusChangeHandler(std::function<void()> handler) {
  impl_->focusChanged = std::move(handler);
  return impl_->initialised;
}

}  // namespace kavrin::linux_desktop
