#include "page/row_actions.h"

namespace agent {

bool RowActions::claim(const QString& key) {
    if (busy_.contains(key) || done_.contains(key) || untilReload_.contains(key) ||
        untilAnswer_.contains(key))
        return false;
    busy_.insert(key);
    return true;
}

void RowActions::finish(const QString& key, bool success, AfterSuccess after) {
    busy_.remove(key);
    if (success) (after == AfterSuccess::Done ? done_ : untilReload_).insert(key);
}

void RowActions::reloadStarted() {
    untilAnswer_.unite(untilReload_);
    untilReload_.clear();
}

void RowActions::listReloaded() {
    untilAnswer_.clear();
}

}  // namespace agent
