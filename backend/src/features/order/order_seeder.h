// Orders by the thousand for trying the back end and the console at scale:
// demo patients at every step and in every state, made by the same workflow
// as the routes, stored in one transaction.
#pragma once

#include <cstddef>
#include <string_view>

#include "features/order/order_store.h"

namespace agent_backend {

class ImageStore;

// Adds `count` orders to the store. Their steps, states and patients vary
// with their number; a few sets of demo pictures are drawn and shared.
void seedOrders(OrderStore& store, ImageStore& images, const InquiryServiceTerms& terms,
                std::size_t count, bool inquiryRemote, std::string_view actor);

}  // namespace agent_backend
