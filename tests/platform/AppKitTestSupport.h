// Helpers for the dialog controls' tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/AppKit.h"
#include "qxtest/Strings.h"

namespace platformtest {

// A target that records every action it is sent.
class ActionRecorder : public NSObject {
 public:
  struct Action {
    std::string selector;
    NSObject* sender;
  };

  bool performSelector(std::string_view selector, NSObject* sender) override {
    actions.push_back(Action{std::string(selector), sender});
    return true;
  }

  std::vector<Action> actions;
};

// Makes a control of type T owned by the returned reference.
template <class T>
CFRef<T*> make() {
  return CFRef<T*>::adopt(new T());
}

using qxtest::Str;

}  // namespace platformtest
