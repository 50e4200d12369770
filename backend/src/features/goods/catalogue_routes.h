// The service catalogue's route families; addGoodsRoutes (routes.h) adds all
// three. They share how a row is edited, switched and removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "features/goods/goods_messages.h"
#include "features/goods/goods_store.h"
#include "http/api_error.h"
#include "http/router.h"

namespace agent_backend {

struct BackendServices;

void addConsultGoodsRoutes(Router& router, BackendServices& services);
void addInquiryDurationRoutes(Router& router, BackendServices& services);

// How the store keeps one kind of catalogue row and how an answer shows it.
template <class Row, class Fields>
struct CatalogueKind {
    std::optional<Row> (GoodsStore::*find)(std::string_view id);
    bool (GoodsStore::*update)(std::string_view id, const Fields& fields);
    bool (GoodsStore::*setEnabled)(std::string_view id, bool enabled);
    bool (GoodsStore::*remove)(std::string_view id);
    Json (*toJson)(const Row& row);
};

// The edit, switch and remove answers of one kind of row. An id no row has
// is refused with 404; a change answers the row as it now is.
template <class Row, class Fields>
class CatalogueRows {
  public:
    CatalogueRows(Database& db, CatalogueKind<Row, Fields> kind) : store_(db), kind_(kind) {}

    Reply edit(const std::string& id, const Fields& fields) {
        if (!(store_.*kind_.update)(id, fields)) throw ApiError(404, messages::kGoodsNotFound);
        return answer(id);
    }

    Reply setEnabled(const std::string& id, bool enabled) {
        if (!(store_.*kind_.setEnabled)(id, enabled)) throw ApiError(404, messages::kGoodsNotFound);
        return answer(id);
    }

    Reply remove(const std::string& id) {
        if (!(store_.*kind_.remove)(id)) throw ApiError(404, messages::kGoodsNotFound);
        return Reply::deleted();
    }

    GoodsStore& store() { return store_; }

  private:
    Reply answer(const std::string& id) {
        std::optional<Row> row = (store_.*kind_.find)(id);
        if (!row) throw ApiError(404, messages::kGoodsNotFound);
        return Reply::ok(kind_.toJson(*row));
    }

    GoodsStore store_;
    CatalogueKind<Row, Fields> kind_;
};

// The edit, switch and remove routes of a kind whose paths end with the
// row's id (goods, inquiry-duration services).
template <class Row, class Fields>
class RowsByPathId {
  public:
    Reply edit(const ManagerRequest& request) {
        const std::string id = request.pathPart(1);
        return rows_.edit(id, requireFields_(request.jsonBody()));
    }
    Reply switchOn(const ManagerRequest& request) {
        return rows_.setEnabled(request.pathPart(1), true);
    }
    Reply switchOff(const ManagerRequest& request) {
        return rows_.setEnabled(request.pathPart(1), false);
    }
    Reply remove(const ManagerRequest& request) { return rows_.remove(request.pathPart(1)); }

  protected:
    RowsByPathId(Database& db, CatalogueKind<Row, Fields> kind,
                 Fields (*requireFields)(const Json& body))
        : rows_(db, kind), requireFields_(requireFields) {}

    CatalogueRows<Row, Fields> rows_;

  private:
    Fields (*requireFields_)(const Json& body);
};

}  // namespace agent_backend
