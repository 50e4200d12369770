// The text form of a JSON value, the input of every forgiving conversion:
// a string is itself (viewed, not copied), a number its shortest text, a
// boolean "true"/"false", null "null", an object or array its compact JSON.
#pragma once

#include <string>
#include <string_view>

#include "json/json.h"

namespace agent {

class TextForm {
  public:
    explicit TextForm(const Json& value);

    TextForm(const TextForm&) = delete;
    TextForm& operator=(const TextForm&) = delete;

    std::string_view view() const noexcept { return view_; }

  private:
    std::string owned_;
    std::string_view view_;
};

}  // namespace agent
