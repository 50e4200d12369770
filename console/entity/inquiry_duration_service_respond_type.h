// The type inside an inquiry-duration service record: 1 agency, 2 inquiry
// (not the goods type codes), with the back end's display name.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct InquiryDurationServiceRespondType {
    AGENT_ENTITY(InquiryDurationServiceRespondType);

    Required<qint64> value;
    Required<QString> name;

    static constexpr auto fields = std::tuple{
        field("value", &InquiryDurationServiceRespondType::value),
        field("name", &InquiryDurationServiceRespondType::name),
    };
};

}  // namespace agent
