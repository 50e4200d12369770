#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

// Bodies in the back end's standard envelope, keys in wire order:
// {"code","message","success","timestamp","result"}.

// timestampMs < 0 means now.
QByteArray envelope(int code, const QString& message, bool success,
                    const nlohmann::ordered_json& result = nullptr, qint64 timestampMs = -1);

// code 200, success true.
QByteArray okEnvelope(const nlohmann::ordered_json& result = nullptr,
                      const QString& message = QStringLiteral("success"));

// success false, result null.
QByteArray errorEnvelope(int code, const QString& message);
