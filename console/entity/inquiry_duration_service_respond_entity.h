// One inquiry-duration service: charged by the hour from hourStart on, with
// three stage fees within an hour, by the rule of its charging plan (the back
// end computes the charge). Fees in hundredths of a yuan, each with its yuan
// text. Every field is required.
#pragma once

#include <QString>

#include "entity/inquiry_duration_service_respond_plan.h"
#include "entity/inquiry_duration_service_respond_type.h"
#include "json/entity_json.h"

namespace agent {

struct InquiryDurationServiceRespondEntity {
    AGENT_ENTITY(InquiryDurationServiceRespondEntity);

    Required<QString> id;
    Required<qint64> hourFee;
    Required<QString> hourFeeText;
    Required<qint64> hourStart;
    Required<qint64> step1AppendFee;
    Required<QString> step1AppendFeeText;
    Required<qint64> step2AppendFee;
    Required<QString> step2AppendFeeText;
    Required<qint64> step3AppendFee;
    Required<QString> step3AppendFeeText;
    Required<bool> enable;
    Required<QString> goodsName;
    Required<InquiryDurationServiceRespondPlan> plan;
    Required<InquiryDurationServiceRespondType> type;

    static constexpr auto fields = std::tuple{
        field("id", &InquiryDurationServiceRespondEntity::id),
        field("hourFee", &InquiryDurationServiceRespondEntity::hourFee),
        field("hourFeeText", &InquiryDurationServiceRespondEntity::hourFeeText),
        field("hourStart", &InquiryDurationServiceRespondEntity::hourStart),
        field("step1AppendFee", &InquiryDurationServiceRespondEntity::step1AppendFee),
        field("step1AppendFeeText", &InquiryDurationServiceRespondEntity::step1AppendFeeText),
        field("step2AppendFee", &InquiryDurationServiceRespondEntity::step2AppendFee),
        field("step2AppendFeeText", &InquiryDurationServiceRespondEntity::step2AppendFeeText),
        field("step3AppendFee", &InquiryDurationServiceRespondEntity::step3AppendFee),
        field("step3AppendFeeText", &InquiryDurationServiceRespondEntity::step3AppendFeeText),
        field("enable", &InquiryDurationServiceRespondEntity::enable),
        field("goodsName", &InquiryDurationServiceRespondEntity::goodsName),
        field("plan", &InquiryDurationServiceRespondEntity::plan),
        field("type", &InquiryDurationServiceRespondEntity::type),
    };
};

}  // namespace agent
