#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace agent_backend {

// Thrown inside a route to end it with a failed envelope; the router turns it
// into the HTTP status and Chinese message it carries.
class ApiError : public std::runtime_error {
  public:
    ApiError(int httpStatus, std::string_view message);

    int httpStatus() const { return httpStatus_; }

  private:
    int httpStatus_;
};

}  // namespace agent_backend
