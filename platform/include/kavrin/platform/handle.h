// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace kavrin::platform {

// What a backend puts behind a handle: its own reference to a desktop object (an
// accessibility element, a timer...). Two handles are the same object when they share the
// pointer or when sameAs says so, which lets a backend whose proxies are not unique (AT-SPI
// paths, for example) compare what they point to.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
  virtual bool sameAs(const HandleObject& other) const { return this == &other; }
};

// A small value type for one desktop object. Copying shares the object; a default handle
// is the null handle. Equality means "the same object", as the backend judges it.
template <class Tag>
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::shared_ptr<const HandleObject> object) : object_(std::move(object)) {}

  explicit operator bool() const { return object_ != nullptr; }
  const HandleObject* get() const { return object_.get(); }
  const std::shared_ptr<const HandleObject>& shared() const { return object_; }

  // The backend's own object, or null when this handle was made by another backend.
  template <class T>
  const T* as() const {
    return dynamic_cast<const T*>(object_.get());
  }

  friend bool operator==(const Handle& a, const Handle& b) {
    if (a.object_ == b.object_) return true;
    if (!a.object_ || !b.object_) return false;
    return a.object_->sameAs(*b.object_);
  }

 private:
  std::shared_ptr<const HandleObject> object_;
};

}  // namespace kavrin::platform
