// The field-limit table: the longest text each field takes, in characters
// (Unicode code points: a Chinese character is one). The console's fields
// hold these limits and the back end refuses longer texts, so both compile
// this one table.
//
// The number fields' lengths at the end are the console's own: how many
// characters a number may be typed with. The back end checks the numbers'
// values instead.
#pragma once

namespace agent_rules {

// Hospitals, their departments and doctors.
inline constexpr int kHospitalName = 50;
inline constexpr int kHospitalArea = 50;  // the campus
inline constexpr int kHospitalAddress = 200;
inline constexpr int kHospitalIntroduction = 2000;
inline constexpr int kDepartmentName = 50;
inline constexpr int kDoctorName = 50;

// The name of a service goods item, a consultation package or an
// inquiry-duration service.
inline constexpr int kGoodsName = 50;

// News notices. The back end's settings may lower or raise these; they are
// its defaults.
inline constexpr int kNoticeTitle = 100;
inline constexpr int kNoticeContent = 2000;

// An inquiry order's consultation question and result.
inline constexpr int kInquiryText = 1000;
// The express number of returned documents.
inline constexpr int kExpressNumber = 40;

// Signing in and activation.
inline constexpr int kAccountName = 64;
inline constexpr int kPassword = 64;

// Number fields (console only).
inline constexpr int kFeeInput = 10;           // yuan, "999999.99" and a spare
inline constexpr int kPercentInput = 3;        // a discount, 1 to 100
inline constexpr int kDurationOfDayInput = 4;  // a package's validity in days
inline constexpr int kHourStartInput = 5;      // an inquiry-duration service's first hours

}  // namespace agent_rules
