#pragma once

class LocationManager;

// Told how a LocationManager's fix ended: 0 fix, 1 time-out, 2 failure (3, stopped by the
// owner, is never reported).
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void LocationManager_ResultState(LocationManager& manager, int state) = 0;
};
