// The inquiry-duration service an agency order is sold with: the first
// agency service on sale in the catalogue, or the standard terms while the
// catalogue has none.
#pragma once

#include "features/order/order_workflow.h"

namespace agent_backend {

class Database;

InquiryServiceTerms agencyInquiryTerms(Database& database);

// The same for an inquiry order: the first inquiry service on sale.
InquiryServiceTerms inquiryOrderTerms(Database& database);

}  // namespace agent_backend
