// The inquiry-duration operations a page reaches through its own client.
// Forwards only, choosing between create and edit.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"

namespace agent {

// What the service form sends: fees in cents, the plan's index and the
// inquiry-duration type code (1 agency, 2 inquiry).
struct InquiryDurationValues {
    qint64 hourFee = 0;
    int hourStart = 0;
    qint64 step1AppendFee = 0;
    qint64 step2AppendFee = 0;
    qint64 step3AppendFee = 0;
    QString name;
    int plan = 0;
    int type = 1;
    std::optional<QString> id;  // none or empty creates
};

using InquiryDurationSubmit = std::function<Pending<Resp>(const InquiryDurationValues&)>;

class InquiryDurationPlanMixin {
  public:
    explicit InquiryDurationPlanMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> allPlan() const { return client_.allPlan(); }
    Pending<Resp> inquiryDurationGoods() const { return client_.inquiryDurationGoods(); }
    Pending<Resp> enableOrDisableInquiryDurationService(const QString& id, bool enable) const {
        return client_.enableOrDisableInquiryDurationService(id, enable);
    }
    Pending<Resp> deleteInquiryDurationService(const QString& id) const {
        return client_.deleteInquiryDurationService(id);
    }
    // Edits with a non-empty id; creates without one or with an empty one.
    Pending<Resp> createOrEditInquiryDurationService(const InquiryDurationValues& v) const {
        if (v.id && !v.id->isEmpty())
            return client_.editInquiryDurationService(v.hourFee, v.hourStart, v.step1AppendFee,
                                                      v.step2AppendFee, v.step3AppendFee, v.name,
                                                      v.plan, v.type, *v.id);
        return client_.createInquiryDurationService(v.hourFee, v.hourStart, v.step1AppendFee,
                                                    v.step2AppendFee, v.step3AppendFee, v.name,
                                                    v.plan, v.type);
    }
    static InquiryDurationSubmit submitThrough(const AuthedHttpClient& client) {
        return [client](const InquiryDurationValues& v) {
            return InquiryDurationPlanMixin(client).createOrEditInquiryDurationService(v);
        };
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
