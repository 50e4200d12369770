/*
 * Keeps one goods page for each tab in an array indexed by the goods type code. The constructor
 * and every accepted tab change go through page(), which makes the page on first use, while
 * existingPage() only looks.
 */
#include "goods/goods_manager_fragment_view_model.h"

#include "goods/goods_kinds.h"
#include "goods/goods_page_view_model.h"

namespace agent {

// The "全部" tab is shown first.
GoodsManagerFragmentViewModel::GoodsManagerFragmentViewModel(QObject* parent) : QObject(parent) {
    page(0);
}

QStringList GoodsManagerFragmentViewModel::tabLabels() const {
    QStringList labels;
    for (int type = 0; type < kGoodsTabCount; ++type) labels << goodsTabLabel(type);
    return labels;
}

void GoodsManagerFragmentViewModel::setCurrentIndex(int index) {
    if (index < 0 || index >= kGoodsTabCount || index == currentIndex_) return;
    currentIndex_ = index;
    // The page is made before the signal goes out, so a listener that calls existingPage() does
    // not get null.
    page(index);
    emit currentIndexChanged();
}

GoodsPageViewModel* GoodsManagerFragmentViewModel::page(int index) {
    if (index < 0 || index >= kGoodsTabCount) return nullptr;
    // A reference to the array slot, so the assignment below stores the new page there.
    GoodsPageViewModel*& page = pages_[static_cast<std::size_t>(index)];
    if (!page) page = new GoodsPageViewModel(index, this);
    return page;
}

GoodsPageViewModel* GoodsManagerFragmentViewModel::existingPage(int index) const {
    if (index < 0 || index >= kGoodsTabCount) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

}  // namespace agent
