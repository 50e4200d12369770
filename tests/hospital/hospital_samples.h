// Hospital records as the back end sends them, for the hospital tests.
#pragma once

#include <QString>

#include "json/json.h"

// Builds one hospital record and derives address and introduction from the name: 仁和医院 gets 仁和医院路1号
// and 仁和医院简介. A caller that needs other values overwrites the fields afterwards, as demoHospitals
// does with the address.
inline agent::Json hospitalJson(const QString& id, const QString& name, const QString& areaName,
                                const QString& cover = QStringLiteral("covers/a.png")) {
    agent::Json hospital = agent::Json::object();
    hospital["id"] = agent::toStdString(id);
    hospital["name"] = agent::toStdString(name);
    hospital["areaName"] = agent::toStdString(areaName);
    hospital["address"] = agent::toStdString(name + QStringLiteral("路1号"));
    hospital["introduction"] = agent::toStdString(name + QStringLiteral("简介"));
    hospital["cover"] = agent::toStdString(cover);
    return hospital;
}
