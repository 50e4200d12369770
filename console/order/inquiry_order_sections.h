// The detail pages of an inquiry order, one per step it reached: basic
// order, registration, remote service (only where inquiry orders have it),
// the consultation question, the inquiry period and the consultation
// result. There is no completion page.
#pragma once

#include "entity/inquiry_order_respond_entity.h"
#include "order/agent_order_sections.h"

namespace agent {

enum class InquirySectionKind { Basic, Registration, Remote, Consult, Inquiry, Result, Empty };

// The order's step; without remote service the remote page is left out, so
// from step 3 on there is one page less. Cut at kMaxOrderPages.
int inquiryPageCount(qint64 step, bool remoteSupported);

InquirySectionKind inquirySectionAt(int index, bool remoteSupported);

// The page at `index` (0-based) of `pageCount`.
OrderSection inquirySection(const InquiryOrderRespondEntity& order, int index, int pageCount,
                            bool remoteSupported);

// The info entry of the basic page: hospital, the department and doctor when
// a doctor is chosen, the recommended ones when recommended, day and time.
QString inquiryServiceInfo(const InquiryOrderRespondBasicOrderInfo& basic);

}  // namespace agent
