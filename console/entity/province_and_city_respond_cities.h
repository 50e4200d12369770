// One city of the public province list; its id is what a new hospital sends
// as its geographic area.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct ProvinceAndCityRespondCities {
    AGENT_ENTITY(ProvinceAndCityRespondCities);

    Required<QString> name;
    Required<QString> id;
    Required<QString> province;

    static constexpr auto fields = std::tuple{
        field("name", &ProvinceAndCityRespondCities::name),
        field("id", &ProvinceAndCityRespondCities::id),
        field("province", &ProvinceAndCityRespondCities::province),
    };
};

}  // namespace agent
