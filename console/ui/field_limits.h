// The shared field-limit table for the QML forms: every text field binds its
// maximumLength to one of these (FieldLimits.hospitalName), never to a
// number of its own, so the console and the back end cannot drift apart.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "rules/field_limits.h"

namespace agent {

// Stores no number itself: each property passes on a constant from agent_rules. A new limit needs
// that constant, a getter and a property, since QML sees only the property. CONSTANT tells QML
// that the value never changes, so bindings read it without a notify signal.
class FieldLimits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int hospitalName READ hospitalName CONSTANT)
    Q_PROPERTY(int hospitalArea READ hospitalArea CONSTANT)
    Q_PROPERTY(int hospitalAddress READ hospitalAddress CONSTANT)
    Q_PROPERTY(int hospitalIntroduction READ hospitalIntroduction CONSTANT)
    Q_PROPERTY(int departmentName READ departmentName CONSTANT)
    Q_PROPERTY(int doctorName READ doctorName CONSTANT)
    Q_PROPERTY(int goodsName READ goodsName CONSTANT)
    Q_PROPERTY(int noticeTitle READ noticeTitle CONSTANT)
    Q_PROPERTY(int noticeContent READ noticeContent CONSTANT)
    Q_PROPERTY(int inquiryText READ inquiryText CONSTANT)
    Q_PROPERTY(int expressNumber READ expressNumber CONSTANT)
    Q_PROPERTY(int accountName READ accountName CONSTANT)
    Q_PROPERTY(int password READ password CONSTANT)
    Q_PROPERTY(int feeInput READ feeInput CONSTANT)
    Q_PROPERTY(int percentInput READ percentInput CONSTANT)
    Q_PROPERTY(int durationOfDayInput READ durationOfDayInput CONSTANT)
    Q_PROPERTY(int hourStartInput READ hourStartInput CONSTANT)

  public:
    // The default parent leaves the class default-constructible, which lets the QML engine create
    // the singleton itself.
    explicit FieldLimits(QObject* parent = nullptr) : QObject(parent) {}

    // The getters are static because a limit depends on no object, so C++ can read one without an
    // instance while the property system still calls it through the singleton.
    static int hospitalName() { return agent_rules::kHospitalName; }
    static int hospitalArea() { return agent_rules::kHospitalArea; }
    static int hospitalAddress() { return agent_rules::kHospitalAddress; }
    static int hospitalIntroduction() { return agent_rules::kHospitalIntroduction; }
    static int departmentName() { return agent_rules::kDepartmentName; }
    static int doctorName() { return agent_rules::kDoctorName; }
    static int goodsName() { return agent_rules::kGoodsName; }
    static int noticeTitle() { return agent_rules::kNoticeTitle; }
    static int noticeContent() { return agent_rules::kNoticeContent; }
    static int inquiryText() { return agent_rules::kInquiryText; }
    static int expressNumber() { return agent_rules::kExpressNumber; }
    static int accountName() { return agent_rules::kAccountName; }
    static int password() { return agent_rules::kPassword; }
    // As a maximumLength this caps typed characters, not the amount. The largest fee, 999999.99
    // yuan, is checked on the parsed value by the fee validators.
    static int feeInput() { return agent_rules::kFeeInput; }
    // Length alone cannot keep a percentage in range, since "999" is as long as "100"; percentOf
    // checks the value.
    static int percentInput() { return agent_rules::kPercentInput; }
    static int durationOfDayInput() { return agent_rules::kDurationOfDayInput; }
    static int hourStartInput() { return agent_rules::kHourStartInput; }
};

}  // namespace agent
