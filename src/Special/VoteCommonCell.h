#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VoteInfoUnit;

namespace ui {
class Button;
class Label;
}

// A "vote" row of a topic: title, date, count and kind, then either the option buttons with a
// commit button (open and not cast) or a bar per option (cast or closed). The frames come from
// TopicVoteLayout::commonRow. The chosen option ids live here and are emptied whenever the
// options are laid out again.
class VoteCommonCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellId_vote1";
    static constexpr const char* kLayoutName = "VoteCommonCell";
    static void registerLayout();
    static std::shared_ptr<VoteCommonCell> load();

    VoteCommonCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> voteSumLabel;
    std::shared_ptr<ui::View> optionView;
    std::shared_ptr<ui::Label> typeLabel;
    // Commits: the chosen ids, the row's section and row.
    std::function<void(const std::vector<std::string>& opids, int section, int row)> vote;
    std::shared_ptr<VoteInfoUnit> voteInfo;
    std::vector<std::string> votedOptionsArray;
    int belongSection { 0 };
    int belongRow { 0 };

    // Shows `voteInfo`, every option unchosen.
    void layoutVoteOptions();
    // Single choice: option `index` becomes the only one chosen; tapped again, none is.
    void singleAction(int index);
    // Multiple choice: option `index` toggles.
    void mutileAction(int index);
    void addVotedOption(int index);
    void removeVotedOption(int index);
    // The commit button: hands the chosen ids to `vote`, also when none is chosen.
    void commit();

    // The option button of index i (tag 100 + i), or null.
    std::shared_ptr<ui::Button> optionButton(int index) const;
    std::shared_ptr<ui::Button> commitButton() const { return m_commit; }

private:
    static void setChosenLook(ui::Button& button, bool chosen);
    std::shared_ptr<ui::Button> m_commit;
};
