/*
 * Fills an empty catalogue with sample goods, consultation packages and inquiry-duration services.
 * The rows go through the same store methods the routes use, so they get generated ids like real
 * ones. The request checks are bypassed, so the values below must keep to the allowed ranges
 * themselves.
 */
#include "features/goods/goods_demo.h"

#include "features/goods/goods_store.h"
#include "http/backend_services.h"

namespace agent_backend {

void seedDemoGoods(BackendServices& services) {
    GoodsStore store(services.database);
    // One row of any kind is enough to skip the seeding, so a restart adds no duplicates.
    if (!store.isEmpty()) return;

    struct DemoGoods {
        int type;
        GoodsFields fields;
        bool enabled;
    };
    // Each entry is type, then name, fee, discount and secondary discount, then whether it is on
    // sale.
    const DemoGoods goods[] = {
        {1, {"门诊陪诊代办", 19900, 95, 90}, true},
        {1, {"检查报告代取", 3999, 100, 95}, true},
        {1, {"住院手续代办", 29900, 90, 85}, false},
        {2, {"专家号加号", 20000, 100, 100}, true},
        {2, {"特需门诊加号", 50000, 95, 90}, false},
        {3, {"远程会诊服务", 99900, 90, 80}, true},
        {3, {"影像资料远程解读", 15050, 100, 95}, false},
        {4, {"图文问诊", 1999, 100, 90}, true},
        {4, {"视频问诊", 8800, 95, 90}, false},
    };
    for (const DemoGoods& item : goods) store.addGoods(item.type, item.fields, item.enabled);

    const ConsultGoodsFields packages[] = {
        {{"单次健康咨询", 4900, 100, 95}, 1},
        {{"一周随访咨询", 19900, 95, 90}, 7},
        {{"月度健康管家", 59900, 90, 85}, 30},
        {{"年度家庭医生", 399900, 85, 80}, 365},
    };
    // Alternates, starting on sale: the first and third packages are on, the second and fourth
    // off.
    bool enabled = true;
    for (const ConsultGoodsFields& fields : packages) {
        store.addConsultGoods(fields, enabled);
        enabled = !enabled;
    }

    // In order: name, hourly fee, starting hours, the three stage fees, plan, type. The last entry
    // uses plan 3 and type 2.
    const InquiryDurationFields services_[] = {
        {"代办陪诊时长服务", 8000, 1, 2000, 4000, 6000, 1, 1},
        {"在线问诊时长服务", 12000, 0, 3000, 6000, 9000, 2, 2},
        {"专家问诊包时服务", 30000, 2, 5000, 10000, 15000, 3, 2},
    };
    enabled = true;
    for (const InquiryDurationFields& fields : services_) {
        store.addInquiryDurationService(fields, enabled);
        enabled = !enabled;
    }
}

}  // namespace agent_backend
