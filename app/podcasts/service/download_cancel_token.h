#pragma once

#include <functional>
#include <memory>
#include <utility>

// Cancels one running download. Copies share the one flag; cancelling twice does nothing more.
class DownloadCancelToken {
public:
    void cancel() {
        if (state_->cancelled) return;
        state_->cancelled = true;
        if (auto hook = std::exchange(state_->onCancel, {})) hook();
    }
    bool isCancelled() const { return state_->cancelled; }
    // Called once at the cancel (at once when it already happened); replaces an earlier hook.
    void onCancel(std::function<void()> hook) {
        if (state_->cancelled) {
            if (hook) hook();
            return;
        }
        state_->onCancel = std::move(hook);
    }
    bool operator==(const DownloadCancelToken& other) const { return state_ == other.state_; }

private:
    struct State {
        bool cancelled = false;
        std::function<void()> onCancel;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
