/*
 * Switches between the two tabs, creating the services page up front and the plan page on first
 * use.
 */
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"

#include "inquiry_duration/inquiry_duration_plan_page_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"

namespace agent {

// The services tab is shown first.
InquiryDurationServicePageViewModel::InquiryDurationServicePageViewModel(QObject* parent)
    : QObject(parent), content_(new InquiryDurationServiceContentViewModel(this)) {}

void InquiryDurationServicePageViewModel::setCurrentIndex(int index) {
    if (index < 0 || index > 1 || index == currentIndex_) return;
    currentIndex_ = index;
    // Runs once, as plans_ is kept when the user switches back. It precedes currentIndexChanged so
    // that handlers of that signal already find the page.
    if (index == 1 && !plans_) {
        plans_ = new InquiryDurationPlanPageViewModel(this);
        emit plansChanged();
    }
    emit currentIndexChanged();
}

}  // namespace agent
