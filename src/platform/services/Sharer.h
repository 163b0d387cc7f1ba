#pragma once
// One sharing service (mail, a social network), known to the sharing kit by its class name. A
// sharer is made for each share; it holds the item, signs in when it must, shows its own form or
// sends at once, and reports to the kit how sending went. Main thread only.
//
// A share runs: share() -> signed in (or no sign-in needed)? show() (the sharer's form; the base
// sends at once) -> tryToSend() -> online? send() : the offline queue or the kit's offline alert
// -> sendDidStart / sendDidFinish / sendDidFail / sendDidCancel. Without a sign-in, share() sets
// the pending action and promptAuthorization(); the sharer shares again once signed in.

#include <memory>
#include <optional>
#include <string>

namespace platform::services {

class ShareItem;

struct ShareError {
    std::string domain;
    int code = 0;
    std::string description;
};

class Sharer : public std::enable_shared_from_this<Sharer> {
public:
    enum PendingAction { NothingPending = 0, ShareAgainWhenAuthorized = 1 };

    virtual ~Sharer() = default;

    // Its identifier in the kit and the favourites: the class's name ("MailSharer").
    virtual std::string className() const = 0;
    // Its name in the share menu and the activity indicator.
    virtual std::string sharerTitle() const = 0;

    // Which kinds of item it takes.
    virtual bool canShareURL() const { return false; }
    virtual bool canShareText() const { return false; }
    virtual bool canShareImage() const { return false; }
    virtual bool canShareFile() const { return false; }
    virtual bool canShareCard() const { return false; }
    // The answer for the item kind (ShareItem::Kind); false for any other number.
    bool canShareType(int kind) const;
    // Whether it can share at all in this copy (its program is installed, its address is set).
    virtual bool canShare() const { return true; }
    virtual bool requiresAuthentication() const { return false; }
    // Sends without showing a form first.
    virtual bool shouldAutoShare() const { return false; }
    virtual bool requiresConnection() const { return true; }
    // An item that finds no connection waits in the kit's offline queue for the next start.
    virtual bool canShareOffline() const { return true; }

    // Whether the user is signed in to the service; asking for a sign-in; signing out (forgetting
    // the stored sign-in).
    virtual bool isAuthorized() { return false; }
    virtual void promptAuthorization() {}
    virtual void logout() {}

    const std::shared_ptr<ShareItem>& item() const { return item_; }
    void setItem(std::shared_ptr<ShareItem> item) { item_ = std::move(item); }
    // The item holds what its kind needs (ShareItem::isValid); false without an item.
    bool validateItem() const;

    int pendingAction() const { return pendingAction_; }
    void setPendingAction(int action) { pendingAction_ = action; }

    // The share start. An item that fails validateItem is not shared: the kit's failure alert.
    void share();
    // The sharer's form, which ends in tryToSend(); the base has none and tries at once.
    virtual void show();
    // The send attempt: send() when a connection is there or not needed; else the item waits in
    // the offline queue where the sharer allows that, or the kit shows its offline alert.
    void tryToSend();
    // Sends the current item; the answer tells whether it was taken.
    virtual bool send() = 0;

    // Reports, which the kit shows: the activity indicator with the sharer's title while sending;
    // on a failure (kept as lastError) its failure alert with the error's description, or its
    // generic text without one.
    void sendDidStart();
    void sendDidFinish();
    void sendDidFail(std::optional<ShareError> error = std::nullopt);
    void sendDidCancel();
    const std::optional<ShareError>& lastError() const { return lastError_; }

private:
    std::shared_ptr<ShareItem> item_;
    int pendingAction_ = NothingPending;
    std::optional<ShareError> lastError_;
};

}  // namespace platform::services
