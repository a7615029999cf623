/*
 * Hands the pending save-failure cause to the tip plate and marks it shown only after a plate was
 * found, so until then every call tries again.
 */
#include "app/save_notice.hpp"

#include "platform/game_object.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"

namespace hg {

void showSaveNotice(Runtime& runtime) {
    SaveFailures& failures = runtime.prefs().failures();
    const std::string* cause = failures.pendingNotice();
    if (!cause) return;
    GameObject* tip = runtime.findIncludingInactive("PanelTip");
    if (!tip) return;
    tip->setActive(true);
    tip->sendMessage("saveFailed", *cause, Receiver::Required);
    failures.noticeShown();
}

}  // namespace hg
