// Every province-level division of China with its prefecture-level cities,
// from backend/data/provinces_cities.json (compiled into the program).
#pragma once

#include <nlohmann/json.hpp>

namespace agent_backend {

class GeoArea {
  public:
    // Throws std::runtime_error if the embedded list is not a JSON list.
    GeoArea();

    // [{"name", "id", "cities": [{"name", "id", "province"}]}]
    const nlohmann::ordered_json& provinces() const { return provinces_; }

  private:
    nlohmann::ordered_json provinces_;
};

}  // namespace agent_backend
