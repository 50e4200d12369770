// One of the back end's charging plans: its number (sent as "plan" when a
// service is saved) and the charging rule in words.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct InquiryDurationPlanRespondEntity {
    AGENT_ENTITY(InquiryDurationPlanRespondEntity);

    Required<qint64> index;
    Required<QString> planDescription;

    static constexpr auto fields = std::tuple{
        field("index", &InquiryDurationPlanRespondEntity::index),
        field("planDescription", &InquiryDurationPlanRespondEntity::planDescription),
    };
};

}  // namespace agent
