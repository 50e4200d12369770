/*
 * Holds the one shared counter object, built on first use.
 */
#include "network/transport_activity.h"

namespace agent {

TransportActivity& TransportActivity::instance() {
    static TransportActivity activity;
    return activity;
}

}  // namespace agent
