/*
 * Checks the express number typed for a return and sends it together with the order id; when the
 * answer is accepted, reportSheetAnswer's callback emits accepted().
 */
#include "order/track_back_view_model.h"

#include "page/sheet_answer.h"

namespace agent {

TrackBackViewModel::TrackBackViewModel(QString orderId, QObject* parent)
    : QObject(parent),
      orderId_(std::move(orderId)),
      expressNumber_(new FormField(
          {},
          [](const QString& text) {
              return text.isEmpty() ? QStringLiteral("请输入需寄回的快递单号") : QString();
          },
          this)) {}

void TrackBackViewModel::submit() {
    // ready() is asked first, so a press while the action is not ready does not validate the field
    // either.
    if (!submit_.ready() || !expressNumber_->validate()) return;
    const QString number = expressNumber_->text();
    if (number.isEmpty()) return;
    const auto sent = submit_.send([&] { return client_.commitTrackBack(orderId_, number); });
    if (sent) reportSheetAnswer(this, *sent, [this] { emit accepted(); });
}

}  // namespace agent
