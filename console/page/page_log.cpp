/*
 * Defines lcPage, whose messages logging rules can filter by name.
 */
#include "page/page_log.h"

Q_LOGGING_CATEGORY(lcPage, "console.page")
