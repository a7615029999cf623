#pragma once
#include <string>

namespace hg {

// The saves of one run that did not reach the disk: how many (the headless summary's
// "saveErrors"), and one cause for the notice the window shows once, the first time.
class SaveFailures {
public:
    // A save that failed or was refused, and why ("no space left on device").
    void add(const std::string& cause) {
        ++count_;
        notify(cause);
    }
    // Asks for the notice without a failed save: saves were turned off at start.
    void notify(const std::string& cause) {
        if (noticeAsked_) return;
        noticeAsked_ = true;
        notice_ = cause;
    }
    int count() const { return count_; }

    // The cause the notice should show; null when there is none or it has been shown.
    const std::string* pendingNotice() const {
        return noticeAsked_ && !noticeShown_ ? &notice_ : nullptr;
    }
    void noticeShown() { noticeShown_ = true; }

private:
    int count_ = 0;
    bool noticeAsked_ = false;
    bool noticeShown_ = false;
    std::string notice_;
};

}  // namespace hg
