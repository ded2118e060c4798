#pragma once

namespace kartello::detail {

// Holds the installed implementation of one platform service, falling back
// to a default instance. Everything runs on the user-interface thread.
template <class Service, class Default>
class ServiceSlot {
 public:
  Service& Get() { return installed_ ? *installed_ : fallback_; }
  Service* Set(Service* service) {
    Service* previous = installed_ ? installed_ : &fallback_;
    installed_ = service;
    return previous == &fallback_ ? nullptr : previous;
  }

 private:
  Default fallback_;
  Service* installed_ = nullptr;
};

}  // namespace kartello::detail
