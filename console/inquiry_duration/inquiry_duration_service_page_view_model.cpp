/*
 * Keeps the chosen tab in the window state and builds the plan page on demand.
 */
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"

#include "core/window_state.h"
#include "inquiry_duration/inquiry_duration_plan_page_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"

namespace agent {

namespace {

const QString kTabKey = QStringLiteral("inquiryDuration/tab");

}  // namespace

// The tab shown last is shown again.
InquiryDurationServicePageViewModel::InquiryDurationServicePageViewModel(QObject* parent)
    : QObject(parent), content_(new InquiryDurationServiceContentViewModel(this)) {
    // Going through the setter makes the plan page when the saved tab is 1; a saved value outside
    // 0 and 1 leaves tab 0.
    setCurrentIndex(window_state::value(kTabKey, 0).toInt());
}

void InquiryDurationServicePageViewModel::setCurrentIndex(int index) {
    if (index < 0 || index > 1 || index == currentIndex_) return;
    currentIndex_ = index;
    // The page is made before currentIndexChanged is emitted, so whoever reacts to the tab change
    // already finds it.
    if (index == 1 && !plans_) {
        plans_ = new InquiryDurationPlanPageViewModel(this);
        emit plansChanged();
    }
    window_state::setValue(kTabKey, index);
    emit currentIndexChanged();
}

}  // namespace agent
