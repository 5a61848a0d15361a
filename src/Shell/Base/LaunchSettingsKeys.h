#pragma once

// Settings keys the launch writes and screens read. The application's delegate names the same
// keys; a screen reads them here rather than through the delegate.
struct LaunchSettingsKeys {
    // "yes" or "no": whether push messages are wanted (the launch makes it "yes" when unset).
    static constexpr const char* kPushMessageKey = "PUSHMESSAGE";
    // "firsttime" from each launch until the first channel list loaded; the list then opens a
    // push message that launched the app.
    static constexpr const char* kNumberTimeKey = "NUMBER_TIME";
};
