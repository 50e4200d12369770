// The agency orders of `serve --demo` and of `agent-backend order`: orders
// at every step and in every state, with registration slips, medical-card
// QR codes and document pages drawn here.
#pragma once

#include <string>
#include <vector>

#include "features/order/order_workflow.h"

namespace agent_backend {

struct BackendServices;
class Database;
class ImageStore;

// Adds the demo agency, inquiry and consultation-service orders, each kind
// unless the database already has an order of it.
void seedDemoOrders(BackendServices& services);

// The pictures of demo patient `n`: a registration slip, a medical-card QR
// code and two or three document pages, drawn and stored.
struct DemoPictures {
    std::string registrationSlip;
    std::string medicalCardQrCode;
    std::vector<std::string> documents;
};
DemoPictures drawDemoPictures(int n, ImageStore& images);

// A patient's choices for demo order number `n` (any number; they vary
// with it), its pictures drawn and stored.
PatientChoices demoPatient(int n, ImageStore& images);
// The same with pictures drawn before, which many orders may share.
PatientChoices demoPatient(int n, const DemoPictures& pictures);

}  // namespace agent_backend
