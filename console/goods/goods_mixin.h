// The goods operations a goods page reaches through its own client. Forwards
// only, choosing between create and edit.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"

namespace agent {

// The form's commit: name, fee in cents, type code, the two discounts, and
// the item's id (none creates).
using GoodsSubmit =
    std::function<Pending<Resp>(const QString& goodsName, qint64 fee, int type, int discount,
                                int secondaryDiscount, const std::optional<QString>& id)>;

class GoodsMixin {
  public:
    explicit GoodsMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> goodsListByType(int type) const { return client_.goods(type); }
    Pending<Resp> goodsDisable(const QString& id, bool enable) const {
        return client_.goodsDisable(id, enable);
    }
    Pending<Resp> deleteGoods(const QString& id) const { return client_.deleteGoods(id); }
    // Without an id it creates (with the type); with one, even an empty one,
    // it edits (without the type).
    Pending<Resp> createOrEditGoods(const QString& goodsName, qint64 fee, int type, int discount,
                                    int secondaryDiscount, const std::optional<QString>& id) const {
        if (!id) return client_.createGoods(goodsName, fee, type, discount, secondaryDiscount);
        return client_.editGoods(goodsName, fee, discount, secondaryDiscount, *id);
    }
    // The form's commit over a page's client (copied: the form may outlive the page).
    static GoodsSubmit submitThrough(const AuthedHttpClient& client) {
        return [client](const QString& goodsName, qint64 fee, int type, int discount,
                        int secondaryDiscount, const std::optional<QString>& id) {
            return GoodsMixin(client).createOrEditGoods(goodsName, fee, type, discount,
                                                        secondaryDiscount, id);
        };
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
