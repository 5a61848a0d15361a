#pragma once

// The host of the settings panel.
class SystemSettingsDelegate {
public:
    virtual ~SystemSettingsDelegate() = default;
    // Asked to open the about page; the panel itself never asks.
    virtual void aboutUsAction() = 0;
    // The panel's close bar was tapped; the host hides the panel.
    virtual void closeViewAction() = 0;
};
