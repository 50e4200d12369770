// The consultation package operations a page reaches through its own
// client. Forwards only, choosing between create and edit.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"

namespace agent {

// The form's commit: name, fee in cents, the two discounts, the package's id
// (none creates) and the validity in days.
using ConsultGoodsSubmit = std::function<Pending<Resp>(
    const QString& name, qint64 fee, int discount, int secondaryDiscount,
    const std::optional<QString>& id, int durationOfDay)>;

class ConsultGoodsMixin {
  public:
    explicit ConsultGoodsMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> consultGoodsList() const { return client_.consultGoodsList(); }
    Pending<Resp> consultChangeState(const QString& id, bool enabled) const {
        return client_.consultChangeState(id, enabled);
    }
    Pending<Resp> consultDeleteGoods(const QString& id) const {
        return client_.consultDeleteGoods(id);
    }
    Pending<Resp> createOrEditGoods(const QString& name, qint64 fee, int discount,
                                    int secondaryDiscount, const std::optional<QString>& id,
                                    int durationOfDay) const {
        if (!id)
            return client_.consultCreateGoods(name, fee, discount, secondaryDiscount,
                                              durationOfDay);
        return client_.consultEditGoods(name, fee, discount, secondaryDiscount, *id, durationOfDay);
    }
    static ConsultGoodsSubmit submitThrough(const AuthedHttpClient& client) {
        return [client](const QString& name, qint64 fee, int discount, int secondaryDiscount,
                        const std::optional<QString>& id, int durationOfDay) {
            return ConsultGoodsMixin(client).createOrEditGoods(
                name, fee, discount, secondaryDiscount, id, durationOfDay);
        };
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
