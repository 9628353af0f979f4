#pragma once

#include <functional>
#include <string>

namespace platform {

/// What became of a share. Unknown: the platform could not tell.
enum class ShareResult { Unknown, Shared, NotShared };
/// "Unknown", "Shared" or "NotShared".
const char* ToString(ShareResult result);

/// The platform's share sheet, set up fluently and then shown:
///   ShareSheet().AddFile(path).SetSubject("...").SetText("...").SetCallback(cb).Share();
/// The callback runs once, on the main loop, on a later frame (Services::Update), never inside
/// Share(). It gets the result and the name of the app the player chose ("" when none).
///
/// On the desktop the file is copied into the player's pictures folder under a time-stamped
/// name, and the result is Shared with that folder as the app; a failed copy is NotShared with
/// the reason in the log. In a browser the page downloads the file under that name, and the
/// app is "your downloads".
class ShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& app)>;

    /// One file is shared; a second AddFile replaces the first. The media type may be empty.
    ShareSheet& AddFile(const std::string& path, const std::string& mimeType = "");
    ShareSheet& SetSubject(const std::string& subject);
    ShareSheet& SetText(const std::string& text);
    ShareSheet& SetCallback(Callback callback);
    /// Shows the sheet; the answer comes later through the callback.
    void Share();

    /// The folder desktop shares go to: the folder set below, else the variable the services'
    /// identity names, else
    /// XDG_PICTURES_DIR from the user's user-dirs.dirs, else ~/Pictures.
    static std::string PicturesFolder();
    /// Tests: sends desktop shares to folder ("" goes back to the player's pictures folder).
    static void SetPicturesFolder(const std::string& folder);

private:
    std::string file_;
    std::string mimeType_;
    std::string subject_;
    std::string text_;
    Callback callback_;
};

}  // namespace platform
