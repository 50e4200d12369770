// The one error type of JSON reading and writing: malformed or too deeply
// nested text, a value of the wrong shape, a required field used while unset.
#pragma once

#include <stdexcept>
#include <string>

namespace agent {

class DecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace agent
