/*
 * Defines lcHospital once; the header only declares it.
 */
#include "hospital/hospital_log.h"

Q_LOGGING_CATEGORY(lcHospital, "console.hospital")
