// Notice records as the back end sends them, for the notice tests.
#pragma once

#include <QString>
#include <QStringList>

#include "json/json.h"

// Only the given title, id, flag and images vary. The content is derived from the title, so "A"
// gives "A的正文。", and an empty image list still yields an "images" key holding an empty array, not
// null.
inline agent::Json noticeJson(const QString& id, const QString& title, bool enable,
                              const QStringList& images = {QStringLiteral("images/a.png")}) {
    agent::Json notice = agent::Json::object();
    notice["id"] = agent::toStdString(id);
    notice["title"] = agent::toStdString(title);
    notice["content"] = agent::toStdString(title + QStringLiteral("的正文。"));
    notice["enable"] = enable;
    agent::Json list = agent::Json::array();
    for (const QString& image : images) list.push_back(agent::toStdString(image));
    notice["images"] = list;
    return notice;
}
