/*
 * Sends the number typed in the dialog's one field for one order and reports the answer. submit()
 * validates the field, raises sending_ and leaves the rest to two callbacks, each of which lowers
 * the flag again, so a refused or failed number can be sent once more.
 */
#include "order/track_back_view_model.h"

#include "ui/snack_bar_service.h"

namespace agent {

TrackBackViewModel::TrackBackViewModel(QString orderId, QObject* parent)
    : QObject(parent),
      orderId_(std::move(orderId)),
      expressNumber_(new FormField({},
                                   [](const QString& text) {
                                       return text.isEmpty() ? QStringLiteral("请输入需寄回的快递单号")
                                                             : QString();
                                   },
                                   this)) {}

void TrackBackViewModel::submit() {
    if (sending_ || !expressNumber_->validate()) return;
    const QString number = expressNumber_->text();
    if (number.isEmpty()) return;
    // Raised before the call, so that a callback that runs at once still has the last word on the
    // flag.
    sending_ = true;
    client_.commitTrackBack(orderId_, number)
        .handle(
            this,
            [this](const Resp& resp) {
                sending_ = false;
                showSnackBar(resp.message);
                if (resp.success) emit accepted();
            },
            [this](const QString&) {
                sending_ = false;
                showSnackBar(Resp::busy().message);
            });
}

}  // namespace agent
