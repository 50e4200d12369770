// RequestSecret: wraps a secured operation's body in the secure envelope
// before anything else of the request is prepared.
#pragma once

#include "json/json.h"

namespace agent {

class RequestSecret {
  public:
    // The envelope that replaces `body` on the wire. Throws OperationError
    // when there is no shared key; a forced logout has then started.
    static Json secret(const Json& body);
};

}  // namespace agent
