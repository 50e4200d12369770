// The hospital pages' logging category, "console.hospital".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHospital)
