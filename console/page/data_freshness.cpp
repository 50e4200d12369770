/*
 * Spreads word of changed data between pages. markChanged and want emit signals on the one shared
 * DataFreshness; each FreshnessWatch picks out the kinds it shows, remembers that it is stale, and
 * reloads once it is shown or its kinds are wanted.
 */
#include "page/data_freshness.h"

namespace agent {

DataKinds goodsKinds(int type) {
    static constexpr DataKind kByType[] = {DataKind::AgentGoods, DataKind::AddedRegistrationGoods,
                                           DataKind::RemoteGoods, DataKind::InquiryGoods};
    // Types count from 1, so 3 gives kByType[2], RemoteGoods; a type outside 1 to 4, such as 0,
    // gives all four kinds together.
    if (type >= 1 && type <= 4) return kByType[type - 1];
    DataKinds all;
    for (DataKind kind : kByType) all |= kind;
    return all;
}

DataFreshness& DataFreshness::instance() {
    static DataFreshness freshness;
    return freshness;
}

void DataFreshness::markChanged(DataKinds kinds, const QObject* source) {
    if (kinds) emit changed(kinds, source);
}

void DataFreshness::want(DataKinds kinds) {
    if (kinds) emit wanted(kinds);
}

FreshnessWatch::FreshnessWatch(DataKinds shows, std::function<void()> reload, QObject* parent)
    : QObject(parent), shows_(shows), reload_(std::move(reload)) {
    DataFreshness& freshness = DataFreshness::instance();
    connect(&freshness, &DataFreshness::changed, this,
            [this](DataKinds kinds, const QObject* source) {
                // A change announced by the watch's own parent is ignored, so a page does not
                // reload over its own edit.
                if (source == this->parent() || !(kinds & shows_)) return;
                stale_ = true;
                emit outdated();
                if (shown_) reloadNow();
            });
    connect(&freshness, &DataFreshness::wanted, this, [this](DataKinds kinds) {
        if (stale_ && (kinds & shows_)) reloadNow();
    });
}

void FreshnessWatch::setShown(bool shown) {
    shown_ = shown;
    if (shown_ && stale_) reloadNow();
}

void FreshnessWatch::reloadNow() {
    // Cleared before the call, so a change announced during the reload marks the watch stale
    // again.
    stale_ = false;
    reload_();
}

}  // namespace agent
