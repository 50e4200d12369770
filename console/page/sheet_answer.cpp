/*
 * Turns the outcome of one sent request into a snack bar and, when it is accepted, the caller's
 * next step.
 */
#include "page/sheet_answer.h"

#include "page/page_log.h"
#include "ui/snack_bar_service.h"

namespace agent {

void reportSheetAnswer(QObject* sheet, const Pending<Resp>& sent, std::function<void()> onAccepted,
                       AcceptedMessage accepted) {
    sent.handle(
        sheet,
        [onAccepted = std::move(onAccepted), accepted](const Resp& resp) {
            // Silent mutes only the accepted message: a refusal is still shown, and onAccepted
            // does not run.
            if (!resp.success || accepted == AcceptedMessage::Shown) showSnackBar(resp.message);
            if (resp.success) onAccepted();
        },
        [](const QString& error) {
            qCCritical(lcPage).noquote() << "a sheet's request ended with an error:" << error;
            showSnackBar(Resp::busy().message);
        });
}

}  // namespace agent
