// The agency orders of `serve --demo` and of `agent-backend order`: orders
// at every step and in every state, with registration slips, medical-card
// QR codes and document pages drawn here.
#pragma once

#include <string>

#include "features/order/order_workflow.h"

namespace agent_backend {

struct BackendServices;
class Database;
class ImageStore;

// Adds the demo agency, inquiry and consultation-service orders, each kind
// unless the database already has an order of it.
void seedDemoOrders(BackendServices& services);

// A patient's choices for demo order number `n` (any number; they vary
// with it), its pictures drawn and stored.
PatientChoices demoPatient(int n, ImageStore& images);

}  // namespace agent_backend
