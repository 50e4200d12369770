#include "support/demo_seeder.h"

#include "features/goods/goods_demo.h"
#include "features/hospital/hospital_demo.h"
#include "features/logcat/request_log_demo.h"
#include "features/notice/notice_demo.h"
#include "features/order/order_demo.h"
#include "http/backend_services.h"
#include "support/time_text.h"

namespace agent_backend {

const std::vector<DemoSeed>& demoSeeds() {
    // Accounts are made with `account add` (their passwords never live in the
    // program); the province list is built in. Goods, orders and notices add
    // their hooks here.
    static const std::vector<DemoSeed> seeds = {
        {"hospitals", seedDemoHospitals},    {"notices", seedDemoNotices},
        {"request_log", seedDemoRequestLog}, {"goods", seedDemoGoods},
        {"orders", seedDemoOrders},
    };
    return seeds;
}

int seedDemoData(BackendServices& services, const std::vector<DemoSeed>& seeds) {
    int ran = 0;
    for (const DemoSeed& seed : seeds) {
        {
            auto lock = services.database.lock();
            auto done = services.database.prepare("SELECT 1 FROM demo_seeds WHERE feature = ?");
            if (done.bind(1, seed.feature).step()) continue;
        }
        seed.seed(services);
        auto lock = services.database.lock();
        services.database.prepare("INSERT INTO demo_seeds (feature, seeded_at) VALUES (?, ?)")
            .bind(1, seed.feature)
            .bind(2, nowMs())
            .run();
        ++ran;
    }
    return ran;
}

}  // namespace agent_backend
