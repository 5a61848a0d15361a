#pragma once

#include <string>

// What the app's screens tell one another while it runs, one per process (a service of the
// process context). A screen includes this short header rather than the app delegate, and a test
// sets a flag without building one; the delegate's names of these values forward here.
//
// The two hand-over flags are read once: the screen that acts on one takes it (`take...`), so
// that the next screen to appear does not act on it again.
class AppState {
public:
    static AppState& shared();

    // The area the news lists serve: the city and county the channel reply or the area picker
    // named.
    std::string city;
    std::string county;
    // The cid of the channel page the home screen shows.
    std::string showCategoryId;
    // The picture gallery shows a picture group (the article behind it closes on return).
    bool inGroupPic = false;
    // A channel reply was read in this run.
    bool categoryLoaded = false;
    // A launch advertisement is on screen.
    bool adsShowing = false;
    // From the launch until the app first became active.
    bool launching = false;

    // The reader just completed the profile: the next screen to appear reloads once.
    void setInfoCommit(bool value) { m_infoCommit = value; }
    bool infoCommit() const { return m_infoCommit; }
    // Whether the profile was just completed, clearing the flag.
    bool takeInfoCommit();

    // The reader chose another area: the home screen reloads its channels once.
    void setReloadCategory(bool value) { m_reloadCategory = value; }
    bool reloadCategory() const { return m_reloadCategory; }
    // Whether another area was chosen, clearing the flag.
    bool takeReloadCategory();

private:
    bool m_infoCommit = false;
    bool m_reloadCategory = false;
};
