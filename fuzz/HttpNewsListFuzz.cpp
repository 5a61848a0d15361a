// A news-list reply, read as each kind of list reads it: a plain list (stored as the offline
// copy and replayed from it), the first and a later page of a day-grouped list, and a question
// list (whose categories go to the database).

#include "Model/Request/HttpNewsList.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using fuzzsupport::check;

namespace {

std::shared_ptr<HttpNewsList> makeList(bool isAsk, bool messageTree, int32_t page)
{
    auto list = std::make_shared<HttpNewsList>();
    list->topKey = "topcid12_1";
    list->isAsk = isAsk;
    list->messageTree = messageTree;
    list->page = page;
    return list;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);

    auto plain = makeList(false, false, 1);
    plain->needSavedDataInLocal = true;
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*plain);
    plain->handleResult(body);
    outcomes->checkOneReport(*plain);
    const bool stored = plain->resultCode == 0 && plain->errorLevel.empty();

    // A stored first page replays as the rows it was read into.
    auto replay = makeList(false, false, 1);
    auto replayed = fuzzsupport::ReplyOutcomes::listen(*replay);
    const bool found = replay->readLocalList();
    check(found == stored, "a list stored from a good reply, and only that, replays");
    if (found) {
        replayed->checkOneReport(*replay);
        check(replay->newsListArray.size() == plain->newsListArray.size()
                && replay->roolArray.size() == plain->roolArray.size()
                && replay->navs.size() == plain->navs.size(),
            "the replayed list has the rows of the reply");
    }

    // A day-grouped list: the first page starts the days afresh, a later one adds to them.
    auto days = makeList(false, true, 1);
    auto dayOutcomes = fuzzsupport::ReplyOutcomes::listen(*days);
    days->handleResult(body);
    dayOutcomes->checkOneReport(*days);
    days->page = 2;
    days->handleResult(body);
    dayOutcomes->checkOneReport(*days);

    auto questions = makeList(true, false, 1);
    auto questionOutcomes = fuzzsupport::ReplyOutcomes::listen(*questions);
    questions->handleResult(body);
    questionOutcomes->checkOneReport(*questions);
    return 0;
}
