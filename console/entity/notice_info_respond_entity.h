// One news notice as the back end lists it. Every field falls back to its
// default, so a notice missing a key still shows.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include "json/entity_json.h"

namespace agent {

struct NoticeInfoRespondEntity {
    AGENT_ENTITY(NoticeInfoRespondEntity);

    QString id;
    QString title;
    QString content;
    bool enable = false;  // switched on: shown to users
    // In display order; each a full address or a stored picture name for
    // GlobalConfig::imageUri.
    QList<QString> images;

    static constexpr auto fields = std::tuple{
        field("id", &NoticeInfoRespondEntity::id),
        field("title", &NoticeInfoRespondEntity::title),
        field("content", &NoticeInfoRespondEntity::content),
        field("enable", &NoticeInfoRespondEntity::enable),
        // Pictures that cannot be read leave a notice without pictures.
        forgivingField("images", &NoticeInfoRespondEntity::images),
    };
};

}  // namespace agent

Q_DECLARE_METATYPE(agent::NoticeInfoRespondEntity)
