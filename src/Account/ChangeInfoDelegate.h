#pragma once

#include <string>

// The opener of the one-field editor: receives the accepted text of the edited field.
class ChangeInfoDelegate {
public:
    virtual ~ChangeInfoDelegate() = default;
    virtual void changeInfoAction(const std::string& /*text*/) { }
};
