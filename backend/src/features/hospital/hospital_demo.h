// The hospitals of `serve --demo`: a few campuses in different cities, each
// with a drawn cover picture, departments and doctors.
#pragma once

namespace agent_backend {

struct BackendServices;

// Adds the demo hospitals unless the database already has a hospital.
void seedDemoHospitals(BackendServices& services);

}  // namespace agent_backend
