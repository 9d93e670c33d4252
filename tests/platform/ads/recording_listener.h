/*
 * Every callback is turned into one word and passed to a single private function, which stores it
 * and then runs the optional hook. Tests step the engine, drain the stored words and compare them
 * with the expected list.
 */
#pragma once
// A listener of all three ad callbacks that writes each one down as a word,
// "loaded Placement" or "complete Placement Skipped", for tests to compare.

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/rewarded_ad_service.h"

// One object can be passed wherever any of the three interfaces is wanted, and all of them share
// one list, so the order between start-up, load and show answers is kept.
class RecordingAdListener final : public platform::AdInitializationListener,
                                  public platform::AdLoadListener,
                                  public platform::AdShowListener {
public:
    std::vector<std::string> heard;
    // Runs after each callback is written down, with its word.
    std::function<void(const std::string&)> then;

    // Hands the words over and leaves the list empty, so each call returns only what was heard
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    void OnInitializationComplete() override { Note("init"); }
    // Neither the error nor the message is written down, so a test cannot tell failed start-ups
    // apart by their word.
    void OnInitializationFailed(platform::AdInitializationError, const std::string&) override {
        Note("init-failed");
    }
    void OnAdLoaded(const std::string& placement) override { Note("loaded " + placement); }
    void OnAdFailedToLoad(const std::string& placement, platform::AdLoadError error,
                          const std::string&) override {
        Note("load-failed " + placement + " " + Name(error));
    }
    void OnShowFailure(const std::string& placement, platform::AdShowError error,
                       const std::string&) override {
        Note("show-failed " + placement + " " + Name(error));
    }
    void OnShowStart(const std::string& placement) override { Note("start " + placement); }
    void OnShowClick(const std::string& placement) override { Note("click " + placement); }
    void OnShowComplete(const std::string& placement,
                        platform::AdShowCompletion completion) override {
        const char* how = completion == platform::AdShowCompletion::Completed ? "Completed"
                          : completion == platform::AdShowCompletion::Skipped ? "Skipped"
                                                                              : "Unknown";
        Note("complete " + placement + " " + how);
    }

private:
    // The word is stored before the hook runs, so a hook may already take the list. It refers to
    // the caller's string, not to the stored element, and stays valid if the list changes
    // meanwhile.
    void Note(const std::string& word) {
        heard.push_back(word);
        // Calling an empty std::function throws, so a listener without a hook needs this check.
        if (then) then(word);
    }
    // The switch has no default, which lets compilers warn about a new enumerator. A value outside
    // the enum ends up as "?".
    static std::string Name(platform::AdLoadError error) {
        switch (error) {
            case platform::AdLoadError::NotInitialized: return "NotInitialized";
            case platform::AdLoadError::NoFill: return "NoFill";
            case platform::AdLoadError::Internal: return "Internal";
            case platform::AdLoadError::InvalidArgument: return "InvalidArgument";
        }
        return "?";
    }
    // Chosen by the argument's type; names shared by both enums, such as Internal, give the same
    // word.
    static std::string Name(platform::AdShowError error) {
        switch (error) {
            case platform::AdShowError::NotInitialized: return "NotInitialized";
            case platform::AdShowError::NotReady: return "NotReady";
            case platform::AdShowError::AlreadyShowing: return "AlreadyShowing";
            case platform::AdShowError::Internal: return "Internal";
        }
        return "?";
    }
};
