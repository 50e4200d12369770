/*
 * Holds two file-local booleans for the life of the process; both kinds of answer pass one shared
 * check before they overwrite a flag.
 */
#include "home/remote_service_flags.h"

namespace agent {
namespace {

bool agentFlag = false;
bool inquiryFlag = false;

void take(bool& flag, const Resp& resp) {
    // With the flag at true, a failed answer or a null result leaves it true; only a boolean false
    // turns it off.
    if (resp.success && resp.result && resp.result->is_boolean()) flag = resp.result->get<bool>();
}

}  // namespace

bool agentRemoteSupported() {
    return agentFlag;
}

bool inquiryRemoteSupported() {
    return inquiryFlag;
}

void takeAgentRemoteAnswer(const Resp& resp) {
    take(agentFlag, resp);
}

void takeInquiryRemoteAnswer(const Resp& resp) {
    take(inquiryFlag, resp);
}

}  // namespace agent
