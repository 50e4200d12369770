// The runner of operation tables: each row names a back-end operation and
// what it must put on the wire (method, path, body, authorization) and
// whether its answer arrives in the secure envelope. A feature's operations
// test is its rows and one call of checkOperationRow.
#pragma once

#include <QMetaType>
#include <QString>
#include <functional>

#include "core/pending.h"
#include "json/json.h"
#include "network/resp.h"

class ConsoleFixture;

using Operation = std::function<agent::Pending<agent::Resp>()>;
Q_DECLARE_METATYPE(Operation)

// For the _data function: the table's columns, then one call per row.
void addOperationColumns();
// body "" for none; `secured`: the answer is in the secure envelope;
// `authorized`: the request carries the session's token.
void addOperationRow(const char* name, const Operation& operation, const QString& method,
                     const QString& path, const QString& body, bool secured, bool authorized);

// For the test function: answers the row's request with `payload` (as the
// back end would, plain or secured), runs the operation and checks that it
// succeeded with `payload` as its result and sent exactly what the row says,
// authorized with `token`.
void checkOperationRow(ConsoleFixture& fixture, const agent::Json& payload, const QString& token);
