/*
 * Builds the exception that carries a route's HTTP status and message.
 */
#include "http/api_error.h"

namespace agent_backend {

ApiError::ApiError(int httpStatus, std::string_view message)
    : std::runtime_error(std::string(message)), httpStatus_(httpStatus) {}

}  // namespace agent_backend
