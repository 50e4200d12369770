// The charging plan inside an inquiry-duration service record.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct InquiryDurationServiceRespondPlan {
    AGENT_ENTITY(InquiryDurationServiceRespondPlan);

    Required<qint64> index;
    Required<QString> planDescription;

    static constexpr auto fields = std::tuple{
        field("index", &InquiryDurationServiceRespondPlan::index),
        field("planDescription", &InquiryDurationServiceRespondPlan::planDescription),
    };
};

}  // namespace agent
