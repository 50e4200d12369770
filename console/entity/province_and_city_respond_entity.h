// One province-level area of the public province list, with its cities.
#pragma once

#include <QList>
#include <QString>

#include "entity/province_and_city_respond_cities.h"
#include "json/entity_json.h"

namespace agent {

struct ProvinceAndCityRespondEntity {
    AGENT_ENTITY(ProvinceAndCityRespondEntity);

    Required<QString> name;
    Required<QString> id;
    Required<QList<ProvinceAndCityRespondCities>> cities;

    static constexpr auto fields = std::tuple{
        field("name", &ProvinceAndCityRespondEntity::name),
        field("id", &ProvinceAndCityRespondEntity::id),
        field("cities", &ProvinceAndCityRespondEntity::cities),
    };
};

}  // namespace agent
