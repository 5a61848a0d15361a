/*
 * Picks a returning screen's next step, asking takeInfoCommit() first so that a completed profile
 * outranks a set mark.
 */
#include "Account/ProfileReturn.h"

#include "Shell/Base/AppState.h"

ProfileReturn::Action ProfileReturn::appearing(AppState& state, bool& goCommitInfo)
{
    if (state.takeInfoCommit()) {
        goCommitInfo = false;
        return Action::Reload;
    }
    if (goCommitInfo) {
        goCommitInfo = false;
        return Action::Close;
    }
    return Action::Show;
}
