// The hospitals of `serve --demo`: a few campuses in different cities, each
// with a drawn cover picture, departments and doctors.
#pragma once

#include <cstddef>

namespace agent_backend {

struct BackendServices;
class HospitalStore;
class ImageStore;

// Adds the demo hospitals unless the database already has a hospital.
void seedDemoHospitals(BackendServices& services);

// Adds `count` hospitals in one transaction: the demo hospitals again and
// again, numbered, sharing their covers.
void seedManyHospitals(HospitalStore& store, ImageStore& images, std::size_t count);

}  // namespace agent_backend
