// The shared field-limit table for the QML forms: every text field binds its
// maximumLength to one of these (FieldLimits.hospitalName), never to a
// number of its own, so the console and the back end cannot drift apart.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "field_limit_table.h"

namespace agent {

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
    explicit FieldLimits(QObject* parent = nullptr) : QObject(parent) {}

    static int hospitalName() { return field_limits::kHospitalName; }
    static int hospitalArea() { return field_limits::kHospitalArea; }
    static int hospitalAddress() { return field_limits::kHospitalAddress; }
    static int hospitalIntroduction() { return field_limits::kHospitalIntroduction; }
    static int departmentName() { return field_limits::kDepartmentName; }
    static int doctorName() { return field_limits::kDoctorName; }
    static int goodsName() { return field_limits::kGoodsName; }
    static int noticeTitle() { return field_limits::kNoticeTitle; }
    static int noticeContent() { return field_limits::kNoticeContent; }
    static int inquiryText() { return field_limits::kInquiryText; }
    static int expressNumber() { return field_limits::kExpressNumber; }
    static int accountName() { return field_limits::kAccountName; }
    static int password() { return field_limits::kPassword; }
    static int feeInput() { return field_limits::kFeeInput; }
    static int percentInput() { return field_limits::kPercentInput; }
    static int durationOfDayInput() { return field_limits::kDurationOfDayInput; }
    static int hourStartInput() { return field_limits::kHourStartInput; }
};

}  // namespace agent
