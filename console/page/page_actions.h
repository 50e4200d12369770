// What a list page does after a change it sent (a deletion, an on/off
// switch): the page's own texts, and the reload that shows the change.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/pending.h"
#include "network/resp.h"

namespace agent {

class ListPageViewModel;

// The snack bars after a change. None shows the answer's message (after an
// error without an answer, "系统繁忙"); an empty text shows nothing.
struct ChangeTexts {
    std::optional<QString> success;
    std::optional<QString> failure;
};

using SendChange = std::function<Pending<Resp>()>;

// After a confirmed change of row `key` (a deletion): sends `change()`
// unless the row's actions refuse (one request at a time, none after the
// deletion succeeded), and says whether it sent; `settled` hears the end
// either way (a dialog waiting for it closes); on success the page reloads;
// the texts follow `texts`. Nothing runs once the page is gone.
bool reloadAfterChange(ListPageViewModel* page, const QString& key, const SendChange& change,
                       const ChangeTexts& texts = {}, const std::function<void()>& settled = {});

// When a switch's "操作成功" shows: as its reload is asked for, or once the
// reloaded list shows the change.
enum class SwitchConfirmed { WhenReloadAsked, WhenListShown };

// After an on/off switch of row `key`: sends `change()` unless the row's
// actions refuse (one at a time, and again only once a reload showed the
// last change); on success a pause of kSwitchReloadDelayMs (tied to the
// page's life), a reload, then "操作成功" (as `confirmed` says); on failure
// the answer's message. The switch keeps showing the old value until the
// reload.
void reloadAfterSwitch(ListPageViewModel* page, const QString& key, const SendChange& change,
                       SwitchConfirmed confirmed = SwitchConfirmed::WhenReloadAsked);

inline constexpr int kSwitchReloadDelayMs = 200;

// The text of a change that succeeded, shared by the switches.
QString operationSucceededText();
// The text of a change that failed, on pages that do not show the message.
QString operationFailedText();

}  // namespace agent
