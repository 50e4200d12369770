/*
 * Parses the embedded province and city list at construction and refuses to exist unless it is a
 * non-empty array.
 */
#include "features/geo_area/geo_area.h"

#include <stdexcept>
#include <string_view>

namespace agent_backend {

extern const std::string_view kProvincesCitiesJson;

GeoArea::GeoArea() {
    // With exceptions off, bad JSON yields a discarded value, which is not an array and so fails
    // the check below.
    provinces_ = nlohmann::ordered_json::parse(kProvincesCitiesJson, nullptr, false);
    if (!provinces_.is_array() || provinces_.empty()) {
        throw std::runtime_error("the embedded province and city list is damaged");
    }
}

}  // namespace agent_backend
