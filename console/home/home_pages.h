// What the home page's rail offers and the ten pages behind it. The one
// place where each page's view model is made: a page of a later feature
// replaces its placeholder line in home_pages.cpp.
#pragma once

#include <QString>
#include <QUrl>
#include <vector>

class QObject;

namespace agent {

struct HomeDestination {
    QString label;
    QString icon;  // a glyph name of the Material icon font
};

// The rail's eleven entries in order; the last one signs out.
const std::vector<HomeDestination>& homeDestinations();

inline constexpr int kHomePageCount = 10;
inline constexpr int kLogoutDestination = 10;
// The pages the dashboard leads to.
inline constexpr int kHospitalsDestination = 1;
inline constexpr int kGoodsDestination = 2;
inline constexpr int kOrdersDestination = 3;
inline constexpr int kNoticesDestination = 8;

struct HomePageEntry {
    QUrl source;
    QObject* viewModel = nullptr;
};

// Page `index` (0 to kHomePageCount - 1) of the rail, its view model made
// now (so its first request starts at once) and owned by `owner`.
HomePageEntry createHomePage(int index, QObject* owner);

// The ten pages in rail order, made one after the other.
std::vector<HomePageEntry> createHomePages(QObject* owner);

}  // namespace agent
