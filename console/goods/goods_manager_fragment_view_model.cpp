/*
 * Keeps one slot per goods tab and fills it on demand: choosing a tab and asking for its page both
 * go through page(), which builds the page once and then returns the same object. The chosen index
 * is saved in the window state and read back by the constructor.
 */
#include "goods/goods_manager_fragment_view_model.h"

#include "core/window_state.h"
#include "goods/goods_kinds.h"
#include "goods/goods_page_view_model.h"

namespace agent {

namespace {

const QString kTabKey = QStringLiteral("goods/tab");

}  // namespace

// The "全部" tab's page is made in any case; the tab shown last is shown again.
GoodsManagerFragmentViewModel::GoodsManagerFragmentViewModel(QObject* parent) : QObject(parent) {
    // With 0 stored, setCurrentIndex returns early because currentIndex_ is already 0, so without
    // this call no page would exist.
    page(0);
    setCurrentIndex(window_state::value(kTabKey, 0).toInt());
}

QStringList GoodsManagerFragmentViewModel::tabLabels() const {
    QStringList labels;
    for (int type = 0; type < kGoodsTabCount; ++type) labels << goodsTabLabel(type);
    return labels;
}

void GoodsManagerFragmentViewModel::setCurrentIndex(int index) {
    if (index < 0 || index >= kGoodsTabCount || index == currentIndex_) return;
    currentIndex_ = index;
    page(index);
    window_state::setValue(kTabKey, index);
    emit currentIndexChanged();
}

GoodsPageViewModel* GoodsManagerFragmentViewModel::page(int index) {
    if (index < 0 || index >= kGoodsTabCount) return nullptr;
    // A reference to the slot, so the assignment below is kept in pages_.
    GoodsPageViewModel*& page = pages_[static_cast<std::size_t>(index)];
    if (!page) page = new GoodsPageViewModel(index, this);
    return page;
}

GoodsPageViewModel* GoodsManagerFragmentViewModel::existingPage(int index) const {
    if (index < 0 || index >= kGoodsTabCount) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

}  // namespace agent
