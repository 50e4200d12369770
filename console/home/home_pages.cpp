/*
 * Keeps the rail's entries in one fixed table and builds the page behind an entry from its index.
 * The index ties the two together: row n of the table and case n of the switch describe the same
 * entry, and the destination constants in the header count the same way. createHomePages runs
 * through the indexes in order, so a page's place in its result is again its rail index. Static
 * pages take their title from the table, the other pages bring their own view model.
 */
#include "home/home_pages.h"

#include "consult/consult_goods_page_view_model.h"
#include "core/page_url.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "home/dashboard_view_model.h"
#include "home/static_page_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"
#include "logcat/logcat_page_view_model.h"
#include "notice/notice_manager_page_view_model.h"
#include "order/order_manager_view_model.h"

namespace agent {
namespace {

// The index must be a row of the table: at() throws std::out_of_range for any other number. Index
// 6 gives "快递及收件地址管理".
QString labelOf(int index) {
    return homeDestinations().at(static_cast<std::size_t>(index)).label;
}

// The index serves only to look up the title, so it has to be the number of the case that calls
// this.
HomePageEntry staticPage(const char* source, int index, QObject* owner) {
    return {pageUrl(source), new StaticPageViewModel(labelOf(index), owner)};
}

}  // namespace

const std::vector<HomeDestination>& homeDestinations() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. An entry put in the middle moves all later ones: the switch below and the
    // constants in the header must move with it.
    static const std::vector<HomeDestination> destinations{
        {QStringLiteral("主页"), QStringLiteral("home")},
        {QStringLiteral("医院信息"), QStringLiteral("local_hospital")},
        {QStringLiteral("服务管理"), QStringLiteral("shopping_cart")},
        {QStringLiteral("订单管理"), QStringLiteral("list_alt")},
        {QStringLiteral("咨询服务管理"), QStringLiteral("accessibility")},
        {QStringLiteral("问诊时长服务管理"), QStringLiteral("add_chart")},
        {QStringLiteral("快递及收件地址管理"), QStringLiteral("map")},
        {QStringLiteral("用户管理"), QStringLiteral("people")},
        {QStringLiteral("站内新闻管理"), QStringLiteral("insert_chart_outlined")},
        {QStringLiteral("请求信息"), QStringLiteral("list")},
        {QStringLiteral("注销登录"), QStringLiteral("logout")},
    };
    return destinations;
}

// Each call makes a new view model, so asking twice for one index gives two of them, both living
// until `owner` is destroyed.
HomePageEntry createHomePage(int index, QObject* owner) {
    switch (index) {
        case 0:
            return {pageUrl("home/HomeFragment.qml"), new DashboardViewModel(owner)};
        case 1:
            return {pageUrl("hospital/HospitalFragment.qml"), new HospitalFragmentViewModel(owner)};
        case 2:
            return {pageUrl("goods/GoodsManagerFragment.qml"),
                    new GoodsManagerFragmentViewModel(owner)};
        case 3:
            return {pageUrl("order/OrderManagerFragment.qml"), new OrderManagerViewModel(owner)};
        case 4:
            return {pageUrl("consult/ConsultGoodsPage.qml"), new ConsultGoodsPageViewModel(owner)};
        case 5:
            return {pageUrl("inquiry_duration/InquiryDurationServicePage.qml"),
                    new InquiryDurationServicePageViewModel(owner)};
        case 6:
            return staticPage("express/ExpressManagerPage.qml", 6, owner);
        case 7:
            return staticPage("home/UserManagerFragment.qml", 7, owner);
        case 8:
            return {pageUrl("notice/NoticeManagerPage.qml"), new NoticeManagerPageViewModel(owner)};
        case 9:
            return {pageUrl("logcat/LogcatPage.qml"), new LogcatPageViewModel(owner)};
        // Any other index, the logout entry's 10 included, gets an empty address and a null view
        // model.
        default:
            return {};
    }
}

std::vector<HomePageEntry> createHomePages(QObject* owner) {
    // The pages start in rail order.
    std::vector<HomePageEntry> pages;
    pages.reserve(kHomePageCount);
    // No index may be skipped: the home view model finds a page with pages_.at(destination), so
    // entry 3 has to be the order page.
    for (int index = 0; index < kHomePageCount; ++index)
        pages.push_back(createHomePage(index, owner));
    return pages;
}

}  // namespace agent
