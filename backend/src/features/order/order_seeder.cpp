/*
 * Fills an order store with varied demo orders by running the real workflow on each one. A few
 * picture sets are drawn first; then addMany calls back once per number, and the callback makes
 * the choices, creates the record, advances it to a target step and may end it. The moves are
 * collected beside the order so that the store can log them as events. Steps and endings follow
 * from the number alone, while the ids are random.
 */
#include "features/order/order_seeder.h"

#include <cstdint>
#include <vector>

#include "features/order/inquiry_workflow.h"
#include "features/order/order_demo.h"
#include "security/random_text.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// Drawing and storing pictures costs far more than making an order.
constexpr std::size_t kPictureSets = 8;

// Spreads consecutive numbers over the steps and states.
std::uint64_t mixed(std::uint64_t x) {
    // Without this addition 0 would map to 0, since the later shifts and products all keep 0. The
    // arithmetic is unsigned, so overflow wraps and is well defined.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

void seedOrders(OrderStore& store, ImageStore& images, const InquiryServiceTerms& terms,
                std::size_t count, bool inquiryRemote, std::string_view actor) {
    // Drawn before addMany, so the store's lock is not held meanwhile. A count of 3 draws three
    // sets, and the index i % 8 below then stays under 3.
    std::vector<DemoPictures> pictures;
    for (std::size_t n = 0; n < std::min(count, kPictureSets); ++n)
        pictures.push_back(drawDemoPictures(static_cast<int>(n), images));
    const bool inquiry = store.kind() == OrderKind::Inquiry;
    const int lastStep = inquiry ? 6 : 7;
    const std::int64_t now = nowMs();
    store.addMany(count, actor, [&](std::size_t i) {
        const std::uint64_t dice = mixed(i);
        // The remainder keeps the number well inside an int however large the count is.
        const int patient = static_cast<int>(i % 1'000'000);
        MadeOrder made;
        made.stored.choices = demoPatient(patient, pictures[i % kPictureSets]);
        if (inquiry) {
            // Patient 4 has chosen a doctor and gets no recommendation (4 % 3 is 1); patient 5 has
            // not chosen one and is recommended 吴婷; patient 6 has chosen and is recommended 周明.
            made.stored.choices.doctorChosen = patient % 2 == 0;
            if (patient % 3 != 1) {
                made.stored.choices.recommendDepartment = made.stored.choices.departmentName;
                made.stored.choices.recommendDoctor = patient % 3 == 0 ? "周明" : "吴婷";
            }
        }
        made.stored.terms = terms;
        // The record is built from the choices, so they must be complete by now. addMany takes the
        // row's id from this record.
        made.stored.order = store.newRecord(randomHex(8), made.stored.choices);
        Json& order = made.stored.order;
        // The remainder runs from 0 to lastStep - 1, so the target is 1 to 7 for agency orders and
        // 1 to 6 for inquiry orders. The limit of 12 moves below ends the loop even when an order
        // never gets that far.
        const int step = 1 + static_cast<int>(dice % lastStep);
        // Moves that keep the step (a question, a posted document) count too.
        for (int moves = 0; moves < 12 && order.value("step", 0) < step; ++moves) {
            if (inquiry)
                advanceInquiryOrder(order, made.stored.choices, terms, inquiryRemote, now);
            else
                advanceOrder(order, made.stored.choices, terms, now);
            // Written after the move, so it names the step reached; a move that keeps the step
            // logs the same number again.
            made.changes.emplace_back("advanced",
                                      "to step " + std::to_string(order.value("step", 0)));
        }
        // One in ten running orders ends: cancelled, closed or refunded.
        const int ending = static_cast<int>((dice >> 32) % 30);
        // Endings 0, 1 and 2 out of 30 give states 2, 3 and 4. An order whose state is no longer 0
        // is left alone.
        if (ending < 3 && order.value("state", 0) == 0) {
            endOrder(order, 2 + ending);
            made.changes.emplace_back("ended", std::to_string(2 + ending));
        }
        return made;
    });
}

}  // namespace agent_backend
