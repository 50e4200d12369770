// "问诊时长服务管理": two tabs, the services and the charging plans. The plan
// tab's page is made the first time it shows, so opening the home page asks
// only for the services.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QStringList>

#include "inquiry_duration/inquiry_duration_plan_page_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"

namespace agent {

class InquiryDurationServicePageViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(agent::InquiryDurationServiceContentViewModel* content READ content CONSTANT)
    // Null until the plan tab first shows.
    Q_PROPERTY(agent::InquiryDurationPlanPageViewModel* plans READ plans NOTIFY plansChanged)

  public:
    explicit InquiryDurationServicePageViewModel(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("问诊时长服务管理"); }
    QStringList tabLabels() const {
        return {QStringLiteral("问诊服务"), QStringLiteral("问诊服务计价方案")};
    }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    InquiryDurationServiceContentViewModel* content() const { return content_; }
    InquiryDurationPlanPageViewModel* plans() const { return plans_; }

  signals:
    void currentIndexChanged();
    void plansChanged();

  private:
    InquiryDurationServiceContentViewModel* content_;
    InquiryDurationPlanPageViewModel* plans_ = nullptr;
    int currentIndex_ = 0;
};

}  // namespace agent
