// The page kit's logging category, "console.page": records left out of a
// list, failed loads and failed changes.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPage)
